/*
 * Reads a received payload back as the row that should have sent it. Will and connection rows
 * compare it with their fixed text. Publish rows strip the template, turn the value into the
 * area's bytes, and from those bytes take the placed item's raw number, its scaled text and its
 * range check.
 */
#include "broker/WatchDecoding.h"

#include "sim/AreaValue.h"
#include "sim/DataArea.h"
#include "sim/PayloadLimit.h"
#include "sim/TopicTemplate.h"

#include <bit>
#include <charconv>
#include <cmath>

namespace WatchDecoding {

namespace {

// The item's bits in the row's bytes, read as its IODD type says; none for bytes no number fits.
std::optional<double> itemValue(const WatchTopic::Item& item, const QByteArray& bytes)
{
    if (bytes.size() > 8 || item.bitLength < 1 || item.bit + item.bitLength > 8 * bytes.size())
        return std::nullopt;
    // Read big-endian: bytes 12 34 (hex) with bit 4 and bitLength 8 give 0x1234 >> 4 = 0x123,
    // masked to 0x23, that is 35.
    quint64 whole = 0;
    for (const char byte : bytes)
        whole = (whole << 8) | quint8(byte);
    const int bits = int(item.bitLength);
    quint64 field = whole >> item.bit;
    if (bits < 64)
        field &= (quint64(1) << bits) - 1;
    switch (item.number) {
    case WatchTopic::Item::Number::Float32:
        if (bits != 32)
            return std::nullopt;
        return double(std::bit_cast<float>(quint32(field)));
    case WatchTopic::Item::Number::Signed: {
        // Sign extension by shifting the field to the top and back down: eight bits 0xF0 give -16.
        const int unused = 64 - bits;
        return double(qint64(field << unused) >> unused);
    }
    case WatchTopic::Item::Number::Unsigned:
        break;
    }
    return double(field);
}

// Longer than any clock writes its time.
constexpr qint64 Longest_Time = 64;

// The longest payload the row's template gives with the longest value, description and time: a
// longer one does not decode, and is refused before it is matched.
qint64 longestPayload(const WatchTopic& topic, QByteArrayView description)
{
    const QByteArrayView pattern = topic.payloadTemplate;
    const qint64 value =
        AreaValue::longestText(topic.type, qMin<qint64>(topic.length, DataArea::Size));
    if (pattern.isEmpty())
        return value + PayloadLimit::Slack;
    // Placeholder characters stay counted, so the bound errs long: "v=$VALUE$" with a longest
    // value of 5 gives 9 + 5 + Slack.
    return pattern.size() + pattern.count("$VALUE$") * value +
           pattern.count("$DESC$") * description.size() + pattern.count("$TIME$") * Longest_Time +
           PayloadLimit::Slack;
}

} // namespace

QByteArray numberText(double value)
{
    if (std::isnan(value))
        return "nan";
    char buffer[64];
    // Without a format, to_chars writes the shortest text that reads back exactly, with "." in any
    // locale.
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, int(result.ptr - buffer));
}

Decoded decode(const WatchTopic& topic, QByteArrayView payload)
{
    Decoded decoded;
    if (topic.kind != WatchTopic::Kind::Publish) {
        decoded.decodes = payload == topic.fixedPayload;
        if (decoded.decodes)
            decoded.value = topic.fixedPayload;
        return decoded;
    }
    const QByteArray description = topic.description.toUtf8();
    if (payload.size() > longestPayload(topic, description))
        return decoded;
    std::optional<QByteArray> bytes;
    // Keeps the bytes of the value unfill accepts, for the text and the item read below.
    const auto converts = [&](QByteArrayView value) {
        bytes = AreaValue::bytes(topic.type, topic.length, value);
        return bytes.has_value();
    };
    const std::optional<QByteArray> value =
        TopicTemplate::unfill(topic.payloadTemplate, payload, description, converts);
    if (!value)
        return decoded;
    decoded.decodes = true;
    // A template without "$VALUE$" carries no value.
    if (!topic.payloadTemplate.isEmpty() && !topic.payloadTemplate.contains("$VALUE$"))
        return decoded;
    // When the bytes have no text form, the text the template matched stands.
    decoded.value = AreaValue::text(topic.type, *bytes).value_or(*value);
    if (!topic.item)
        return decoded;
    decoded.raw = itemValue(*topic.item, *bytes);
    if (!decoded.raw)
        return decoded;
    if (topic.scaling)
        decoded.scaled = numberText(*decoded.raw * topic.scaling->gradient + topic.scaling->offset);
    // The range is checked on the raw value, not the scaled one, and either bound may be absent.
    decoded.outOfRange = (topic.lowest && *decoded.raw < *topic.lowest) ||
                         (topic.highest && *decoded.raw > *topic.highest);
    return decoded;
}

} // namespace WatchDecoding
