#pragma once

#include "compiler/TIO_Link_Process_Data.h"

#include <QtGlobal>

// The value a simulated device gives one of its process-data-in items at a step: a one-bit item
// toggles; a wider one climbs by its gradient from its offset (offset + gradient x step,
// rounded), wrapping in its bit length when written. The raw value changes at every step: a
// gradient below 1 in size climbs by 1 (or -1), and so does a gradient of 0 (the bank's value
// for a missing one) or one that is no number.
namespace DeviceRamp {

quint64 value(const TIO_Link_Process_Data& item, quint64 step);

} // namespace DeviceRamp
