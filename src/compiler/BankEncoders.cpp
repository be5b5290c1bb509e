/*
 * Turns configuration texts into bank bytes. Texts are normalised first (bankText,
 * Remove_Line_Breaks, trimmed with equalsUpperCased for the code lookups) and then land in one of
 * three shapes: fixed zero-filled fields, zero-terminated strings, or pointer and length
 * descriptors written through a ByteWriter.
 */
#include "compiler/BankEncoders.h"

#include "compiler/ByteWriter.h"

#include <QString>

#include <algorithm>

namespace BankEncoders {

void Put_Byte_Text(std::span<quint8> field, QStringView text)
{
    // Writes only as many bytes as both the field and the text hold. A 5-character text in a
    // 3-byte field writes 3 bytes, and a 2-character text leaves the third byte as the reset left
    // it.
    const std::size_t count = std::min(field.size(), std::size_t(text.size()));
    for (std::size_t i = 0; i < count; ++i)
        field[i] = quint8(text[qsizetype(i)].unicode() & 0xFFu);
}

void Put_UTF8_String(ByteWriter& writer, const QByteArray& utf8)
{
    if (utf8.isEmpty())
        return;
    writer.putBytes(utf8);
    writer.putU8(0);
}

void Put_MQTTString(ByteWriter& writer, const TMQTTString& text, quint32 base)
{
    // An Address of 0 marks an empty text, so pointer and length stay 0 instead of pointing at
    // base. Otherwise, base 0xA0000 with Address 0x100 writes 0xA0100 on both sides of Len.
    const quint32 pointer = text.Address == 0 ? 0 : base + text.Address;
    writer.putU32(pointer);
    writer.putI32(text.Address == 0 ? 0 : text.Len);
    writer.putU32(pointer);
}

QByteArray Remove_Line_Breaks(QByteArray text)
{
    // A text with no line break comes back as it was, without a pass to remove anything.
    if (!text.contains('\r') && !text.contains('\n'))
        return text;
    text.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return text;
}

std::optional<quint8> Pin4_Mode_Code(std::string_view text)
{
    if (text == "IO-Link")
        return 0;
    if (text == "DIn")
        return 1;
    if (text == "DOut")
        return 2;
    return std::nullopt;
}

std::optional<quint32> Data_Type_Code(std::string_view text)
{
    // Trimming comes first, so " int\n" matches INT and gives 1.
    text = trimmed(text);
    if (equalsUpperCased(text, "STRING"))
        return 0;
    if (equalsUpperCased(text, "INT"))
        return 1;
    if (equalsUpperCased(text, "FLOAT"))
        return 2;
    if (equalsUpperCased(text, "BASE64"))
        return 3;
    return std::nullopt;
}

std::string_view trimmed(std::string_view text)
{
    // Bytes are compared unsigned, so UTF-8 bytes at or above 0x80 are never cut as control
    // characters.
    while (!text.empty() && quint8(text.front()) <= 0x20)
        text.remove_prefix(1);
    while (!text.empty() && quint8(text.back()) <= 0x20)
        text.remove_suffix(1);
    return text;
}

bool equalsUpperCased(std::string_view text, std::string_view upper)
{
    if (text.size() != upper.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 32);
        if (c != upper[i])
            return false;
    }
    return true;
}

QByteArray bankText(std::string_view utf8)
{
    bool ascii = true;
    for (const char c : utf8) {
        // One byte at or above 0x80 is enough to take the path through QString.
        if (quint8(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    const QByteArray bytes(utf8.data(), qsizetype(utf8.size()));
    if (ascii)
        return bytes;
    // The same bytes unless the file held invalid UTF-8, which becomes U+FFFD as everywhere else
    // texts cross into the tool.
    return QString::fromUtf8(bytes).toUtf8();
}

} // namespace BankEncoders
