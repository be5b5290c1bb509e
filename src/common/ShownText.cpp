#include "common/ShownText.h"

namespace ShownText {

bool overridesDirection(QChar c)
{
    const char16_t code = c.unicode();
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

} // namespace ShownText
