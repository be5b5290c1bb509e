// The report shows the configuration as a whole and may ask it.
#include "configuration/ConfigurationFolder.h"
