/*
 * Bounds an item's length and derives from it the byte span and the highest start bit that keeps
 * the item inside those bytes.
 */
#include "iolink/ItemPlace.h"

#include "common/TextRules.h"

ItemPlace::ItemPlace(qint64 position, int bit, qint64 bitLength)
    : m_position(position)
    , m_bit(bit)
    , m_bitLength(qBound(qint64(0), bitLength, qint64(1) << 32))
{}

qint64 ItemPlace::readBitLength(QStringView text)
{
    return TextRules::readWholeNumber64(text).value_or(1);
}

qint64 ItemPlace::byteCount() const
{
    return qMax(qint64(1), (m_bitLength + 7) / 8);
}

bool ItemPlace::liesInItsBytes() const
{
    return m_bit >= 0 && m_bit <= lastBit();
}

int ItemPlace::lastBit() const
{
    // For example, 12 bits take 2 bytes, so 16 − 12 = 4; the result is capped at 7.
    return int(qMin(byteCount() * 8 - m_bitLength, qint64(7)));
}
