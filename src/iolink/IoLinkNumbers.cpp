#include "iolink/IoLinkNumbers.h"

#include "common/TextRules.h"

#include <QLocale>
#include <QString>

#include <charconv>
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

namespace {
std::optional<double> toDouble(const std::optional<QByteArray>& normal)
{
    if (!normal)
        return std::nullopt;
    double value = 0;
    const char* last = normal->constData() + normal->size();
    const auto [end, error] = std::from_chars(normal->constData(), last, value);
    // A value beyond the double range is refused, not taken as infinity.
    if (error != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}
} // namespace

std::optional<double> readDecimal(QStringView text, QChar separator)
{
    return toDouble(TextRules::cDecimal(text, QStringView(&separator, 1)));
}

std::optional<double> readGradient(QStringView text)
{
    return toDouble(TextRules::cDecimal(text, u".,"));
}

QChar systemDecimalSeparator()
{
    return QLocale::system().decimalPoint() == u"." ? QChar(u'.') : QChar(u',');
}

} // namespace IoLinkNumbers
