/*
 * Writes a float as its four IEEE 754 bytes, little-endian.
 */
#include "compiler/ByteWriter.h"

#include <bit>
#include <limits>

void ByteWriter::putF32(float value)
{
    static_assert(sizeof(float) == 4 && std::numeric_limits<float>::is_iec559);
    putU32(std::bit_cast<quint32>(value));
}
