#include "common/TextFormat.h"

#include <vector>

namespace TextFormat {

namespace {
struct Directive {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    int precision = -1; // none given
    char16_t conversion = 0;
};

// Reads the digits at pos; -1 when there are none. Huge widths are capped: a text table entry
// never needs them and they must not exhaust memory.
int readCount(const QString& pattern, qsizetype& pos)
{
    int value = -1;
    while (pos < pattern.size() && pattern[pos] >= u'0' && pattern[pos] <= u'9') {
        value = qMin((value < 0 ? 0 : value) * 10 + (pattern[pos].unicode() - u'0'), 4096);
        ++pos;
    }
    return value;
}

QString wholeNumber(qint64 value, const Directive& directive)
{
    const bool negative = value < 0;
    // Through unsigned arithmetic: the negative of the smallest qint64 does not fit.
    quint64 magnitude = negative ? quint64(0) - quint64(value) : quint64(value);
    QString digits;
    while (magnitude != 0) {
        digits.prepend(QChar(u'0' + int(magnitude % 10)));
        magnitude /= 10;
    }
    // C writes no digit for the value 0 with precision 0, and "0" otherwise.
    if (digits.isEmpty() && directive.precision != 0)
        digits = QStringLiteral("0");
    if (directive.precision > digits.size())
        digits.prepend(QString(directive.precision - digits.size(), u'0'));
    const QString sign = negative ? QStringLiteral("-") : QString();
    const qsizetype length = sign.size() + digits.size();
    if (length >= directive.width)
        return sign + digits;
    const QString fill(directive.width - length, u' ');
    if (directive.leftAlign)
        return sign + digits + fill;
    // "0" is ignored when a precision is given, as in C.
    if (directive.zeroPad && directive.precision < 0)
        return sign + QString(directive.width - length, u'0') + digits;
    return fill + sign + digits;
}

QString text(QString value, const Directive& directive)
{
    if (directive.precision >= 0 && directive.precision < value.size())
        value.truncate(directive.precision);
    if (value.size() >= directive.width)
        return value;
    const QString fill(directive.width - value.size(), u' ');
    return directive.leftAlign ? value + fill : fill + value;
}
} // namespace

QString format(const QString& pattern, std::initializer_list<Argument> arguments)
{
    QString result;
    result.reserve(pattern.size() + 16);
    auto next = arguments.begin();
    qsizetype pos = 0;
    while (pos < pattern.size()) {
        const qsizetype percent = pattern.indexOf(u'%', pos);
        if (percent < 0) {
            result += QStringView(pattern).sliced(pos);
            break;
        }
        result += QStringView(pattern).sliced(pos, percent - pos);
        qsizetype cursor = percent + 1;
        if (cursor < pattern.size() && pattern[cursor] == u'%') {
            result += u'%';
            pos = cursor + 1;
            continue;
        }
        Directive directive;
        for (; cursor < pattern.size(); ++cursor) {
            if (pattern[cursor] == u'-')
                directive.leftAlign = true;
            else if (pattern[cursor] == u'0')
                directive.zeroPad = true;
            else
                break;
        }
        directive.width = qMax(readCount(pattern, cursor), 0);
        if (cursor < pattern.size() && pattern[cursor] == u'.') {
            ++cursor;
            directive.precision = qMax(readCount(pattern, cursor), 0);
        }
        const char16_t conversion = cursor < pattern.size() ? pattern[cursor].unicode() : 0;
        const bool known =
            conversion == u'd' || conversion == u'i' || conversion == u'u' || conversion == u's';
        if (!known || next == arguments.end()) {
            // Left as written, so a faulty entry shows where it is faulty.
            result +=
                QStringView(pattern).sliced(percent, qMin(cursor + 1, pattern.size()) - percent);
            pos = cursor + 1;
            continue;
        }
        const Argument& argument = *next++;
        if (conversion == u's') {
            if (const auto* number = std::get_if<qint64>(&argument))
                result += text(QString::number(*number), directive);
            else
                result += text(std::get<QString>(argument), directive);
        } else if (const auto* number = std::get_if<qint64>(&argument)) {
            result += wholeNumber(*number, directive);
        } else {
            // A precision pads numbers; it must not cut a text that stands for one.
            Directive asText = directive;
            asText.precision = -1;
            result += text(std::get<QString>(argument), asText);
        }
        pos = cursor + 1;
    }
    return result;
}

} // namespace TextFormat
