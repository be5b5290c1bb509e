#include "iolink/IoLinkNumbers.h"

#include "common/TextRules.h"

#include <QLocale>
#include <QString>

#include <charconv>
#include <cmath>

namespace IoLinkNumbers {

qint64 byteCount(QStringView bitLength)
{
    const qint64 bits = TextRules::readWholeNumber64(bitLength).value_or(1);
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

std::optional<float> readGradient(QStringView text)
{
    return TextRules::readSingle(text);
}

QChar systemDecimalSeparator()
{
    return QLocale::system().decimalPoint() == u"." ? QChar(u'.') : QChar(u',');
}

} // namespace IoLinkNumbers
