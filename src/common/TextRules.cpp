/*
 * Parses and compares text by ASCII rules alone, whatever the locale. It trims blanks and
 * controls, reads whole numbers with overflow checks and reads decimals that take "." or "," as
 * the point. cDecimal rewrites a decimal into the plain C form that readSingle hands to
 * from_chars.
 */
#include "common/TextRules.h"

#include <charconv>
#include <limits>

namespace TextRules {

namespace {
bool isBlankOrControl(QChar c)
{
    // Every code unit up to U+0020: the space and the C0 controls, tab and newline among them.
    return c.unicode() <= 0x20;
}

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}
} // namespace

QStringView trimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrControl(text[begin]))
        ++begin;
    while (end > begin && isBlankOrControl(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

std::optional<qint64> readWholeNumber64(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        ++i;
    }
    // An empty text or a lone sign is no number.
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a magnitude up to 2^63, which only the negative range reaches.
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Checked before the step, so that value*10+digit never passes 2^63. For value
        // 922337203685477580 and digit 8, the bound (2^63-8)/10 is 922337203685477580, so the step
        // is taken and lands exactly on 2^63. With digit 9 the bound drops to 922337203685477579
        // and the text is refused.
        if (value > (limit - quint64(c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + quint64(c - u'0');
    }
    if (negative)
        return value == limit ? std::numeric_limits<qint64>::min() : -qint64(value);
    // 2^63 fits only as the negative minimum, so "+9223372036854775808" is refused.
    if (value == limit)
        return std::nullopt;
    return qint64(value);
}

std::optional<int> readWholeNumber(QStringView text)
{
    const std::optional<qint64> value = readWholeNumber64(text);
    if (!value || *value < std::numeric_limits<int>::min() ||
        *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*value);
}

// Builds the C form: an optional "-" (a "+" is dropped), then digits with the first separator
// turned into ".", then an optional exponent that has at least one digit. Any other character
// fails the text, so "-1,5e3" gives "-1.5e3".
std::optional<QByteArray> cDecimal(QStringView text, QStringView separators)
{
    auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    QByteArray normal;
    normal.reserve(text.size());
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            normal += '-';
        ++i;
    }
    int digits = 0;
    bool separatorSeen = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (isDigit(c)) {
            ++digits;
            normal += char(c.unicode());
        } else if (separators.contains(c) && !separatorSeen) {
            separatorSeen = true;
            normal += '.';
        } else {
            break;
        }
    }
    // The mantissa needs a digit, so "." and "e5" fail while ".5" and "5." pass here.
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        normal += 'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            normal += char(text[i++].unicode());
        int exponentDigits = 0;
        for (; i < text.size() && isDigit(text[i]); ++i, ++exponentDigits)
            normal += char(text[i].unicode());
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    return normal;
}

std::optional<float> readSingle(QStringView text)
{
    const std::optional<QByteArray> normal = cDecimal(text, u".,");
    if (!normal)
        return std::nullopt;
    float value = 0;
    const char* last = normal->constData() + normal->size();
    // from_chars reports both an overflow and an underflow to 0 as out of range.
    const auto [end, error] = std::from_chars(normal->constData(), last, value);
    if (error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

QString upperCase(QStringView text)
{
    QString upper = text.toString();
    for (QChar& c : upper) {
        // Only a to z change: every other letter keeps its case, under any locale.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 32);
    }
    return upper;
}

bool sameTextIgnoringCase(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode()))
            return false;
    }
    return true;
}

} // namespace TextRules
