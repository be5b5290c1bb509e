// A shared widget as it should be: the ground floor and its own folder.
#include "common/TextFormat.h"
#include "state/AppState.h"
#include "texts/TextTable.h"
#include "widgets/WindowLook.h"
