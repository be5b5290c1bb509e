#pragma once

#include <QChar>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// How the IO-Link rules read the texts of the channel records, the same under every locale.
namespace IoLinkNumbers {

// Bytes an item of that length text (in bits) takes: ceil(L / 8), L being 1 when the text is not
// a whole number. Lengths beyond 2^32 bits count as 2^32: no real item comes near, and the
// place arithmetic must not overflow on a hostile file.
qint64 byteCount(QStringView bitLength);

// Stored places read back as numbers are bounded by this, for the same reason.
constexpr qint64 PlaceLimit = qint64(1) << 48;
qint64 boundedPlace(qint64 value);

// A floating-point number written with `separator` as decimal separator: an optional sign,
// digits with at most one separator (at least one digit in all), an optional exponent ("e" or
// "E", optional sign, digits). No blanks, no group separators.
std::optional<double> readDecimal(QStringView text, QChar separator);

// A gradient reads with either "," or "." as separator (1.5 and 1,5 are the same number), so a
// configuration means the same on every machine, and must be a number the converter's
// single-precision float holds (TextRules::readSingle), as the compiler reads it.
std::optional<float> readGradient(QStringView text);

// The user's regional decimal separator as the checks count it: "." when it is a full stop,
// "," in every other case.
QChar systemDecimalSeparator();

} // namespace IoLinkNumbers
