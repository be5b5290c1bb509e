/*
 * Keeps one fixed block of Size bytes and reads or writes it either as whole byte runs or as bit
 * fields inside a run of bytes. Every access first goes through fits, so a place that reaches past
 * the block is refused whole and nothing is cut or written in part. For fields, ItemPlace gives
 * the bytes the field spans, and the loops walk those bytes from the last one backwards. fieldMask
 * picks the bits of each byte that belong to the field, and fieldByte lines the value's bits up
 * with them.
 */
#include "sim/DataArea.h"

#include "iolink/ItemPlace.h"

DataArea::DataArea()
    : m_bytes(Size, '\0')
{}

bool DataArea::fits(qint64 position, qint64 length)
{
    // Testing length against Size - position, not position + length against Size, cannot overflow
    // for large inputs; position Size with length 0 fits, as an empty run at the end.
    return position >= 0 && length >= 0 && position <= Size && length <= Size - position;
}

std::optional<QByteArray> DataArea::read(qint64 position, qint64 length) const
{
    if (!fits(position, length))
        return std::nullopt;
    return m_bytes.mid(position, length);
}

bool DataArea::write(qint64 position, QByteArrayView bytes)
{
    if (!fits(position, bytes.size()))
        return false;
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + position);
    return true;
}

bool DataArea::fits(const ItemPlace& place)
{
    return place.liesInItsBytes() && fits(place.position(), place.byteCount());
}

namespace {

quint64 lowBits(qint64 bitLength)
{
    // A shift by 64 is undefined for a 64-bit value, so a field of 64 bits or more takes all bits.
    return bitLength >= 64 ? ~quint64(0) : (quint64(1) << bitLength) - 1;
}

// Bit 0 of the byte `fromEnd` bytes before a field's last byte is field bit
// from = 8 * fromEnd - bit (negative under the field's start bit). These give the field's bits
// in such a byte: their values, and which bits of the byte they are.
quint8 fieldByte(quint64 value, qint64 from)
{
    if (from >= 64)
        return 0;
    return quint8(from >= 0 ? value >> from : value << -from);
}

quint8 fieldMask(qint64 bitLength, qint64 from)
{
    const qint64 low = qMax(from, qint64(0));
    const qint64 high = qMin(from + 8, bitLength);
    // Bits of this byte that hold field bits low to high. Example: bitLength 12, from 8 gives low
    // 8, high 12, so 4 bits and mask 0x0F; from -3 (bit 3) gives low 0, high 5, so mask 0x1F << 3
    // = 0xF8.
    return low >= high ? 0 : quint8(((1u << (high - low)) - 1) << (low - from));
}

} // namespace

std::optional<quint64> DataArea::readField(qint64 position, int bit, qint64 bitLength) const
{
    const ItemPlace place(position, bit, bitLength);
    if (!fits(place))
        return std::nullopt;
    quint64 value = 0;
    for (qint64 fromEnd = 0; fromEnd < place.byteCount(); ++fromEnd) {
        const qint64 from = 8 * fromEnd - bit;
        // Field bits 64 and up have no place in the quint64 and are read as zero.
        if (from >= 64)
            break;
        const quint8 byte =
            quint8(m_bytes[place.endByte() - 1 - fromEnd]) & fieldMask(place.bitLength(), from);
        // A negative `from` means the byte's low bits lie below the field; shifting right drops
        // them after masking.
        value |= from >= 0 ? quint64(byte) << from : quint64(byte) >> -from;
    }
    return value;
}

bool DataArea::writeField(qint64 position, int bit, qint64 bitLength, quint64 value)
{
    const ItemPlace place(position, bit, bitLength);
    if (!fits(place))
        return false;
    // Only the field's low bitLength bits are written, so a wider value wraps in the field.
    value &= lowBits(place.bitLength());
    for (qint64 fromEnd = 0; fromEnd < place.byteCount(); ++fromEnd) {
        const qint64 from = 8 * fromEnd - bit;
        const quint8 mask = fieldMask(place.bitLength(), from);
        char& byte = m_bytes[place.endByte() - 1 - fromEnd];
        // Bits outside the mask keep their old values, so neighbouring fields in the same byte are
        // untouched.
        byte = char((quint8(byte) & ~mask) | (fieldByte(value, from) & mask));
    }
    return true;
}
