#include "compiler/BankBytes.h"

std::optional<QByteArray> BankBytes::cString(qint64 offset) const
{
    if (!fits(offset, 1))
        return std::nullopt;
    const qsizetype end = m_bytes.indexOf('\0', offset);
    if (end < 0)
        return std::nullopt;
    return m_bytes.mid(offset, end - offset);
}

QString BankBytes::dotted(qint64 offset) const
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(u8(offset))
        .arg(u8(offset + 1))
        .arg(u8(offset + 2))
        .arg(u8(offset + 3));
}

QString BankBytes::byteText(qint64 offset, qint64 size) const
{
    QString text;
    for (qint64 i = 0; i < size && u8(offset + i) != 0; ++i)
        text += QChar(char16_t(u8(offset + i)));
    return text;
}
