// A subsystem's window that asks the configuration above it.
#include "configuration/ConfigurationFolder.h"
