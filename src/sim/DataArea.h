#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

// One of the converter's two byte areas. Reads and writes stay inside the area: a place that
// does not fit is refused as a whole, never cut.
class DataArea final {
public:
    static constexpr int Size = 1440;

    DataArea();

    static bool fits(qint64 position, qint64 length);

    std::optional<QByteArray> read(qint64 position, qint64 length) const;
    bool write(qint64 position, QByteArrayView bytes);

    // A field of bitLength bits at (position, bit), bit 0 the least significant bit of a byte.
    // Below 8 bits it lies in that one byte from `bit` upwards and the byte's other bits keep
    // their values; from 8 bits on it takes (bitLength + 7) / 8 whole bytes from `position`,
    // big-endian, the value in the lowest bitLength bits (bits above 64 are zero). Nothing, or
    // false, when the field leaves its byte or the area.
    std::optional<quint64> readField(qint64 position, int bit, qint64 bitLength) const;
    bool writeField(qint64 position, int bit, qint64 bitLength, quint64 value);

    // How many bytes a field of bitLength bits covers (at least 1).
    static qint64 fieldBytes(qint64 bitLength);

private:
    QByteArray m_bytes;
};
