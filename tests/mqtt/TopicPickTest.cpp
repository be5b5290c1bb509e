/*
 * Tests TopicPick, which turns data items placed by the IO-Link configuration into topic rows.
 * fieldsOf maps an item's type, byte position, first bit and bit length to the position, byte
 * count and data type of a row. topicName fills a pattern's placeholders with the configuration
 * name, channel and item name, turning each blank, slash, wildcard and control character in those
 * values into '_'. fill writes one row per item from a start row, keeping cells a row already
 * chose and counting the items that find no row. rowsInUse lists the rows in a range that hold
 * text of their own.
 */
#include "mqtt/TopicPick.h"
#include "mqtt/TopicList.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FieldsCase {
    const char* name;
    QString type;
    qint64 position;
    int bit;
    qint64 bitLength;
    TopicPick::Fields expected;
};

class ItemFields : public testing::TestWithParam<FieldsCase> {};

// Fields are compared as a whole, so position, byte count and data type must all match.
TEST_P(ItemFields, AreTheWholeBytesCoveringItAsTheirDataType)
{
    const FieldsCase& c = GetParam();
    EXPECT_EQ(TopicPick::fieldsOf(c.type, c.position, c.bit, c.bitLength), c.expected);
}

// One, two, four or eight bytes of an integer type give Int, and any other count gives Base64: 24
// bits make 3 bytes, so Base64, and 12 bits make 2 bytes, so Int. A 32-bit float gives Float and a
// string gives String, but an octet string gives Base64 even at 2 bytes. The position stays the
// given byte whatever the first bit.
INSTANTIATE_TEST_SUITE_P(
    TopicPick, ItemFields,
    testing::Values(FieldsCase{"Byte", u"UIntegerT"_s, 10, 0, 8, {10, 1, u"Int"_s}},
                    FieldsCase{"Word", u"IntegerT"_s, 3, 0, 16, {3, 2, u"Int"_s}},
                    FieldsCase{"DoubleWord", u"UIntegerT"_s, 3, 0, 32, {3, 4, u"Int"_s}},
                    FieldsCase{"EightBytes", u"IntegerT"_s, 0, 0, 64, {0, 8, u"Int"_s}},
                    FieldsCase{"TimeSpan", u"TimeSpanT"_s, 5, 0, 64, {5, 8, u"Int"_s}},
                    FieldsCase{"ThreeByteInteger", u"UIntegerT"_s, 7, 0, 24, {7, 3, u"Base64"_s}},
                    FieldsCase{"FiveByteInteger", u"IntegerT"_s, 7, 0, 40, {7, 5, u"Base64"_s}},
                    FieldsCase{"SixByteInteger", u"UIntegerT"_s, 7, 0, 48, {7, 6, u"Base64"_s}},
                    FieldsCase{"SevenByteInteger", u"UIntegerT"_s, 7, 0, 56, {7, 7, u"Base64"_s}},
                    FieldsCase{"NineByteInteger", u"UIntegerT"_s, 7, 0, 72, {7, 9, u"Base64"_s}},
                    FieldsCase{"Float", u"Float32T"_s, 12, 0, 32, {12, 4, u"Float"_s}},
                    // Off its first bit an item keeps its ceil(BitLength / 8) bytes, though the
                    // IO-Link check refuses bits that leave them.
                    FieldsCase{"FloatOffItsByte", u"Float32T"_s, 12, 2, 32, {12, 4, u"Float"_s}},
                    FieldsCase{"String", u"StringT"_s, 20, 0, 64, {20, 8, u"String"_s}},
                    FieldsCase{"OctetString", u"OctetStringT"_s, 20, 0, 16, {20, 2, u"Base64"_s}},
                    // Bits share their byte with other items: the converter publishes the byte.
                    FieldsCase{"BooleanInItsByte", u"BooleanT"_s, 9, 5, 1, {9, 1, u"Int"_s}},
                    FieldsCase{"FewBits", u"UIntegerT"_s, 9, 2, 4, {9, 1, u"Int"_s}},
                    FieldsCase{"FewBitsHighInTheirByte", u"UIntegerT"_s, 9, 4, 4, {9, 1, u"Int"_s}},
                    FieldsCase{"FewBitsPastTheirByte", u"UIntegerT"_s, 9, 6, 4, {9, 1, u"Int"_s}},
                    FieldsCase{"TwelveBits", u"UIntegerT"_s, 4, 0, 12, {4, 2, u"Int"_s}},
                    FieldsCase{"TwelveBitsFromBitFour", u"UIntegerT"_s, 4, 4, 12, {4, 2, u"Int"_s}},
                    FieldsCase{"WordOffItsByte", u"UIntegerT"_s, 20, 3, 16, {20, 2, u"Int"_s}}),
    [](const testing::TestParamInfo<FieldsCase>& info) { return std::string(info.param.name); });

struct PatternCase {
    const char* name;
    QString pattern;
    QString configuration;
    int channel;
    QString itemName;
    QString expected;
};

class TopicPattern : public testing::TestWithParam<PatternCase> {};

TEST_P(TopicPattern, FillsThePlaceholdersWithSafeValues)
{
    const PatternCase& c = GetParam();
    // The pattern, configuration name, channel and item name go in, and the finished topic comes
    // back.
    EXPECT_EQ(TopicPick::topicName(c.pattern, c.configuration, c.channel, c.itemName), c.expected);
}

// Only the substituted values are changed: "Flow / min" turns into "Flow___min", one '_' for each
// blank and the slash. The pattern keeps its own blanks and slashes, but its wildcards also become
// '_', as "plant/+/#/<channel>" gives "plant/_/_/2". An unknown placeholder stays as written.
INSTANTIATE_TEST_SUITE_P(
    TopicPick, TopicPattern,
    testing::Values(PatternCase{"Default", TopicPick::DefaultPattern, u"Line7"_s, 3, u"Level"_s,
                                u"Line7/ch3/Level"_s},
                    PatternCase{"BlanksAndSlashesInValues", TopicPick::DefaultPattern, u"Line 4"_s,
                                12, u"Flow / min"_s, u"Line_4/ch12/Flow___min"_s},
                    PatternCase{"WildcardsInValues", TopicPick::DefaultPattern, u"A+B"_s, 1,
                                u"#1 +x"_s, u"A_B/ch1/_1__x"_s},
                    PatternCase{"ControlCharactersInValues", TopicPick::DefaultPattern, u"c"_s, 1,
                                u"a\tb\nc"_s + QChar(0) + u"d\u0085e"_s, u"c/ch1/a_b_c_d_e"_s},
                    PatternCase{"WildcardsInThePattern", u"plant/+/#/<channel>"_s, u"c"_s, 2,
                                u"x"_s, u"plant/_/_/2"_s},
                    PatternCase{"PatternKeepsItsBlanksAndLevels", u"my plant/<item name>/raw"_s,
                                u"c"_s, 2, u"Temp"_s, u"my plant/Temp/raw"_s},
                    PatternCase{"UnknownPlaceholderStays", u"<site>/<item name>"_s, u"c"_s, 2,
                                u"T"_s, u"<site>/T"_s}),
    [](const testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

// The channel is always 2, so every topic built from the default pattern names ch2.
PlacedData::Item item(const QString& name, const QString& type, qint64 position, qint64 bits)
{
    PlacedData::Item placed;
    placed.channel = 2;
    placed.name = name;
    placed.type = type;
    placed.position = position;
    placed.bitLength = bits;
    return placed;
}

TEST(TopicPick, FillsOneRowPerItemKeepingWhatTheRowAlreadyChose)
{
    namespace Col = TopicColumns;
    TopicList list(TopicListKind::Publish);
    // The test edits the row texts directly and then hands them to fill.
    TextRows& rows = list.rows();
    // Row 5 already has a user topic, QoS 2 and a timer, so fill must keep them.
    rows[5][Col::Topic] = u"kept/topic"_s;
    rows[5][Col::QoS] = u"2"_s;
    rows[5][Col::PublishOnTimer] = u"Y"_s;
    // Filling starts at row 4 with two items, so the rows touched are 4 and 5.
    const TopicPick::Filled filled = TopicPick::fill(
        rows, TopicListKind::Publish, 4,
        {item(u"Level"_s, u"UIntegerT"_s, 6, 16), item(u"Temp"_s, u"Float32T"_s, 8, 32)},
        TopicPick::DefaultPattern, u"Tank"_s);
    // Two rows are filled and none is left out.
    EXPECT_EQ(filled.rows, 2);
    EXPECT_EQ(filled.leftOut, 0);
    // N, Topic, Retained, QoS, Data Type, Dimension, Position, 2 hidden, Template, OnChange,
    // OnCMD, OnTimer, Time, 3 hidden, Mnemonic.
    EXPECT_EQ(rows[4].join(u'|').toStdString(), "5|Tank/ch2/Level||0|Int|2|6||||Y|||||||Level");
    // The topic and QoS chosen before survive, while the data type is set from the item (Float).
    EXPECT_EQ(rows[5][Col::Topic], u"kept/topic"_s);
    EXPECT_EQ(rows[5][Col::QoS], u"2"_s);
    // Column 10 is OnChange. Row 4 got "Y" there because it had no trigger, while row 5's timer
    // already is one.
    EXPECT_EQ(rows[5][10], QString()) << "a timer is a trigger already";
    EXPECT_EQ(rows[5][Col::DataType], u"Float"_s);
    // Column 17, the publish Mnemonic, gets the item name.
    EXPECT_EQ(rows[5][17], u"Temp"_s);
    // Rows past the items stay untouched.
    EXPECT_EQ(rows[6][Col::Topic], QString());
}

TEST(TopicPick, SubscribeRowsGetNoTriggerAndTheirOwnMnemonicColumn)
{
    TopicList list(TopicListKind::Subscribe);
    // This pattern holds only the item name, so the topic is just "Out". An 8-bit item gives
    // dimension 1 at position 1, and no trigger is set.
    TopicPick::fill(list.rows(), TopicListKind::Subscribe, 0,
                    {item(u"Out"_s, u"UIntegerT"_s, 1, 8)}, u"<item name>"_s, u"c"_s);
    // N, Topic, Retained, QoS, Data Type, Dimension, Position, 4 hidden, Template, 2 hidden,
    // Mnemonic.
    EXPECT_EQ(list.rows()[0].join(u'|').toStdString(), "1|Out||0|Int|1|1||||||||Out");
}

TEST(TopicPick, ItemsPastTheLastRowAreLeftOut)
{
    TopicList list(TopicListKind::Publish);
    // Three one-bit items are given but only two rows remain from RowCount - 2.
    const std::vector<PlacedData::Item> items(3, item(u"x"_s, u"BooleanT"_s, 0, 1));
    const TopicPick::Filled filled =
        TopicPick::fill(list.rows(), TopicListKind::Publish, TopicList::RowCount - 2, items,
                        TopicPick::DefaultPattern, u"c"_s);
    // The third item finds no row and is counted in leftOut. The list does not grow.
    EXPECT_EQ(filled.rows, 2);
    EXPECT_EQ(filled.leftOut, 1);
    EXPECT_EQ(list.rows().size(), TopicList::RowCount);
    // The last row holds the second item under the default pattern.
    EXPECT_EQ(list.cell(TopicList::RowCount - 1, TopicColumns::Topic), u"c/ch2/x"_s);
}

TEST(TopicPick, RowsInUseHoldTextOutsideTheirCheckBoxes)
{
    TopicList list(TopicListKind::Publish);
    list.setCell(1, 2, u"Y"_s);                   // Retained, a check box
    list.setCell(2, TopicColumns::QoS, u"1"_s);   // a list cell
    list.setCell(3, 17, u"note"_s);               // Mnemonic
    list.setCell(4, TopicColumns::Topic, u" "_s); // blank
    list.setCell(6, TopicColumns::Topic, u"t"_s); // past the rows asked about
    // Rows 1 to 5 are asked about. Row 1's "Y" sits only in a check box and does not count, and
    // row 4's blank topic does not count either. Rows 2 and 3 do, while row 6 lies past the range.
    EXPECT_EQ(TopicPick::rowsInUse(list.rows(), TopicListKind::Publish, 1, 5), (QList<int>{2, 3}));
}

} // namespace
