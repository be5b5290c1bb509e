#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// How a topic's datum is read from and written into a data area. Numbers are stored big-endian
// (most significant byte first, as IO-Link sends process data): Int as a two's complement signed
// whole number of 1 to 8 bytes, Float as IEEE 754 binary32 (4 bytes) or binary64 (8 bytes).
// String is UTF-8 up to the first zero byte, Base64 any bytes.
namespace AreaValue {

// The data-type codes of the bank.
enum class DataType { String = 0, Int = 1, Float = 2, Base64 = 3 };

// Nothing for a code outside the four.
std::optional<DataType> fromCode(quint32 code);
// "Int", "Float", "String", "Base64", in any letter case.
std::optional<DataType> fromName(QStringView name);
QString name(DataType type);

// The value's text: Int in decimal, Float as the shortest decimal that reads back to the same
// number ("." as separator; "nan", "inf", "-inf" for those), String up to its first zero byte,
// Base64 in base64. Nothing when the length does not suit the type (Int: 1 to 8, Float: 4 or 8).
std::optional<QByteArray> text(DataType type, QByteArrayView bytes);

// The bytes, exactly `length` of them, that give back `text`; nothing when the text does not
// convert: an Int that is no decimal whole number or does not fit, a Float that is no decimal
// number or does not fit binary32, a String or decoded Base64 longer than the length (shorter
// ones are followed by zero bytes), Base64 that is not base64.
std::optional<QByteArray> bytes(DataType type, int length, QByteArrayView text);

// The longest text `text` gives for `length` bytes of the type, whatever the length suits: Int
// 20 ("-9223372036854775808"), Float 24 (binary64's longest shortest text,
// "-2.2250738585072014e-308"; binary32's are shorter), String `length`, Base64
// ceil(length / 3) * 4. Texts of other writers may be longer and still convert.
qint64 longestText(DataType type, qint64 length);

} // namespace AreaValue
