#include "sim/DataArea.h"

DataArea::DataArea()
    : m_bytes(Size, '\0')
{}

bool DataArea::fits(qint64 position, qint64 length)
{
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

qint64 DataArea::fieldBytes(qint64 bitLength)
{
    return bitLength < 8 ? 1 : (bitLength + 7) / 8;
}

namespace {

quint64 lowBits(qint64 bitLength)
{
    return bitLength >= 64 ? ~quint64(0) : (quint64(1) << bitLength) - 1;
}

bool validField(qint64 position, int bit, qint64 bitLength)
{
    if (bitLength < 1 || bit < 0 || bit > 7)
        return false;
    if (bitLength < 8 && bit + bitLength > 8)
        return false;
    return DataArea::fits(position, DataArea::fieldBytes(bitLength));
}

} // namespace

std::optional<quint64> DataArea::readField(qint64 position, int bit, qint64 bitLength) const
{
    if (!validField(position, bit, bitLength))
        return std::nullopt;
    if (bitLength < 8)
        return (quint8(m_bytes[position]) >> bit) & lowBits(bitLength);
    quint64 value = 0;
    const qint64 bytes = fieldBytes(bitLength);
    for (qint64 i = std::max<qint64>(0, bytes - 8); i < bytes; ++i)
        value = (value << 8) | quint8(m_bytes[position + i]);
    return value & lowBits(bitLength);
}

bool DataArea::writeField(qint64 position, int bit, qint64 bitLength, quint64 value)
{
    if (!validField(position, bit, bitLength))
        return false;
    value &= lowBits(bitLength);
    if (bitLength < 8) {
        const quint8 mask = quint8(lowBits(bitLength) << bit);
        const quint8 old = quint8(m_bytes[position]);
        m_bytes[position] = char((old & ~mask) | ((value << bit) & mask));
        return true;
    }
    // A length that is no multiple of 8 leaves the top bits of the first byte as they were.
    const qint64 bytes = fieldBytes(bitLength);
    for (qint64 fromEnd = 0; fromEnd < bytes; ++fromEnd) {
        const qint64 i = position + bytes - 1 - fromEnd;
        const quint8 byte = fromEnd < 8 ? quint8(value >> (8 * fromEnd)) : 0;
        const quint8 mask = quint8(lowBits(std::min<qint64>(8, bitLength - 8 * fromEnd)));
        m_bytes[i] = char((quint8(m_bytes[i]) & ~mask) | (byte & mask));
    }
    return true;
}
