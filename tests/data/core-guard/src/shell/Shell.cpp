// The main window's own folder may include its headers.
#include "shell/TFMain.h"
