#pragma once

#include "iodd/IoddEnumerations.h"

#include <QString>

// "Read Only", "Read Write", "Write Only": the texts the channel grids and files carry.
QString accessRightsText(TAccessRights rights);
