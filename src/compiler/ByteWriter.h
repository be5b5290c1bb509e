#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// Appends integers byte by byte, little-endian, with no alignment and no padding: the banks are
// laid out field by field and never by copying a struct.
class ByteWriter final {
public:
    void clear() { m_bytes.clear(); }
    void reserve(qsizetype size) { m_bytes.reserve(std::size_t(size)); }

    void putU8(quint32 value) { m_bytes.push_back(char(value & 0xFFu)); }
    void putU16(quint32 value)
    {
        putU8(value);
        putU8(value >> 8);
    }
    void putU32(quint32 value)
    {
        putU16(value);
        putU16(value >> 16);
    }
    void putI32(qint32 value) { putU32(quint32(value)); }
    void putF32(float value);
    void putBytes(QByteArrayView bytes)
    {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    }
    void putZeros(qsizetype count) { m_bytes.insert(m_bytes.end(), std::size_t(count), '\0'); }

    qsizetype position() const { return qsizetype(m_bytes.size()); }
    QByteArray bytes() const { return QByteArray(m_bytes.data(), position()); }

private:
    std::vector<char> m_bytes;
};
