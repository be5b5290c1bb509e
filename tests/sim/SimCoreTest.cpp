// The simulator's rules without a broker: value texts, templates, areas, ramps, triggers and
// the line protocol.

#include "sim/AreaValue.h"
#include "sim/DataArea.h"
#include "sim/DeviceRamp.h"
#include "sim/Excerpt.h"
#include "sim/LineReader.h"
#include "sim/PayloadLimit.h"
#include "sim/PublicationTrigger.h"
#include "sim/SimCommand.h"
#include "sim/TopicTemplate.h"
#include "texts/TextTable.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using AreaValue::DataType;
using namespace Qt::StringLiterals;

namespace {

// One expected rendering: the bytes as they lie in the area and the text AreaValue::text must
// give, or nullptr when it must give none.
struct ValueCase {
    DataType type;
    QByteArray bytes; // as they lie in the area
    const char* text; // nullptr: no text for these bytes
};

TEST(AreaValueTest, TextOfTheAreaBytes)
{
    // Int takes any length from 1 to 8 bytes, big-endian with the sign taken from the first byte:
    // FF is -1, while 00000000000000FF is 255, and nine bytes have no text. Float reads only 4 or
    // 8 bytes, and 3DCCCCCD and 3FB999999999999A both show as 0.1. A String ends at its first zero
    // byte, and Base64 uses the standard alphabet with padding.
    const std::vector<ValueCase> cases{
        {DataType::Int, QByteArray::fromHex("7F"), "127"},
        {DataType::Int, QByteArray::fromHex("FF"), "-1"},
        {DataType::Int, QByteArray::fromHex("8000"), "-32768"},
        {DataType::Int, QByteArray::fromHex("0102"), "258"},
        {DataType::Int, QByteArray::fromHex("FFFFFFFE"), "-2"},
        {DataType::Int, QByteArray::fromHex("00010000"), "65536"},
        {DataType::Int, QByteArray::fromHex("8000000000000000"), "-9223372036854775808"},
        {DataType::Int, QByteArray::fromHex("00000000000000FF"), "255"},
        {DataType::Int, QByteArray::fromHex("000000"), "0"}, // 3 bytes: still a whole number
        {DataType::Int, QByteArray::fromHex("000000000000000000"), nullptr}, // 9 bytes
        {DataType::Float, QByteArray::fromHex("3DCCCCCD"), "0.1"},
        {DataType::Float, QByteArray::fromHex("C0490FDB"), "-3.1415927"},
        {DataType::Float, QByteArray::fromHex("3FB999999999999A"), "0.1"},
        {DataType::Float, QByteArray::fromHex("7F800000"), "inf"},
        {DataType::Float, QByteArray::fromHex("0000"), nullptr},
        {DataType::String, QByteArray("ab\0cd", 5), "ab"},
        {DataType::String, QByteArray("\xC3\xBC", 2), "\xC3\xBC"},
        {DataType::String, QByteArray(4, '\0'), ""},
        {DataType::Base64, QByteArray::fromHex("00FF10"), "AP8Q"},
    };
    // SCOPED_TRACE tags every failure inside the loop with the hex bytes and the type name, since
    // all cases share one EXPECT line.
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.bytes.toHex().toStdString() + " as " +
                     AreaValue::name(c.type).toStdString());
        const std::optional<QByteArray> text = AreaValue::text(c.type, c.bytes);
        if (c.text == nullptr)
            EXPECT_FALSE(text.has_value());
        else
            EXPECT_EQ(text.value_or("(none)"), QByteArray(c.text));
    }
}

// One expected conversion of a text into length bytes, or nullopt when the text must be refused.
struct BytesCase {
    DataType type;
    int length;
    QByteArray text;
    std::optional<QByteArray> bytes; // nothing: the text does not convert
};

TEST(AreaValueTest, BytesOfAText)
{
    // Int texts are range-checked against the length: 127 fits in one byte and 128 does not.
    // Negatives come out as two's complement, so -2 in 2 bytes is FFFE. A stray character, a
    // leading space or an empty text is refused. Float takes only 4 or 8 bytes and refuses a value
    // beyond binary32, such as 1e39, or a comma as the decimal mark. A String is padded with zero
    // bytes up to the length and refused when longer. Base64 decodes to at most the length,
    // zero-padded, and bad characters are refused.
    const std::vector<BytesCase> cases{
        {DataType::Int, 1, "-128", QByteArray::fromHex("80")},
        {DataType::Int, 1, "127", QByteArray::fromHex("7F")},
        {DataType::Int, 1, "128", std::nullopt},
        {DataType::Int, 2, "-2", QByteArray::fromHex("FFFE")},
        {DataType::Int, 4, "305419896", QByteArray::fromHex("12345678")},
        {DataType::Int, 8, "-1", QByteArray::fromHex("FFFFFFFFFFFFFFFF")},
        {DataType::Int, 2, "12a", std::nullopt},
        {DataType::Int, 2, " 12", std::nullopt},
        {DataType::Int, 2, "", std::nullopt},
        {DataType::Float, 4, "0.1", QByteArray::fromHex("3DCCCCCD")},
        {DataType::Float, 8, "-2.5", QByteArray::fromHex("C004000000000000")},
        {DataType::Float, 4, "1e39", std::nullopt},
        {DataType::Float, 4, "1,5", std::nullopt},
        {DataType::Float, 2, "1", std::nullopt},
        {DataType::String, 4, "ab", QByteArray("ab\0\0", 4)},
        {DataType::String, 2, "abc", std::nullopt},
        {DataType::Base64, 3, "AP8Q", QByteArray::fromHex("00FF10")},
        {DataType::Base64, 4, "AP8Q", QByteArray::fromHex("00FF1000")},
        {DataType::Base64, 2, "AP8Q", std::nullopt},
        {DataType::Base64, 3, "A*8Q", std::nullopt},
    };
    for (const BytesCase& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " as " + AreaValue::name(c.type).toStdString() +
                     " of " + std::to_string(c.length));
        EXPECT_EQ(AreaValue::bytes(c.type, c.length, c.text), c.bytes);
    }
}

// Whatever text a float shows, reading it back must give the same four bytes. 16777217 has no
// exact binary32, so this case checks the rounded value. 1e-45 and 3.4028235e+38 check the
// smallest subnormal and the largest finite value.
TEST(AreaValueTest, FloatTextsReadBackToTheSameNumber)
{
    for (const char* text : {"0.1", "3.4028235e+38", "1e-45", "-123.456", "16777217"}) {
        const std::optional<QByteArray> bytes = AreaValue::bytes(DataType::Float, 4, text);
        ASSERT_TRUE(bytes) << text;
        const QByteArray shown = AreaValue::text(DataType::Float, *bytes).value();
        EXPECT_EQ(AreaValue::bytes(DataType::Float, 4, shown), bytes)
            << text << " -> " << shown.data();
    }
}

// A template and the payload it must give for the value 42, the description temp and the fixed
// time text.
struct FillCase {
    QByteArray pattern;
    QByteArray payload;
};

TEST(TopicTemplateTest, FillReplacesEveryKeyword)
{
    // An empty template sends the bare value. Every $VALUE$ is replaced, and an unknown keyword
    // such as $OTHER$ stays as written.
    const std::vector<FillCase> cases{
        {"", "42"},
        {"$VALUE$", "42"},
        {"{\"v\":$VALUE$,\"d\":\"$DESC$\",\"t\":\"$TIME$\"}",
         "{\"v\":42,\"d\":\"temp\",\"t\":\"2024-01-02T03:04:05.006Z\"}"},
        {"$VALUE$/$VALUE$", "42/42"},
        {"no keyword", "no keyword"},
        {"$OTHER$ $VALUE$", "$OTHER$ 42"},
    };
    for (const FillCase& c : cases)
        EXPECT_EQ(TopicTemplate::fill(c.pattern, "42", "temp", "2024-01-02T03:04:05.006Z"),
                  c.payload)
            << c.pattern.data();
    // A value holding a keyword is not filled again.
    EXPECT_EQ(TopicTemplate::fill("[$VALUE$]", "$DESC$", "temp", ""), "[$DESC$]");
}

// A template, an incoming payload, and the value match must take out of it, or nullopt when the
// payload does not fit the template.
struct MatchCase {
    QByteArray pattern;
    QByteArray payload;
    std::optional<QByteArray> value;
};

TEST(TopicTemplateTest, MatchTakesTheValueWhereTheKeywordIs)
{
    // The text before $VALUE$ must start the payload and the text after it must end the payload;
    // what lies between is the value, which may be empty. An empty template, or one without the
    // keyword, takes the whole payload. In aba the prefix ab and the suffix ba would overlap on
    // the middle a, so that payload is refused.
    const std::vector<MatchCase> cases{
        {"", "12", "12"},
        {"plain", "anything", "anything"},
        {"$VALUE$", "12", "12"},
        {"{\"v\":$VALUE$}", "{\"v\":-7}", "-7"},
        {"{\"v\":$VALUE$}", "{\"v\":}", ""},
        {"{\"v\":$VALUE$}", "{\"w\":-7}", std::nullopt},
        {"{\"v\":$VALUE$}", "{\"v\":-7", std::nullopt},
        {"ab$VALUE$ba", "aba", std::nullopt}, // prefix and suffix must not share bytes
        {"set $VALUE$ now", "set 5 now", "5"},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(TopicTemplate::match(c.pattern, c.payload), c.value)
            << c.pattern.data() << " / " << c.payload.data();
}

// The area is 1440 bytes: 4 bytes at 1436 end on its last byte, while at 1437 they would pass it.
// A refused write changes nothing, so byte 1439 still holds the 04 of the first write.
TEST(DataAreaTest, BytesStayInsideTheArea)
{
    DataArea area;
    EXPECT_TRUE(area.write(1436, QByteArray::fromHex("01020304")));
    EXPECT_EQ(area.read(1436, 4), QByteArray::fromHex("01020304"));
    EXPECT_FALSE(area.write(1437, QByteArray::fromHex("01020304")));
    EXPECT_FALSE(area.read(1437, 4).has_value());
    EXPECT_FALSE(area.read(-1, 1).has_value());
    EXPECT_EQ(area.read(1439, 1), QByteArray::fromHex("04")); // the refused write left no byte
}

// One field write: byte position, start bit, bit length and value, with the first four bytes
// expected afterwards.
struct FieldCase {
    qint64 position;
    int bit;
    qint64 bitLength;
    quint64 value;
    QByteArray bytesAfter; // bytes 0..3, which start as AA AA AA AA
};

TEST(DataAreaTest, FieldsAreBigEndianAndKeepTheirNeighbours)
{
    // Every area starts as AA AA AA AA, so the bits that are kept stay visible. Setting bit 0 of
    // AA gives AB. Setting bits 2..4 to 101 turns 1010 1010 into 1011 0110, which is B6. A 12-bit
    // field spans two bytes and leaves the top four bits of byte 0, the A of AFFF. A value wider
    // than its field is cut to its bit length: 0x12345 in 16 bits writes 2345.
    const std::vector<FieldCase> cases{
        {0, 0, 1, 1, QByteArray::fromHex("ABAAAAAA")},
        {0, 1, 1, 0, QByteArray::fromHex("A8AAAAAA")},
        {0, 7, 1, 0, QByteArray::fromHex("2AAAAAAA")},
        {0, 2, 3, 5, QByteArray::fromHex("B6AAAAAA")}, // bits 2..4 = 101
        {1, 0, 8, 0x5A, QByteArray::fromHex("AA5AAAAA")},
        {0, 0, 16, 0x1234, QByteArray::fromHex("1234AAAA")},
        {0, 0, 12, 0xFFF, QByteArray::fromHex("AFFFAAAA")}, // the top 4 bits of byte 0 stay
        {0, 0, 32, 0x01020304, QByteArray::fromHex("01020304")},
        {0, 0, 16, 0x12345, QByteArray::fromHex("2345AAAA")}, // wrapped to the bit length
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.bit) + "/" +
                     std::to_string(c.bitLength));
        DataArea area;
        area.write(0, QByteArray::fromHex("AAAAAAAA"));
        ASSERT_TRUE(area.writeField(c.position, c.bit, c.bitLength, c.value));
        EXPECT_EQ(area.read(0, 4), c.bytesAfter);
        // readField gives back the value cut to the bit length, not the value that was passed in.
        const quint64 mask = c.bitLength >= 64 ? ~0ull : (1ull << c.bitLength) - 1;
        EXPECT_EQ(area.readField(c.position, c.bit, c.bitLength), c.value & mask);
    }
    DataArea area;
    // Bits 6..8 would cross into the next byte, 16 bits at 1439 pass the last byte, and bit 8 is
    // not a bit of any byte.
    EXPECT_FALSE(area.writeField(0, 6, 3, 1));     // leaves its byte
    EXPECT_FALSE(area.writeField(1439, 0, 16, 1)); // leaves the area
    EXPECT_FALSE(area.writeField(0, 8, 1, 1));
}

// Off bit 0 a field keeps its ceil(bitLength / 8) bytes: their big-endian number holds it from
// its start bit upwards, and a field whose bits would leave those bytes is refused.
TEST(DataAreaTest, FieldsFromTheirStartBitStayWithinTheirBytes)
{
    // The bytes of each field are read as one big-endian number, and the field takes its bits from
    // the start bit upwards. Bits 4..7 of AA set to 5 give 5A. Bits 4..15 of AAAA set to FFF give
    // FFFA. 23 bits from bit 1 over AAAAAA leave only bit 0 of the third byte, which is 0 in AA,
    // hence FFFFFE.
    const std::vector<FieldCase> cases{
        {0, 4, 4, 0x5, QByteArray::fromHex("5AAAAAAA")},
        {0, 4, 12, 0xFFF, QByteArray::fromHex("FFFAAAAA")}, // bits 4..15 of bytes 0 and 1
        {1, 4, 12, 0x123, QByteArray::fromHex("AA123AAA")},
        {0, 1, 23, 0x7FFFFF, QByteArray::fromHex("FFFFFEAA")}, // bit 0 of byte 2 stays
        {0, 4, 60, 0xFFFFFFFFFFFFFFF, QByteArray::fromHex("FFFFFFFF")},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.position) + "/" + std::to_string(c.bit) + "/" +
                     std::to_string(c.bitLength));
        DataArea area;
        area.write(0, QByteArray::fromHex("AAAAAAAAAAAAAAAA"));
        ASSERT_TRUE(area.writeField(c.position, c.bit, c.bitLength, c.value));
        EXPECT_EQ(area.read(0, 4), c.bytesAfter);
        EXPECT_EQ(area.readField(c.position, c.bit, c.bitLength), c.value);
    }
    const struct {
        int bit;
        qint64 bitLength;
    } leaving[] = {{5, 4}, {6, 4}, {5, 12}, {1, 16}, {1, 64}};
    for (const auto& c : leaving) {
        SCOPED_TRACE(std::to_string(c.bit) + "/" + std::to_string(c.bitLength));
        DataArea area;
        EXPECT_FALSE(area.writeField(0, c.bit, c.bitLength, 1));
        EXPECT_FALSE(area.readField(0, c.bit, c.bitLength));
        // Both calls are refused, and the fresh area is left all zero.
        EXPECT_EQ(area.read(0, 16), QByteArray(16, '\0'));
    }
}

// From the offset the ramp moves by the gradient each step, rounding away from zero: 2.5 from 10
// gives 12.5 at step 1, shown as 13, and 17.5 at step 3, shown as 18. In the cases with gradient
// 0, 0.1 and -0.01, the raw value still moves by one per step, upwards for zero. A single bit
// toggles from 0 whatever its offset and gradient.
TEST(DeviceRampTest, ClimbsByGradientFromOffsetAndBooleansToggle)
{
    struct RampCase {
        float gradient;
        qint32 offset;
        quint32 bitLength;
        std::vector<qint64> values; // steps 0, 1, 2, ...
    };
    const std::vector<RampCase> cases{
        {1.0f, 0, 16, {0, 1, 2, 3}},
        {2.5f, 10, 16, {10, 13, 15, 18}}, // 12.5 rounds away from zero
        {-1.0f, 0, 8, {0, -1, -2}},
        {0.0f, 5, 8, {5, 6, 7}}, // a missing gradient still moves
        // A small scale still moves the raw value, and so every publication, at every step.
        {0.1f, 0, 16, {0, 1, 2, 3}},
        {-0.01f, 4, 16, {4, 3, 2}},
        {7.0f, 3, 1, {0, 1, 0, 1}}, // one bit toggles whatever the scale
    };
    for (const RampCase& c : cases) {
        TIO_Link_Process_Data item;
        item.gradient = c.gradient;
        item.offset = c.offset;
        item.bit_length = c.bitLength;
        for (std::size_t step = 0; step < c.values.size(); ++step)
            EXPECT_EQ(qint64(DeviceRamp::value(item, step)), c.values[step])
                << "gradient " << c.gradient << " step " << step;
    }
    // Written at its place with its bit length, the ramp wraps and spares the neighbours.
    TIO_Link_Process_Data nibble;
    nibble.gradient = 1.0f;
    nibble.offset = 14;
    nibble.bit_length = 4;
    // Offset 14 plus three steps of 1 makes 17. Cut to 4 bits that is 1, and written into bits
    // 4..7 of FF it gives 1F, with bits 0..3 kept.
    DataArea area;
    area.write(0, QByteArray::fromHex("FF"));
    area.writeField(0, 4, 4, DeviceRamp::value(nibble, 3)); // 17 -> 1
    EXPECT_EQ(area.read(0, 1), QByteArray::fromHex("1F"));
}

// One trigger per case, fed its steps in time order; due says whether the publication goes out at
// that step.
TEST(PublicationTriggerTest, OnChangeAndOnTimerDecisions)
{
    struct Step {
        qint64 nowMs;
        QByteArray bytes;
        bool due;
    };
    struct TriggerCase {
        const char* name;
        quint32 options;
        quint32 timer;
        std::vector<Step> steps;
    };
    // Options 1, 4 and 5 are on change, on timer and both, as the case names say. On change fires
    // at the first step and whenever the bytes differ from the previous ones, including a return
    // to a. On timer fires at 0, then at 200 and 400. A late call at 1000 fires once and 1100 does
    // not, so missed periods are not made up. A timer bit with 0 ms, or a period without the bit,
    // never fires, not even at the start.
    const std::vector<TriggerCase> cases{
        {"on change",
         1,
         0,
         {{0, "a", true}, {10, "a", false}, {20, "b", true}, {30, "b", false}, {40, "a", true}}},
        {"on timer",
         4,
         200,
         {{0, "a", true},
          {100, "a", false},
          {199, "b", false},
          {200, "b", true},
          {350, "b", false},
          {400, "b", true},
          {1000, "b", true},
          {1100, "b", false},
          {1200, "b", true}}},
        {"both once",
         5,
         100,
         {{0, "a", true}, {100, "b", true}, {150, "c", true}, {160, "c", false}}},
        {"timer bit with 0 ms", 4, 0, {{0, "a", false}, {1000, "b", false}}},
        {"timer period without the bit", 0, 100, {{0, "a", false}, {100, "b", false}}},
    };
    for (const TriggerCase& c : cases) {
        // The trigger keeps state between calls, so all steps of one case go to the same object.
        PublicationTrigger trigger(c.options, c.timer);
        for (const Step& step : c.steps)
            EXPECT_EQ(trigger.due(step.nowMs, step.bytes), step.due)
                << c.name << " at " << step.nowMs;
    }
}

TEST(SimCommandTest, GoodLines)
{
    // A line and the fields parse must give. For kinds other than Set and Get, only the kind is
    // checked.
    struct GoodCase {
        const char* line;
        SimCommand::Kind kind;
        SimCommand::Area area;
        qint64 position;
        DataType type;
        int length;
        QByteArray value;
    };
    using K = SimCommand::Kind;
    using A = SimCommand::Area;
    // Verb and area are lowercase words, and the type name is matched without regard to case.
    // Spaces inside a String value are kept as given, while the line end, whether \n or \r\n, is
    // cut. A set without a value gives an empty value.
    const std::vector<GoodCase> cases{
        {"set in 10 Int 2 -5\n", K::Set, A::In, 10, DataType::Int, 2, "-5"},
        {"set in 0 String 16 two words  here\r\n", K::Set, A::In, 0, DataType::String, 16,
         "two words  here"},
        {"set in 0 string 4", K::Set, A::In, 0, DataType::String, 4, ""},
        {"get out 3 FLOAT 4", K::Get, A::Out, 3, DataType::Float, 4, ""},
        {"get in 0 Base64 8", K::Get, A::In, 0, DataType::Base64, 8, ""},
        {"pause devices", K::PauseDevices, A::In, 0, DataType::Int, 0, ""},
        {"resume devices\n", K::ResumeDevices, A::In, 0, DataType::Int, 0, ""},
        {"quit", K::Quit, A::In, 0, DataType::Int, 0, ""},
    };
    for (const GoodCase& c : cases) {
        const auto parsed = SimCommand::parse(c.line);
        ASSERT_TRUE(std::holds_alternative<SimCommand>(parsed)) << c.line;
        const SimCommand& command = std::get<SimCommand>(parsed);
        EXPECT_EQ(command.kind, c.kind) << c.line;
        if (c.kind != K::Set && c.kind != K::Get)
            continue;
        EXPECT_EQ(command.area, c.area) << c.line;
        EXPECT_EQ(command.position, c.position) << c.line;
        EXPECT_EQ(command.type, c.type) << c.line;
        EXPECT_EQ(command.length, c.length) << c.line;
        EXPECT_EQ(command.value, c.value) << c.line;
    }
}

TEST(SimCommandTest, BadLinesAreRefused)
{
    // These are refused: empty lines, extra or missing words, an unknown area or type, a length of
    // 0, a negative length or one past the 1440-byte area, a number with trailing letters or too
    // large for its field, double spaces or a tab between fields, an uppercase verb, and bytes
    // that are not UTF-8.
    for (const char* line : {"",
                             "\n",
                             "quit now",
                             "pause",
                             "pause device",
                             "set",
                             "set in",
                             "set in 1 Int",
                             "set on 1 Int 2 5",
                             "set in x Int 2 5",
                             "set in 1 Integer 2 5",
                             "set in 1 Int 0 5",
                             "set in 1 Int -2 5",
                             "set in 1 Int 1441 5",
                             "set in 1 Int 2x 5",
                             "set in 99999999999999999999 Int 2 5",
                             "get out 1 Int 2 extra",
                             "get out 1 Int",
                             "get  out 1 Int 2",
                             "GET out 1 Int 2",
                             "set\tin 1 Int 2 5",
                             "\xFF\xFE"}) {
        EXPECT_TRUE(std::holds_alternative<SimCommand::Malformed>(SimCommand::parse(line)))
            << "\"" << line << "\"";
    }
}

// Each extreme text must fit the size longestText reserves for its type and byte count: the most
// negative 64-bit integer is 20 characters, the negative smallest normal double is 24, and four
// bytes of Base64 take 8.
TEST(AreaValueTest, LongestTextsAreThoseOfTheExtremeValues)
{
    const std::vector<ValueCase> cases{
        {DataType::Int, QByteArray::fromHex("8000000000000000"), "-9223372036854775808"},
        {DataType::Float, QByteArray::fromHex("8010000000000000"), "-2.2250738585072014e-308"},
        {DataType::Float, QByteArray::fromHex("80800000"), "-1.1754944e-38"},
        {DataType::String, "abcd", "abcd"},
        {DataType::Base64, QByteArray::fromHex("FFFFFFFF"), "/////w=="},
    };
    for (const ValueCase& c : cases) {
        const QByteArray text = AreaValue::text(c.type, c.bytes).value();
        EXPECT_EQ(text, QByteArray(c.text));
        EXPECT_LE(text.size(), AreaValue::longestText(c.type, c.bytes.size())) << c.text;
    }
    EXPECT_EQ(AreaValue::longestText(DataType::Int, 8), 20);
    EXPECT_EQ(AreaValue::longestText(DataType::Float, 8), 24);
    EXPECT_EQ(AreaValue::longestText(DataType::Base64, 4), 8);
}

TEST(PayloadLimitTest, TemplateTextLongestValueAndSlack)
{
    // A template, the value type (none when unknown), the value's byte length, and the payload
    // size the limit must allow.
    struct Case {
        QByteArray pattern;
        std::optional<DataType> type;
        qint64 length;
        qint64 longest;
    };
    const qint64 slack = PayloadLimit::Slack;
    // The limit is the template text without the first $VALUE$, plus the longest text of the
    // value, plus Slack. {"v":$VALUE$} leaves 6 characters, and a 2-byte Int still gets 20.
    // Without the keyword the payload is the value alone, so the template text does not count. A
    // second $VALUE$ counts as its 7 characters, leaving 12 beside the 4 for three Base64 bytes. A
    // String is capped at the 1440-byte area, and an unknown type adds nothing for the value.
    const std::vector<Case> cases{
        {"{\"v\":$VALUE$}", DataType::Int, 2, 6 + 20 + slack},
        {"$VALUE$", DataType::Float, 4, 24 + slack},
        {"", DataType::String, 4, 4 + slack},
        {"no keyword", DataType::String, 4, 4 + slack}, // the whole payload is the value
        {"<$VALUE$>", DataType::Base64, 4, 2 + 8 + slack},
        {"$VALUE$ and $VALUE$", DataType::Base64, 3, 12 + 4 + slack}, // the first one is the value
        {"", DataType::String, 100000, 1440 + slack},                 // never more than the area
        {"x$VALUE$", std::nullopt, 2, 1 + slack},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PayloadLimit::longest(c.pattern, c.type, c.length), c.longest)
            << c.pattern.data() << " " << c.length;
}

TEST(ExcerptTest, QuotesAtMostTheFirst200CharactersAndMarksTheCut)
{
    // quote is given the filled default texts, and the expected cut marks below are written in
    // their wording.
    TextTable texts;
    texts.Fill_Default_Texts();
    const QString a199(199, u'a');
    struct Case {
        QByteArray text;
        qint64 wholeLength;
        QString shown;
    };
    // Up to 200 characters are shown whole. Beyond that, the first 200 are followed by an ellipsis
    // and the whole length in bytes. Characters count, not bytes: 300 two-byte characters are 600
    // bytes, and 200 of them are shown.
    const std::vector<Case> cases{
        {"short", 5, u"short"_s},
        {QByteArray(200, 'a'), 200, QString(200, u'a')},
        {QByteArray(201, 'a'), 201, QString(200, u'a') + u"\u2026 (201 bytes)"_s},
        {QByteArray(1 << 20, 'x'), 1 << 20, QString(200, u'x') + u"\u2026 (1048576 bytes)"_s},
        {QString(300, u'\u00FC').toUtf8(), 600, QString(200, u'\u00FC') + u"\u2026 (600 bytes)"_s},
        // A character outside the first plane is not cut in two.
        {a199.toUtf8() + "\xF0\x9F\x98\x80", 203, a199 + u"\u2026 (203 bytes)"_s},
        // Only the start of a longer text is at hand.
        {"abc", 5000, u"abc\u2026 (5000 bytes)"_s},
    };
    // wholeLength, not the size of the text passed in, decides whether a cut is marked.
    for (const Case& c : cases)
        EXPECT_EQ(Excerpt::quote(c.text, c.wholeLength, texts), c.shown) << c.text.left(20).data();
}

TEST(LineReaderTest, LinesAsTheyEndWithOverLongOnesHeldShort)
{
    // A line as it must come out: the bytes kept and the length the whole line had.
    struct Line {
        QByteArray text;
        qint64 length;
    };
    struct Case {
        const char* name;
        std::vector<QByteArray> chunks;
        std::vector<Line> lines;
    };
    // A line of exactly Longest bytes is the longest one kept whole.
    const QByteArray longest(LineReader::Longest, 'x');
    // 2560 chunks of 4096 bytes make one line of 10 << 20 bytes before its newline.
    std::vector<QByteArray> tenMegabytesThenQuit(2560, QByteArray(4096, 'x'));
    tenMegabytesThenQuit.push_back("\nquit\n");
    // A line ends only at \n, so a \r stays in it, and bytes without a newline are held until one
    // arrives. Past Longest the text keeps its first Longest bytes while length counts them all,
    // two more in the one-byte-more case, and the line after it still comes out whole.
    const std::vector<Case> cases{
        {"two in one chunk", {"get out 0 Int 2\nquit\n"}, {{"get out 0 Int 2", 15}, {"quit", 4}}},
        {"one over three chunks", {"get o", "ut 0 Int 2", "\nqu"}, {{"get out 0 Int 2", 15}}},
        {"carriage return kept", {"quit\r\n"}, {{"quit\r", 5}}},
        {"empty line", {"\n"}, {{"", 0}}},
        {"no newline yet", {"quit"}, {}},
        {"the longest line", {longest + "\n"}, {{longest, LineReader::Longest}}},
        {"one byte more",
         {longest, "yz\nquit\n"},
         {{longest, LineReader::Longest + 2}, {"quit", 4}}},
        {"10 MB in pieces", tenMegabytesThenQuit, {{longest, 10 << 20}, {"quit", 4}}},
    };
    for (const Case& c : cases) {
        LineReader reader;
        std::vector<LineReader::Line> lines;
        for (const QByteArray& chunk : c.chunks) {
            // add returns the lines the chunk completes, and none while a line is still open.
            for (LineReader::Line& line : reader.add(chunk))
                lines.push_back(std::move(line));
        }
        ASSERT_EQ(lines.size(), c.lines.size()) << c.name;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].text, c.lines[i].text) << c.name << " " << i;
            EXPECT_EQ(lines[i].length, c.lines[i].length) << c.name << " " << i;
            // tooLong must agree with a length beyond Longest, so a line of exactly Longest bytes
            // is not too long.
            EXPECT_EQ(lines[i].tooLong(), c.lines[i].length > LineReader::Longest) << c.name;
        }
    }
}

} // namespace
