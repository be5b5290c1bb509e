// A shared widget that draws one subsystem's data.
#include "iolink/DataMap.h"
