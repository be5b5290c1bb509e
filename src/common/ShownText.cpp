#include "common/ShownText.h"

#include <QDir>

namespace ShownText {

bool overridesDirection(QChar c)
{
    const char16_t code = c.unicode();
    // U+202A to U+202E are the embeddings and overrides, and U+2066 to U+2069 are the isolates.
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

QString text(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (overridesDirection(c)) // each of them has four hexadecimal digits
            shown += QStringLiteral("\\u") + QString::number(c.unicode(), 16).toUpper();
        else
            shown += c;
    }
    return shown;
}

QString html(QStringView text)
{
    return ShownText::text(text).toHtmlEscaped();
}

QString path(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QString drivesJoined(QStringView text)
{
    constexpr QChar wordJoiner(0x2060);
    QString joined;
    joined.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        joined += text[i];
        // A drive is one letter alone before its colon, a separator after it.
        const bool drive = text[i] == u':' && i >= 1 && text[i - 1].isLetter() &&
                           (i < 2 || !text[i - 2].isLetterOrNumber()) && i + 1 < text.size() &&
                           (text[i + 1] == u'\\' || text[i + 1] == u'/');
        if (drive)
            joined += wordJoiner;
    }
    return joined;
}

} // namespace ShownText
