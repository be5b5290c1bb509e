// A subsystem that asks the configuration above it.
#include "configuration/ConfigurationFolder.h"
