#pragma once

#include <QStringView>
#include <QtGlobal>

// Where an item lies in one of the converter's areas: its bits from bit `bit` of byte
// `position` on (bit 0 of a byte is its least significant, bit 8p + b of the area is bit b of
// byte p), inside the ceil(bitLength / 8) whole bytes from `position` that the converter moves
// for it. The IO-Link check, the data map, the topics and the simulator all place items by it.
class ItemPlace final {
public:
    // Lengths are bounded to 0 .. 2^32 bits: no real item comes near, and the arithmetic must
    // not overflow on a hostile file.
    ItemPlace(qint64 position, int bit, qint64 bitLength);

    // A length text as every place reads it: a text that is no whole number is one bit.
    static qint64 readBitLength(QStringView text);

    qint64 position() const { return m_position; }
    qint64 bitLength() const { return m_bitLength; }

    // The bits it covers, [firstBit, endBit).
    qint64 firstBit() const { return m_position * 8 + m_bit; }
    qint64 endBit() const { return firstBit() + m_bitLength; }

    // Its whole bytes, from position on: at least the one the place names.
    qint64 byteCount() const;
    qint64 endByte() const { return m_position + byteCount(); }

    // Whether its bits stay within its bytes; the converter moves those bytes and no others.
    bool liesInItsBytes() const;
    // The highest start bit at which its bits stay within its bytes.
    int lastBit() const;

private:
    qint64 m_position;
    int m_bit;
    qint64 m_bitLength;
};
