/*
 * Runs Controllo_dati over a publish and a subscribe topic list and checks its pass flag and its
 * single message, text and cell. Each case starts from fresh lists. validRow fills the first
 * publishRows publish rows and the first subscribe row, and then the case's cells overwrite those,
 * so only the case's own edits can fail. The TextTable gets its default texts before any check,
 * because the expected messages are those texts. Every failing case expects exactly one message,
 * so a row or pair of lists with two faults must report only the fault the check reaches first.
 */
#include "mqtt/TopicCheck.h"
#include "mqtt/TopicList.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// A cell of a list: publish or subscribe, 1-based row, column, text.
struct Cell {
    // The list field picks which of the two lists gets the edit. The row field is 1-based and is
    // lowered by one when applied. The cases write column 1 where they mean the topic cell.
    TopicListKind list;
    int row;
    int column;
    QString text;
};

// These short names of the two list kinds keep each case on one line.
constexpr auto Pub = TopicListKind::Publish;
constexpr auto Sub = TopicListKind::Subscribe;

// A valid row: topic, QoS 0, data type Int, dimension 2, position 0.
void validRow(TopicList& list, int row)
{
    // The row is 1-based like the case rows, so one is subtracted to reach the list's 0-based row.
    // The timer and template cells stay empty, and the "valid lists" case shows such a row passes.
    list.setCell(row - 1, TopicColumns::Topic, u"t"_s);
    list.setCell(row - 1, TopicColumns::QoS, u"0"_s);
    list.setCell(row - 1, TopicColumns::DataType, u"Int"_s);
    list.setCell(row - 1, TopicColumns::Dimension, u"2"_s);
    list.setCell(row - 1, TopicColumns::Position, u"0"_s);
}

// An empty message means the check must pass; any other message is the one exact text expected.
// Cases that place a fault in a later row raise publishRows so that the rows above it are valid.
// For example, "missing data type in row 3" sets 3, so rows 1 and 2 pass and the message names row
// 3.
struct CheckCase {
    const char* name;
    std::initializer_list<Cell> cells; // edits over the valid rows
    QString message;                   // empty: passes
    int publishRows = 1;               // valid publish rows before the edits
};

TEST(TopicCheck, RowsInOrderWithExactMessages)
{
    // These are short names for the column indices used by the cases.
    constexpr int DT = TopicColumns::DataType;
    constexpr int DIM = TopicColumns::Dimension;
    constexpr int POS = TopicColumns::Position;
    constexpr int PT = TopicColumns::PublishTemplate;
    constexpr int ST = TopicColumns::SubscribeTemplate;
    constexpr int TIMER = TopicColumns::PublishOnTimer;
    constexpr int TIME = TopicColumns::PublishTime;
    constexpr int QOS = TopicColumns::QoS;
    // The cases fix the order of the checks. The topic is judged before the data type, the timer
    // time before the QoS, and the whole publish list before the subscribe list, so only the
    // earlier fault is reported. Limits are tested from both sides: position 1439 passes and 1440
    // fails, a timer of 999999999 ms passes and 1000000000 fails, and a String of 65535 passes and
    // 65536 fails, while a subscribe Base64 of 65537 passes. Data type names pass in any letter
    // case and with blanks around them, but a QoS of " 1" fails.
    const CheckCase cases[] = {
        {"valid lists", {}, {}},
        {"empty lists", {{Pub, 1, 1, u""_s}, {Sub, 1, 1, u" "_s}}, {}},
        {"missing data type in row 3",
         {{Pub, 3, DT, u""_s}},
         u"Error row 3!! [MQTT Publish] Data Type must be selected"_s,
         3},
        {"blank data type",
         {{Pub, 1, DT, u"  "_s}},
         u"Error row 1!! [MQTT Publish] Data Type must be selected"_s},
        {"Int 3",
         {{Pub, 1, DIM, u"3"_s}},
         u"Error row 1!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8"_s},
        {"Int 8", {{Pub, 1, DIM, u"8"_s}}, {}},
        {"Float 2",
         {{Pub, 1, DT, u"Float"_s}, {Pub, 1, DIM, u"2"_s}},
         u"Error row 1!! [MQTT Publish] Dimension must be equal to 4 or 8"_s},
        {"float in lower case", {{Pub, 1, DT, u" float "_s}, {Pub, 1, DIM, u"4"_s}}, {}},
        {"String 0",
         {{Pub, 1, DT, u"String"_s}, {Pub, 1, DIM, u"0"_s}},
         u"Error row 1!! [MQTT Publish] Dimension must be major of 0"_s},
        {"String empty",
         {{Pub, 1, DT, u"String"_s}, {Pub, 1, DIM, u""_s}},
         u"Error row 1!! [MQTT Publish] Dimension must be major of 0"_s},
        {"Base64 100", {{Pub, 1, DT, u"Base64"_s}, {Pub, 1, DIM, u"100"_s}}, {}},
        {"position 1439 with dimension 8", {{Pub, 1, POS, u"1439"_s}, {Pub, 1, DIM, u"8"_s}}, {}},
        {"position 1440 in row 12",
         {{Pub, 12, POS, u"1440"_s}},
         u"Error row 12!! [MQTT Publish] Position must be beetween 0 and 1439"_s,
         12},
        {"position -1",
         {{Pub, 1, POS, u"-1"_s}},
         u"Error row 1!! [MQTT Publish] Position must be beetween 0 and 1439"_s},
        {"single $",
         {{Pub, 1, PT, u"a $VALUE"_s}},
         u"Error row 1!! [MQTT Publish] Template not Correct, Check the Keywords"_s},
        {"three $",
         {{Pub, 1, PT, u"$A$ $"_s}},
         u"Error row 1!! [MQTT Publish] Template not Correct, Check the Keywords"_s},
        {"embedded keyword", {{Pub, 1, PT, u"{\"v\": $VALUE$}"_s}}, {}},
        {"unknown word between $", {{Pub, 1, PT, u"$NOPE$"_s}}, {}},
        {"timer without time",
         {{Pub, 1, TIMER, u"Y"_s}},
         u"Error row 1!! [MQTT Publish] Time(ms) must be between 1 and 1000000000"_s},
        {"timer y lower case",
         {{Pub, 1, TIMER, u" y"_s}, {Pub, 1, TIME, u"0"_s}},
         u"Error row 1!! [MQTT Publish] Time(ms) must be between 1 and 1000000000"_s},
        {"timer 999999999", {{Pub, 1, TIMER, u"Y"_s}, {Pub, 1, TIME, u"999999999"_s}}, {}},
        {"timer 1000000000",
         {{Pub, 1, TIMER, u"Y"_s}, {Pub, 1, TIME, u"1000000000"_s}},
         u"Error row 1!! [MQTT Publish] Time(ms) must be between 1 and 1000000000"_s},
        {"timer off ignores the time", {{Pub, 1, TIMER, u"N"_s}, {Pub, 1, TIME, u"abc"_s}}, {}},
        {"fault after the first blank topic", {{Pub, 2, 1, u""_s}, {Pub, 3, DIM, u"3"_s}}, {}, 3},
        {"publish before subscribe",
         {{Pub, 1, DIM, u"3"_s}, {Sub, 1, DT, u""_s}},
         u"Error row 1!! [MQTT Publish] Dimension must be equal to 1 or 2 or 4 or 8"_s},
        {"subscribe data type",
         {{Sub, 1, DT, u""_s}},
         u"Error row 1!! [MQTT Subscribe] Data Type must be selected"_s},
        {"subscribe Float 2",
         {{Sub, 1, DT, u"FLOAT"_s}, {Sub, 1, DIM, u"2"_s}},
         u"Error row 1!! [MQTT Subscribe] Dimension must be equal to 4 or 8"_s},
        {"subscribe position",
         {{Sub, 1, POS, u"2000"_s}},
         u"Error row 1!! [MQTT Subscribe] Position must be beetween 0 and 1439"_s},
        {"subscribe template",
         {{Sub, 1, ST, u"$"_s}},
         u"Error row 1!! [MQTT Subscribe] Template not Correct, Check the Keywords"_s},
        {"subscribe has no timer", {{Sub, 1, TIMER, u"Y"_s}}, {}},
        {"QoS never chosen",
         {{Pub, 1, QOS, u""_s}},
         u"Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2"_s},
        {"QoS 3", {{Pub, 1, QOS, u"3"_s}}, u"Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2"_s},
        {"QoS with a blank",
         {{Pub, 1, QOS, u" 1"_s}},
         u"Error row 1!! [MQTT Publish] QoS must be 0, 1 or 2"_s},
        {"QoS 1 and 2", {{Pub, 1, QOS, u"1"_s}, {Sub, 1, QOS, u"2"_s}}, {}},
        {"QoS after the other checks of the row",
         {{Pub, 1, QOS, u""_s}, {Pub, 1, TIMER, u"Y"_s}},
         u"Error row 1!! [MQTT Publish] Time(ms) must be between 1 and 1000000000"_s},
        {"unknown data type",
         {{Pub, 1, DT, u"Double"_s}},
         u"Error row 1!! [MQTT Publish] Data Type must be Int, Float, String or Base64"_s},
        {"subscribe unknown data type",
         {{Sub, 1, DT, u"Integer"_s}},
         u"Error row 1!! [MQTT Subscribe] Data Type must be Int, Float, String or Base64"_s},
        {"String 65535", {{Pub, 1, DT, u"String"_s}, {Pub, 1, DIM, u"65535"_s}}, {}},
        {"String 65536, past the two-byte length",
         {{Pub, 1, DT, u"String"_s}, {Pub, 1, DIM, u"65536"_s}},
         u"Error row 1!! [MQTT Publish] Dimension must be between 1 and 65535"_s},
        {"subscribe Base64 65537, a four-byte length",
         {{Sub, 1, DT, u"Base64"_s}, {Sub, 1, DIM, u"65537"_s}},
         {}},
        {"wildcard in a publish topic",
         {{Pub, 1, 1, u"demo/+/x"_s}},
         u"Error row 1!! [MQTT Publish] Topic must not contain the wildcards + and # and must "
         "not start with $"_s},
        {"topic fault before the data type",
         {{Sub, 1, 1, u"demo/#/x"_s}, {Sub, 1, DT, u""_s}},
         u"Error row 1!! [MQTT Subscribe] Topic: # may only be the last level, and + and # "
         "must each fill a whole level"_s},
        {"subscribe QoS in row 2",
         {{Sub, 2, 1, u"s"_s},
          {Sub, 2, DT, u"Int"_s},
          {Sub, 2, DIM, u"1"_s},
          {Sub, 2, POS, u"0"_s},
          {Sub, 2, QOS, u"x"_s}},
         u"Error row 2!! [MQTT Subscribe] QoS must be 0, 1 or 2"_s},
    };
    // The expected texts are the defaults, so the table is filled once before the first check.
    TextTable texts;
    texts.Fill_Default_Texts();
    // A topic that is empty or holds only blanks ends its list. So "empty lists" passes with
    // nothing to check, and in "fault after the first blank topic" the bad dimension of row 3 lies
    // past the end of the list and is never judged.
    for (const CheckCase& c : cases) {
        TopicList publish(Pub);
        TopicList subscribe(Sub);
        for (int row = 1; row <= c.publishRows; ++row)
            validRow(publish, row);
        // Only one subscribe row is made valid. "subscribe QoS in row 2" builds its second row
        // from five cells of its own.
        validRow(subscribe, 1);
        for (const Cell& cell : c.cells)
            (cell.list == Pub ? publish : subscribe).setCell(cell.row - 1, cell.column, cell.text);
        const CheckResult result = Controllo_dati(publish, subscribe, 1440, 1440, texts);
        // The pass flag must agree with whether a message is expected. Streaming the name labels
        // the failing case.
        EXPECT_EQ(result.passed, c.message.isEmpty()) << c.name;
        if (!c.message.isEmpty()) {
            // On a wrong count, ASSERT returns from the whole test, which skips the remaining
            // cases, before messages[0] could be read from an empty list.
            ASSERT_EQ(result.messages.size(), 1) << c.name;
            EXPECT_EQ(result.messages[0].text, c.message) << c.name;
        }
    }
}

TEST(TopicCheck, MessageNamesTheCellOfTheFault)
{
    TextTable texts;
    texts.Fill_Default_Texts();
    TopicList publish(Pub);
    TopicList subscribe(Sub);
    validRow(publish, 1);
    validRow(subscribe, 1);
    validRow(subscribe, 2);
    // Row index 1 is the second subscribe row. Its position 1440 is the only fault in the three
    // valid rows.
    subscribe.setCell(1, TopicColumns::Position, u"1440"_s);
    const CheckResult result = Controllo_dati(publish, subscribe, 1440, 1440, texts);
    ASSERT_EQ(result.messages.size(), 1);
    // Where holds the column, the list kind as an int, and the row counted from 0. Here that is 1
    // for the second row, unlike the 1-based row numbers in the message texts.
    EXPECT_EQ(result.messages[0].where,
              (Message::Where{TopicColumns::Position, int(TopicListKind::Subscribe), 1}));
}

} // namespace

namespace {

// MQTT's rules on the topics a client publishes to and on the filters it subscribes to; a row
// breaking them is refused at its topic cell.
TEST(TopicCheck, TopicsAndFiltersFollowMqttsRules)
{
    // publishable and subscribable are the expected pass flags when the topic stands in the
    // publish list and in the subscribe list.
    struct Case {
        QString topic;
        bool publishable;
        bool subscribable;
    };
    // A filter may hold + and #, each filling a whole level, with # only as the last level. A
    // publish topic may hold neither and must not start with $, though $ later in the topic passes
    // and so do empty levels. The last two cases expect the same flags as "$SYS/broker" and
    // "demo/#".
    const Case cases[] = {
        {u"demo/a"_s, true, true},
        {u"demo//a/"_s, true, true}, // empty levels
        {u"/"_s, true, true},
        {u"demo/+"_s, false, true},
        {u"+/+/x"_s, false, true},
        {u"#"_s, false, true},
        {u"demo/#"_s, false, true},
        {u"demo/#/x"_s, false, false},
        {u"demo/a+"_s, false, false},
        {u"demo/+a/x"_s, false, false},
        {u"demo/a#"_s, false, false},
        {u"##"_s, false, false},
        {u"$SYS/broker"_s, false, true},
        {u"demo/$x"_s, true, true},
        {u"\r\n$SYS"_s, false, true}, // the compiler removes the line breaks
        {u"demo/\n#"_s, false, true},
    };
    TextTable texts;
    texts.Fill_Default_Texts();
    for (const Case& c : cases) {
        // The same assertions run for every topic and kind, so the trace names the topic of a
        // failure.
        SCOPED_TRACE(c.topic.toStdString());
        // Each topic is tried in each list in turn. The other list keeps its valid row, so only
        // the edited topic can fail.
        for (const TopicListKind kind : {Pub, Sub}) {
            TopicList publish(Pub);
            TopicList subscribe(Sub);
            validRow(publish, 1);
            validRow(subscribe, 1);
            (kind == Pub ? publish : subscribe).setCell(0, TopicColumns::Topic, c.topic);
            const CheckResult result = Controllo_dati(publish, subscribe, 1440, 1440, texts);
            // The expected flag depends on which list got the topic.
            EXPECT_EQ(result.passed, kind == Pub ? c.publishable : c.subscribable);
            if (!result.passed) {
                ASSERT_EQ(result.messages.size(), 1);
                // A refused topic is reported at the Topic column of the first row (row 0) of the
                // list it was put in.
                EXPECT_EQ(result.messages[0].where,
                          (Message::Where{TopicColumns::Topic, int(kind), 0}));
            }
        }
    }
}

} // namespace
