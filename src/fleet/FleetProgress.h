#pragma once

#include <functional>

// Told, on the thread that runs a fleet's make, check or compile, after each unit with the
// count of units done and the total; false asks the run to stop. A run stops between units:
// a unit begun is finished, so none is left half made or half compiled.
using FleetProgress = std::function<bool(int done, int total)>;
