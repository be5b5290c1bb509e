/*
 * Converts both ways between a data area's raw bytes and a topic value's text for the four data
 * types, and maps the types to their codes and names. The number types go through one unsigned
 * 64-bit value built most-significant byte first: bigEndian reads it and bigEndianBytes writes it
 * back at a given length. text checks the length against the type, while bytes also checks that
 * the text fits, then pads String and Base64 with zeros.
 */
#include "sim/AreaValue.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace AreaValue {

namespace {

quint64 bigEndian(QByteArrayView bytes)
{
    quint64 value = 0;
    // Each byte is taken unsigned. With more than 8 bytes the earliest ones are shifted out, which
    // is why callers keep number lengths to 8.
    for (const char byte : bytes)
        value = (value << 8) | quint8(byte);
    return value;
}

QByteArray bigEndianBytes(quint64 value, int length)
{
    QByteArray bytes(length, '\0');
    // The loop fills from the last byte back, so the lowest byte lands at the end. Bits above 8 ×
    // length are dropped: 0x1234 at length 1 gives 0x34.
    for (int i = length - 1; i >= 0; --i, value >>= 8)
        bytes[i] = char(value & 0xFF);
    return bytes;
}

template <typename T> QByteArray shortest(T value)
{
    // Any NaN, whatever its sign, becomes a plain "nan".
    if (std::isnan(value))
        return "nan";
    char buffer[64];
    // to_chars without a format gives the shortest text that reads back to the same value, and 64
    // characters is more than binary64 ever needs.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer));
}

// Zero bytes after the value up to the length; nothing when it is longer.
std::optional<QByteArray> padded(QByteArray value, int length)
{
    if (value.size() > length)
        return std::nullopt;
    value.append(length - value.size(), '\0');
    return value;
}

} // namespace

std::optional<DataType> fromCode(quint32 code)
{
    // The codes 0 to 3 map one to one onto the enumerators.
    if (code > 3)
        return std::nullopt;
    return DataType(code);
}

std::optional<DataType> fromName(QStringView name)
{
    for (const DataType type :
         {DataType::String, DataType::Int, DataType::Float, DataType::Base64}) {
        // The compare ignores letter case, so "int" and "INT" both give Int.
        if (name.compare(AreaValue::name(type), Qt::CaseInsensitive) == 0)
            return type;
    }
    return std::nullopt;
}

QString name(DataType type)
{
    switch (type) {
    case DataType::Int:
        return QStringLiteral("Int");
    case DataType::Float:
        return QStringLiteral("Float");
    case DataType::Base64:
        return QStringLiteral("Base64");
    case DataType::String:
        break;
    }
    return QStringLiteral("String");
}

std::optional<QByteArray> text(DataType type, QByteArrayView bytes)
{
    const int length = int(bytes.size());
    switch (type) {
    case DataType::Int: {
        if (length < 1 || length > 8)
            return std::nullopt;
        const int unused = 64 - 8 * length;
        // Shifting the sign bit to the top and back extends it.
        const qint64 value = qint64(bigEndian(bytes) << unused) >> unused;
        return QByteArray::number(value);
    }
    case DataType::Float:
        // Only 4 or 8 bytes make a Float. A 2-byte area gives nothing.
        if (length == 4)
            return shortest(std::bit_cast<float>(quint32(bigEndian(bytes))));
        if (length == 8)
            return shortest(std::bit_cast<double>(bigEndian(bytes)));
        return std::nullopt;
    case DataType::Base64:
        return bytes.toByteArray().toBase64();
    case DataType::String:
        break;
    }
    // The text ends at the first zero byte, or takes the whole view when there is none. The bytes
    // are not checked as UTF-8 here.
    const qsizetype end = bytes.indexOf('\0');
    return (end < 0 ? bytes : bytes.first(end)).toByteArray();
}

std::optional<QByteArray> bytes(DataType type, int length, QByteArrayView text)
{
    if (length < 1)
        return std::nullopt;
    const char* const first = text.data();
    const char* const last = first + text.size();
    switch (type) {
    case DataType::Int: {
        if (length > 8)
            return std::nullopt;
        qint64 value = 0;
        const std::from_chars_result result = std::from_chars(first, last, value);
        // The whole text must be used up: "12 ", "+12" and "" fail, and so does an integer beyond
        // qint64, which from_chars reports as out of range.
        if (text.isEmpty() || result.ec != std::errc() || result.ptr != last)
            return std::nullopt;
        const int bits = 8 * length;
        if (bits < 64) {
            // For a 2-byte Int the limit is 32768, so -32768 to 32767 fit. Eight bytes take any
            // qint64.
            const qint64 limit = qint64(1) << (bits - 1);
            if (value < -limit || value >= limit)
                return std::nullopt;
        }
        return bigEndianBytes(quint64(value), length);
    }
    case DataType::Float: {
        if (length != 4 && length != 8)
            return std::nullopt;
        double value = 0;
        const std::from_chars_result result = std::from_chars(first, last, value);
        if (text.isEmpty() || result.ec != std::errc() || result.ptr != last)
            return std::nullopt;
        if (length == 8)
            return bigEndianBytes(std::bit_cast<quint64>(value), 8);
        const float single = float(value);
        // Only a finite value that overflows binary32 is refused, such as "1e39". "inf" and "nan"
        // pass, and values too small for binary32 round toward zero rather than fail.
        if (std::isfinite(value) && !std::isfinite(single))
            return std::nullopt;
        return bigEndianBytes(std::bit_cast<quint32>(single), 4);
    }
    case DataType::Base64: {
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return padded(decoded.decoded, length);
    }
    case DataType::String:
        break;
    }
    return padded(text.toByteArray(), length);
}

qint64 longestText(DataType type, qint64 length)
{
    switch (type) {
    case DataType::Int:
        return 20;
    case DataType::Float:
        return 24;
    case DataType::Base64:
        // Padded base64 takes 4 characters per started group of 3 bytes, so length 5 gives 8.
        return (length + 2) / 3 * 4;
    case DataType::String:
        break;
    }
    return length;
}

} // namespace AreaValue
