#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <optional>

class ItemPlace;

// One of the converter's two byte areas. Reads and writes stay inside the area: a place that
// does not fit is refused as a whole, never cut.
class DataArea final {
public:
    static constexpr int Size = 1440;

    DataArea();

    static bool fits(qint64 position, qint64 length);

    std::optional<QByteArray> read(qint64 position, qint64 length) const;
    bool write(qint64 position, QByteArrayView bytes);

    // A field of bitLength bits at (position, bit) in its whole bytes (ItemPlace): those bytes
    // taken as one big-endian number, the field is its bits from `bit` upwards (bit 0 the least
    // significant bit of the last byte); the other bits keep their values, field bits above 64
    // are zero. Nothing, or false, when the field leaves its bytes or the area.
    std::optional<quint64> readField(qint64 position, int bit, qint64 bitLength) const;
    bool writeField(qint64 position, int bit, qint64 bitLength, quint64 value);

private:
    static bool fits(const ItemPlace& place);

    QByteArray m_bytes;
};
