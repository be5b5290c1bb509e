/*
 * Turns a sheet's bytes into text and tells whether it fell back to Windows-1252. decode tries a
 * leading byte order mark, then strict UTF-8 over the whole file, then one character per byte.
 * holdsNonText is then asked about each decoded cell.
 */
#include "fleet/SheetText.h"

#include <QStringDecoder>

#include <array>

namespace SheetText {

namespace {
constexpr char16_t undefined = u'\uFFFD';

// Windows-1252 from 0x80 to 0x9F; the other bytes are the Latin-1 characters of their value.
constexpr std::array<char16_t, 32> upperControls{
    u'\u20AC', undefined, u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', undefined, u'\u017D', undefined,
    undefined, u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', undefined, u'\u017E', u'\u0178'};

QString fromWindows1252(const QByteArray& bytes)
{
    // Each byte becomes exactly one UTF-16 unit, so the string is sized once and filled by index;
    // 0x41 gives 'A' and 0xE9 gives U+00E9.
    QString text(bytes.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text[i] = byte >= 0x80 && byte <= 0x9F ? QChar(upperControls[byte - 0x80])
                                               : QChar(char16_t(byte));
    }
    return text;
}
} // namespace

Decoded decode(const QByteArray& bytes)
{
    static constexpr char bom[] = "\xEF\xBB\xBF";
    // With the mark, the rest is read as UTF-8 even where it is invalid; fromUtf8 puts U+FFFD at
    // each bad sequence, and holdsNonText then finds it.
    if (bytes.startsWith(bom))
        return {QString::fromUtf8(bytes.mid(3)), false};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder sees the whole file at once, so one bad sequence anywhere sends all of the file
    // to Windows-1252.
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return {std::move(text), false};
    return {fromWindows1252(bytes), true};
}

bool holdsNonText(const QString& cell)
{
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        // DEL and everything below 0x20 count, except tab, line feed and carriage return: "a\x01"
        // holds non-text, "a\tb" does not.
        if (u == undefined || u == 0x7F || (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r'))
            return true;
    }
    return false;
}

} // namespace SheetText
