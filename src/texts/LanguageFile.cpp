#include "texts/LanguageFile.h"

#include "common/TextRules.h"
#include "texts/TextTable.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <string_view>

namespace LanguageFile {

namespace {
constexpr std::u16string_view pilcrow = u"\u00B6";
constexpr std::u16string_view remarkMark = u"/#/";
constexpr std::u16string_view localeKey = u"LOCALE";

// Windows-1252 differs from Latin-1 only in 0x80 to 0x9F. Its five unassigned bytes keep their
// Latin-1 code point, as Windows itself decodes them.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        *out++ = QChar(b >= 0x80 && b < 0xA0 ? windows1252High[b - 0x80] : char16_t(b));
    }
    return text;
}

QString fromUtf16(QByteArrayView bytes, bool bigEndian)
{
    // An odd last byte is half a character and is dropped.
    const qsizetype count = bytes.size() / 2;
    QString text(count, Qt::Uninitialized);
    QChar* out = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < count; ++i, in += 2)
        out[i] = QChar(bigEndian ? char16_t(in[0] << 8 | in[1]) : char16_t(in[1] << 8 | in[0]));
    return text;
}

// Lines are short: a plain scan costs less than the setup of QStringView::indexOf.
qsizetype find(QStringView text, std::u16string_view what)
{
    const size_t at = std::u16string_view(text.utf16(), size_t(text.size())).find(what);
    return at == std::u16string_view::npos ? -1 : qsizetype(at);
}

// CR and LF each end a line; the empty line inside a CR LF is no entry, so all three kinds of
// line end read alike.
template <typename Read> void forEachLine(QStringView text, Read read)
{
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        read(text.sliced(start, end - start));
        start = end + 1;
    }
}

// The locale names a file of Qt's translations: nothing but letters, so it stays a plain name.
bool isQtLocale(QStringView name)
{
    const auto small = [](QChar c) { return c >= u'a' && c <= u'z'; };
    const auto capital = [](QChar c) { return c >= u'A' && c <= u'Z'; };
    const qsizetype language = name.indexOf(u'_') < 0 ? name.size() : name.indexOf(u'_');
    if (language < 2 || language > 3 || !std::all_of(name.begin(), name.begin() + language, small))
        return false;
    const QStringView country = name.sliced(language);
    return country.isEmpty() ||
           (country.size() == 3 && std::all_of(country.begin() + 1, country.end(), capital));
}

std::optional<Entry> readLine(QStringView line)
{
    line = TextRules::trimmed(line);
    if (!line.startsWith(u"STR"))
        return std::nullopt;
    const qsizetype equals = find(line, u"=");
    if (equals < 0)
        return std::nullopt;
    // The one character just before "=" is the separator, whatever it is: "STR12= x" names
    // entry 1. The files in use are written that way, so the reader must keep doing it.
    const qsizetype numberLength = std::max<qsizetype>(0, equals - 4);
    const std::optional<int> number =
        TextRules::readWholeNumber(TextRules::trimmed(line.sliced(3, numberLength)));
    if (!number || *number < 0 || *number >= TextTable::Text_Count)
        return std::nullopt;

    QStringView text = TextRules::trimmed(line.sliced(equals + 1));
    if (const qsizetype remark = find(text, remarkMark); remark >= 0)
        text = TextRules::trimmed(text.first(remark));
    // An entry line with nothing to say leaves the entry as it is; "¶¶" is how to say "empty".
    if (text.isEmpty())
        return std::nullopt;
    if (text.startsWith(pilcrow))
        text = text.sliced(1);
    if (const qsizetype mark = find(text, pilcrow); mark >= 0)
        text = text.first(mark);
    return Entry{*number, text};
}
} // namespace

QString decode(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE"))
        return fromUtf16(bytes.sliced(2), false);
    if (bytes.startsWith("\xFE\xFF"))
        return fromUtf16(bytes.sliced(2), true);

    // Windows editors save "ANSI" files in Windows-1252, whose accented letters are almost never
    // valid UTF-8 by accident; whether the bytes decode tells the two apart. Stateless, so that a
    // sequence cut off at the end counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}

QList<Entry> readEntries(QStringView text)
{
    QList<Entry> entries;
    forEachLine(text, [&entries](QStringView line) {
        if (const std::optional<Entry> entry = readLine(line))
            entries.append(*entry);
    });
    return entries;
}

QString qtLocale(QStringView text)
{
    QString locale;
    forEachLine(text, [&locale](QStringView line) {
        line = TextRules::trimmed(line);
        if (!line.startsWith(localeKey))
            return;
        const QStringView rest = TextRules::trimmed(line.sliced(localeKey.size()));
        if (!rest.startsWith(u'='))
            return;
        const QStringView name = TextRules::trimmed(rest.sliced(1));
        locale = isQtLocale(name) ? name.toString() : QString();
    });
    return locale;
}

bool isWritable(QStringView text)
{
    return !text.contains(u'\r') && !text.contains(u'\n') && !text.contains(QStringView(pilcrow)) &&
           !text.contains(QStringView(remarkMark));
}

QString entryLine(int number, QStringView text)
{
    Q_ASSERT(number >= 0 && number < TextTable::Text_Count);
    Q_ASSERT(isWritable(text));
    QString line = QStringLiteral("STR%1 = ").arg(number, 4, 10, QLatin1Char('0'));
    // The reader trims the text, so a blank or control character at either end, or no text at
    // all, needs the pilcrow marks to survive.
    const bool marked =
        text.isEmpty() || text.front().unicode() <= 0x20 || text.back().unicode() <= 0x20;
    if (marked)
        line.append(QStringView(pilcrow));
    line.append(text);
    if (marked)
        line.append(QStringView(pilcrow));
    return line;
}

QByteArray write(const TextTable& table, QStringView languageName, QStringView qtLocale)
{
    Q_ASSERT(isQtLocale(qtLocale));
    QString name = languageName.toString();
    name.replace(u'\r', u' ').replace(u'\n', u' ');
    QString text = QStringLiteral("; KT40512 language file - ") + name + QStringLiteral("\r\n");
    text += u"; STRnnnn = text. \u00B6text\u00B6 keeps blanks at either end; whatever follows "
            u"/#/ is a remark.\r\n";
    text += u"; LOCALE names Qt's translation of its own texts (file dialogs, edit menus).\r\n";
    text += QString::fromUtf16(localeKey.data(), qsizetype(localeKey.size()));
    text += QStringLiteral(" = ");
    text += qtLocale;
    text += QStringLiteral("\r\n");
    for (int number = 0; number < table.size(); ++number) {
        const QString& entry = table.text(number);
        // A single blank is what every entry missing from a file holds already.
        if (entry.isEmpty() || entry == u" ")
            continue;
        if (!isWritable(entry)) {
            Q_ASSERT_X(false, "LanguageFile::write", "a text no entry line can carry");
            continue; // the reader then keeps the entry's default
        }
        text += entryLine(number, entry);
        text += QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace LanguageFile
