#include "sim/DeviceRamp.h"

#include <cmath>

namespace DeviceRamp {

quint64 value(const TIO_Link_Process_Data& item, quint64 step)
{
    if (item.bit_length == 1)
        return step % 2;
    double gradient =
        std::isfinite(item.gradient) && item.gradient != 0.0f ? double(item.gradient) : 1.0;
    // The raw value moves at every step: a scale below one would leave it, and every publication
    // of it, unchanged for many steps.
    if (std::abs(gradient) < 1.0)
        gradient = std::copysign(1.0, gradient);
    // Two's complement of the rounded value; the field keeps its low bits.
    const double value = std::fmod(double(item.offset) + gradient * double(step), 0x1p63);
    return quint64(qint64(std::llround(value)));
}

} // namespace DeviceRamp
