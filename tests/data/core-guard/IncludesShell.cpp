// A subsystem that opens the main window.
#include "shell/TFMain.h"
