#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <bit>
#include <optional>

// The bytes of a bank file read as untrusted input: little-endian fields, every read
// bounds-checked. A read past the end gives 0, which the caller notes through fits().
class BankBytes final {
public:
    explicit BankBytes(const QByteArray& bytes)
        : m_bytes(bytes)
    {}
    qint64 size() const { return m_bytes.size(); }
    bool fits(qint64 offset, qint64 length) const
    {
        return offset >= 0 && length >= 0 && offset <= size() && length <= size() - offset;
    }
    quint32 u8(qint64 offset) const { return fits(offset, 1) ? quint8(m_bytes[offset]) : 0; }
    quint32 u16(qint64 offset) const { return u8(offset) | (u8(offset + 1) << 8); }
    quint32 u32(qint64 offset) const { return u16(offset) | (u16(offset + 2) << 16); }
    qint32 i32(qint64 offset) const { return qint32(u32(offset)); }
    float f32(qint64 offset) const { return std::bit_cast<float>(u32(offset)); }
    // The zero-terminated text at offset; nothing when no zero byte follows inside the bank.
    std::optional<QByteArray> cString(qint64 offset) const;
    QByteArray slice(qint64 offset, qint64 length) const
    {
        return fits(offset, length) ? m_bytes.mid(offset, length) : QByteArray();
    }
    // An address of four bytes in dotted form ("10.0.0.7").
    QString dotted(qint64 offset) const;
    // A zero-filled byte field as the low bytes of its characters.
    QString byteText(qint64 offset, qint64 size) const;

private:
    const QByteArray& m_bytes;
};
