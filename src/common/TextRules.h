#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// The text rules of the tool's files and checks. They are the same on every machine and under
// every locale, which is why they do not use QString::trimmed or locale-aware number parsing.
namespace TextRules {

// Removes blanks and control characters (U+0000 to U+0020) at both ends; other white space,
// such as a no-break space, is part of the text.
QStringView trimmed(QStringView text);

// A decimal whole number: an optional sign, then one or more digits 0-9, nothing else.
// Leading zeros are allowed; a value outside the int range gives nothing.
std::optional<int> readWholeNumber(QStringView text);
// The same in the 64-bit range.
std::optional<qint64> readWholeNumber64(QStringView text);

// The text with the letters a to z in capitals; every other character as it is.
QString upperCase(QStringView text);

// A decimal number as the user's files hold it: an optional sign, digits with at most one
// decimal separator (any one of `separators`), an optional exponent, and nothing else. Gives the
// same number in the C form ("-12.5e3") for std::from_chars, or nothing. The check and the
// compiler both read through here, so a gradient the check accepts compiles to that value.
std::optional<QByteArray> cDecimal(QStringView text, QStringView separators);

// A decimal number (cDecimal with "," or "." as separator) that a single-precision float holds:
// rounded to the nearest float, but refused when it lies beyond the float range or is a
// non-zero number so small that it would become 0. Every float of the tool's files is read here.
std::optional<float> readSingle(QStringView text);

// Equality that ignores the case of the letters a to z only.
bool sameTextIgnoringCase(QStringView a, QStringView b);

} // namespace TextRules
