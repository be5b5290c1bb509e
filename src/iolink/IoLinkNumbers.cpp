#include "iolink/IoLinkNumbers.h"

#include <QLocale>
#include <QString>

#include <cmath>
#include <limits>

namespace IoLinkNumbers {

std::optional<qint64> readWholeNumber64(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a magnitude up to 2^63, which only the negative range reaches.
    constexpr quint64 limit = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (value > (limit - quint64(c - u'0')) / 10)
            return std::nullopt;
        value = value * 10 + quint64(c - u'0');
    }
    if (negative)
        return value == limit ? std::numeric_limits<qint64>::min() : -qint64(value);
    if (value == limit)
        return std::nullopt;
    return qint64(value);
}

qint64 byteCount(QStringView bitLength)
{
    const qint64 bits = readWholeNumber64(bitLength).value_or(1);
    // Lengths are small; a huge or negative text must not overflow the arithmetic.
    if (bits <= 0)
        return 0;
    const qint64 bounded = qMin(bits, qint64(1) << 32);
    return bounded / 8 + (bounded % 8 != 0 ? 1 : 0);
}

qint64 boundedPlace(qint64 value)
{
    return qBound(-PlaceLimit, value, PlaceLimit);
}

std::optional<double> readDecimal(QStringView text, QChar separator)
{
    QString normal;
    normal.reserve(text.size());
    qsizetype i = 0;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        normal += text[i++];
    int digits = 0;
    bool separatorSeen = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            ++digits;
            normal += c;
        } else if (c == separator && !separatorSeen) {
            separatorSeen = true;
            normal += u'.';
        } else {
            break;
        }
    }
    if (digits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        normal += u'e';
        ++i;
        if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
            normal += text[i++];
        int exponentDigits = 0;
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++exponentDigits)
            normal += text[i];
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;
    bool ok = false;
    // The C locale reads the text we have shaped; a value beyond the double range is refused.
    const double value = QLocale::c().toDouble(normal, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> readGradient(QStringView text)
{
    QString dotted = text.toString();
    dotted.replace(u',', u'.');
    return readDecimal(dotted, u'.');
}

QChar systemDecimalSeparator()
{
    return QLocale::system().decimalPoint() == u"." ? QChar(u'.') : QChar(u',');
}

} // namespace IoLinkNumbers
