// The live check's ledger on messages made by the test: decoding by row, the flags and notes,
// the strangers, and the saved result read back.

#include "broker/WatchLedger.h"
#include "broker/WatchDecoding.h"
#include "broker/WatchRecord.h"
#include "common/KtError.h"
#include "sim/TopicTemplate.h"
#include "texts/TextTable.h"

#include "support/TestSupport.h"

#include <QJsonArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Flag = WatchLedger::Flag;

// Builds a publish row as the ledger reads it. A timer of 0 makes it a change row; any other timer
// makes it a timer row with that period in milliseconds.
WatchTopic publish(int row, const QByteArray& topic, AreaValue::DataType type, int length,
                   const QByteArray& pattern, qint64 timerMs, bool retained)
{
    WatchTopic watched;
    watched.row = row;
    watched.topic = topic;
    watched.type = type;
    watched.length = length;
    watched.payloadTemplate = pattern;
    watched.timerMs = timerMs;
    watched.onChange = timerMs == 0;
    watched.retained = retained;
    return watched;
}

// Builds a Will or connection row, which has a fixed payload and is always retained.
WatchTopic fixed(WatchTopic::Kind kind, const QByteArray& topic, const QByteArray& payload)
{
    WatchTopic watched;
    watched.kind = kind;
    watched.topic = topic;
    watched.fixedPayload = payload;
    watched.retained = true;
    return watched;
}

// Rows of every kind: a placed 16-bit item with its scaling and IODD range behind a template
// with a time stamp, a change row, a retained row with the description in its template, a
// 12-bit unsigned item in the high bits of its two bytes, and the Will and connection messages
// on one topic.
WatchPlan plan()
{
    // The rows' order gives their index in Expected::line: 0 level, 1 raw, 2 temperature, 3 flow,
    // 4 Will, 5 connection.
    WatchPlan plan;
    WatchTopic level = publish(1, "plant/level", AreaValue::DataType::Int, 2,
                               R"({"level":$VALUE$,"at":"$TIME$"})", 1000, false);
    // Level reads bits 0 to 15 as signed, and the scaling gives raw x 0.5 + 10, so 300 shows as
    // 160 and -4 as 8. In these cases the range 0 to 1000 is checked on the raw value: -4 is
    // flagged although 8 lies inside it.
    level.item = WatchTopic::Item{1, u"Level"_s, 0, 16, WatchTopic::Item::Number::Signed};
    level.scaling = WatchTopic::Scaling{0.5, 10};
    level.lowest = 0;
    level.highest = 1000;
    plan.topics.push_back(level);
    plan.topics.push_back(publish(2, "plant/raw", AreaValue::DataType::Base64, 2, "", 0, false));
    WatchTopic temperature =
        publish(3, "plant/temperature", AreaValue::DataType::Float, 4, "$DESC$=$VALUE$", 0, true);
    temperature.description = u"temp"_s;
    plan.topics.push_back(temperature);
    WatchTopic flow = publish(4, "plant/flow", AreaValue::DataType::Int, 2, "", 500, false);
    // Flow reads 12 unsigned bits from bit 4, scaled as raw x 2 - 1. So 16 (0x10) gives a raw 1,
    // and 1 x 2 - 1 = 1.
    flow.item = WatchTopic::Item{2, u"Flow"_s, 4, 12, WatchTopic::Item::Number::Unsigned};
    flow.scaling = WatchTopic::Scaling{2, -1};
    plan.topics.push_back(flow);
    plan.topics.push_back(fixed(WatchTopic::Kind::Will, "plant/status", "offline"));
    plan.topics.push_back(fixed(WatchTopic::Kind::Connection, "plant/status", "online"));
    return plan;
}

// One message as the broker would deliver it, at atMs on the ledger's clock.
struct Sent {
    QByteArray topic;
    QByteArray payload;
    qint64 atMs = 0;
    bool retained = false;
};

// What one line must show; lines a case does not list are not checked.
struct Expected {
    int line = 0; // index into the plan's topics
    qint64 count = 0;
    QString lastValue;
    QString scaledValue;
    QList<Flag> flags;
};

struct LedgerCase {
    const char* name;
    std::vector<Sent> messages;
    qint64 nowMs = 0;
    std::vector<Expected> expected;
    bool flagged = false;
};

class WatchLedgerCases : public testing::TestWithParam<LedgerCase> {};

TEST_P(WatchLedgerCases, DecodesCountsAndFlags)
{
    const LedgerCase& c = GetParam();
    const WatchPlan watched = plan();
    WatchLedger ledger(watched);
    // Starting the ledger at 0 makes atMs and nowMs milliseconds since the start.
    ledger.start(0);
    for (const Sent& sent : c.messages)
        ledger.receive(BrokerMessage{sent.topic, sent.payload, sent.retained, sent.atMs});
    // The ledger returns one line per plan topic, in plan order, whatever arrived.
    const std::vector<WatchLedger::Line> lines = ledger.lines(c.nowMs);
    ASSERT_EQ(lines.size(), watched.topics.size());
    for (const Expected& expected : c.expected) {
        const WatchLedger::Line& line = lines[std::size_t(expected.line)];
        SCOPED_TRACE(line.topic->topic.toStdString());
        // Each line points at its topic inside the plan, so the plan must outlive the ledger and
        // its lines.
        EXPECT_EQ(line.topic, &watched.topics[std::size_t(expected.line)]);
        EXPECT_EQ(line.count, expected.count);
        EXPECT_EQ(line.lastValue, expected.lastValue);
        EXPECT_EQ(line.scaledValue, expected.scaledValue);
        EXPECT_EQ(line.flags, expected.flags);
    }
    // flagged is judged at nowMs, since the silence checks depend on the time.
    EXPECT_EQ(ledger.flagged(c.nowMs), c.flagged);
}

const QList<Flag> none;

// Timer rows are judged against twice their period. Level (1000 ms), last seen at 100, is silent
// at 2101, 2001 ms later, but not at 2100. Flow (500 ms) is only not seen yet at 999 and is silent
// by 2100. A value the row cannot hold, such as 40000 in 2 signed bytes or a padded payload, is
// counted but leaves lastValue at the last decodable one and flags DoesNotDecode. Unseen change
// rows and the Will are notes, and "rebooting" lands on the Will line.
INSTANTIATE_TEST_SUITE_P(
    Rows, WatchLedgerCases,
    testing::Values(
        LedgerCase{"ATimeStampedValueScaledAndInRange",
                   {{"plant/level", R"({"level":300,"at":"2026-12-14T07:00:00.123Z"})", 100}},
                   900,
                   {{0, 1, u"300"_s, u"160"_s, none}},
                   false},
        LedgerCase{"ARawValueBelowTheIoddRange",
                   {{"plant/level", R"({"level":-4,"at":"2026-12-14T07:00:00Z"})", 100}},
                   900,
                   {{0, 1, u"-4"_s, u"8"_s, {Flag::OutOfRange}}},
                   true},
        LedgerCase{"AValueTheRowsBytesCannotHold",
                   {{"plant/level", R"({"level":300,"at":"2026-12-14T07:00:00Z"})", 100},
                    {"plant/level", R"({"level":40000,"at":"2026-12-14T07:00:01Z"})", 200}},
                   900,
                   {{0, 2, u"300"_s, u"160"_s, {Flag::DoesNotDecode}}},
                   true},
        LedgerCase{"ATemplateThatDoesNotMatch",
                   {{"plant/level", R"({"lvl":300})", 100}, {"plant/temperature", "21.5", 100}},
                   900,
                   {{0, 1, QString(), QString(), {Flag::DoesNotDecode}},
                    {2, 1, QString(), QString(), {Flag::DoesNotDecode}}},
                   true},
        LedgerCase{"TheValueAsTheSimulatorWritesIt",
                   {{"plant/level", R"({"level":007,"at":"2026-12-14T07:00:00Z"})", 100},
                    {"plant/temperature", "temp=2.50", 100},
                    {"plant/raw", "AP8=", 100}},
                   900,
                   {{0, 1, u"7"_s, u"13.5"_s, none},
                    {2, 1, u"2.5"_s, QString(), none},
                    {1, 1, u"AP8="_s, QString(), none}},
                   false},
        LedgerCase{
            "APayloadLongerThanTheRowCanGive",
            {{"plant/raw", "AP8=", 100},
             {"plant/raw", "AP8=" + QByteArray(100, ' '), 200},
             {"plant/level",
              R"({"level":)" + QByteArray(200, '0') + R"(1,"at":"2026-12-14T07:00:00Z"})", 200}},
            900,
            {{1, 2, u"AP8="_s, QString(), {Flag::DoesNotDecode}},
             {0, 1, QString(), QString(), {Flag::DoesNotDecode}}},
            true},
        LedgerCase{"AnItemInTheHighBitsOfItsBytes",
                   // 0x1234: bits 4..15 are 0x123 = 291; 291 x 2 - 1.
                   {{"plant/flow", "4660", 100}},
                   500,
                   {{3, 1, u"4660"_s, u"581"_s, none}},
                   false},
        LedgerCase{
            "ATimerRowSilentForMoreThanTwiceItsPeriod",
            {{"plant/level", R"({"level":1,"at":"2026-12-14T07:00:00Z"})", 100},
             {"plant/flow", "16", 100}},
            2101,
            {{0, 1, u"1"_s, u"10.5"_s, {Flag::Silent}}, {3, 1, u"16"_s, u"1"_s, {Flag::Silent}}},
            true},
        LedgerCase{"ATimerRowWithinTwiceItsPeriod",
                   {{"plant/level", R"({"level":1,"at":"2026-12-14T07:00:00Z"})", 100}},
                   2100,
                   {{0, 1, u"1"_s, u"10.5"_s, none}},
                   true /* the flow row, never seen in 2.1 s, is silent */},
        LedgerCase{"TimerRowsNotSeenInTheirFirstTwoPeriods",
                   {},
                   999,
                   {{0, 0, QString(), QString(), {Flag::NotSeenYet}},
                    {3, 0, QString(), QString(), {Flag::NotSeenYet}}},
                   false},
        LedgerCase{"AChangeRowNotSeenIsANote",
                   {{"plant/level", R"({"level":1,"at":"2026-12-14T07:00:00Z"})", 100},
                    {"plant/flow", "16", 100}},
                   900,
                   {{1, 0, QString(), QString(), {Flag::NotSeenYet}},
                    {2, 0, QString(), QString(), {Flag::NotSeenYet}}},
                   false},
        LedgerCase{"ARetainedMessageOnARowNotRetained",
                   {{"plant/raw", "AAA=", 100, true}, {"plant/temperature", "temp=1", 100, true}},
                   900,
                   {{1, 1, u"AAA="_s, QString(), {Flag::RetainedDiffers}},
                    {2, 1, u"1"_s, QString(), none}},
                   true},
        LedgerCase{"TheWillAndTheConnectionMessageOnOneTopic",
                   {{"plant/status", "online", 100, true}},
                   900,
                   {{4, 0, QString(), QString(), {Flag::NotSeenYet}},
                    {5, 1, u"online"_s, QString(), none}},
                   false},
        LedgerCase{"AMessageNeitherTheWillNorTheConnectionSends",
                   {{"plant/status", "rebooting", 100}},
                   900,
                   {{4, 1, QString(), QString(), {Flag::DoesNotDecode}},
                    {5, 0, QString(), QString(), {Flag::NotSeenYet}}},
                   true}),
    [](const testing::TestParamInfo<LedgerCase>& info) { return std::string(info.param.name); });

// Only topics under a first level that some row uses count as strangers: elsewhere/level is
// ignored, while plant/pressure is one stranger seen twice. Most_Strangers + 50 further new topics
// make Most_Strangers + 51 distinct strangers; Most_Strangers of them are kept and 51 are only
// counted.
TEST(WatchLedger, StrangersUnderARowsFirstLevelAreFlaggedAndBounded)
{
    const WatchPlan watched = plan();
    WatchLedger ledger(watched);
    ledger.start(0);
    ledger.receive(BrokerMessage{"elsewhere/level", "1", false, 10});
    EXPECT_FALSE(ledger.flagged(100)) << "another first level is none of the check's business";
    // receive also takes a batch of messages.
    ledger.receive({BrokerMessage{"plant/pressure", "1", false, 10},
                    BrokerMessage{"plant/pressure", "2", false, 20}});
    ASSERT_EQ(ledger.strangers().size(), 1u);
    EXPECT_EQ(ledger.strangers()[0].topic, "plant/pressure");
    EXPECT_EQ(ledger.strangers()[0].count, 2);
    EXPECT_TRUE(ledger.flagged(100));
    for (int i = 0; i < WatchLedger::Most_Strangers + 50; ++i)
        ledger.receive(BrokerMessage{"plant/x" + QByteArray::number(i), "1", false, 30});
    EXPECT_EQ(ledger.strangers().size(), std::size_t(WatchLedger::Most_Strangers));
    EXPECT_EQ(ledger.strangersLeftOut(), 51);
}

// Expects one filter per distinct first level, in the order rows first use it. "/leading" has an
// empty first level, which gives "/#".
TEST(WatchLedger, FiltersAreOnePerFirstLevel)
{
    WatchPlan watched = plan();
    watched.topics.push_back(publish(5, "other", AreaValue::DataType::Int, 1, "", 0, false));
    watched.topics.push_back(publish(6, "/leading", AreaValue::DataType::Int, 1, "", 0, false));
    EXPECT_EQ(watched.filters(), (QList<QByteArray>{"plant/#", "other/#", "/#"}));
}

// An empty optional means the payload does not match; an empty array means it matches with an
// empty value.
struct UnfillCase {
    const char* name;
    QByteArray pattern;
    QByteArray payload;
    std::optional<QByteArray> value;
};

class Unfill : public testing::TestWithParam<UnfillCase> {};

// The value must be a whole number: of the ways a payload matches, the one that gives one.
TEST_P(Unfill, GivesTheValueTheTemplateWasFilledWith)
{
    const UnfillCase& c = GetParam();
    // unfill accepts a candidate value only if it converts to a 4-byte Int, so of several ways to
    // split the payload, one that gives a whole number is taken. "tank" is what $DESC$ must equal.
    const auto number = [](QByteArrayView value) {
        return AreaValue::bytes(AreaValue::DataType::Int, 4, value).has_value();
    };
    EXPECT_EQ(TopicTemplate::unfill(c.pattern, c.payload, "tank", number), c.value);
}

INSTANTIATE_TEST_SUITE_P(
    Templates, Unfill,
    testing::Values(UnfillCase{"Empty", "", "42", "42"}, UnfillCase{"EmptyNotANumber", "", "x", {}},
                    UnfillCase{"AroundTheValue", "v=$VALUE$;", "v=-3;", "-3"},
                    UnfillCase{"Description", "$DESC$:$VALUE$", "tank:5", "5"},
                    UnfillCase{"OtherDescription", "$DESC$:$VALUE$", "pump:5", {}},
                    UnfillCase{"TimeAfterTheValue", "$VALUE$@$TIME$", "12@2026-12-14T07:00:00.5Z",
                               "12"},
                    UnfillCase{"TimeRightAfterTheValue", "$VALUE$$TIME$", "122026-12-14", "1"},
                    UnfillCase{"NoTime", "$VALUE$@$TIME$", "12@", {}},
                    UnfillCase{"TheValueTwice", "$VALUE$/$VALUE$", "7/7", "7"},
                    UnfillCase{"TwoValuesThatDiffer", "$VALUE$/$VALUE$", "7/8", {}},
                    UnfillCase{"NoValueKeyword", "alive at $TIME$", "alive at 07:00", ""},
                    UnfillCase{"NoValueKeywordOtherText", "alive", "dead", {}}),
    [](const testing::TestParamInfo<UnfillCase>& info) { return std::string(info.param.name); });

class WatchRecordTest : public testing::Test {
protected:
    // The default texts are what the saved file's remarks are told in, and dir holds the file.
    WatchRecordTest() { texts.Fill_Default_Texts(); }
    TextTable texts;
    QTemporaryDir dir;
};

TEST_F(WatchRecordTest, SavedAndReadBackTheSame)
{
    WatchPlan watched = plan();
    watched.broker.plan.host = "127.0.0.1";
    watched.broker.plan.port = 18830;
    watched.broker.plan.clientId = "plant-check";
    WatchLedger ledger(watched);
    // Times are in milliseconds, and the record below ends 3000 ms after the start.
    ledger.start(1'765'000'000'000);
    // The message is retained on a row that isn't, -4 lies under the range, and it arrives 2500 ms
    // before the end on a 1000 ms timer. That gives three flags, expected in the order Silent,
    // OutOfRange, RetainedDiffers.
    ledger.receive(BrokerMessage{"plant/level", R"({"level":-4,"at":"2026-12-14T07:00:00Z"})", true,
                                 1'765'000'000'500});
    ledger.receive(BrokerMessage{"plant/pressure", "1", false, 1'765'000'000'600});
    const WatchRecord record = ledger.record(1'765'000'003'000);
    const QString path = dir.filePath(u"watch.json"_s);
    record.save(path, texts);
    const WatchRecord back = WatchRecord::read(path, texts);

    // The broker is recorded as host:port.
    EXPECT_EQ(back.broker, u"127.0.0.1:18830"_s);
    EXPECT_EQ(back.clientId, u"plant-check"_s);
    EXPECT_EQ(back.startMs, 1'765'000'000'000);
    EXPECT_EQ(back.endMs, 1'765'000'003'000);
    ASSERT_EQ(back.lines.size(), record.lines.size());
    const WatchRecord::Line& level = back.lines[0];
    EXPECT_EQ(level.topic, u"plant/level"_s);
    EXPECT_EQ(level.lastMs, 1'765'000'000'500);
    EXPECT_EQ(level.lastValue, u"-4"_s);
    EXPECT_EQ(level.scaledValue, u"8"_s);
    EXPECT_EQ(level.lowest, 0.0);
    EXPECT_EQ(level.highest, 1000.0);
    EXPECT_EQ(level.flags, (QList<Flag>{Flag::Silent, Flag::OutOfRange, Flag::RetainedDiffers}));
    EXPECT_EQ(back.lines[4].kind, WatchTopic::Kind::Will);
    EXPECT_EQ(back.lines[4].flags, QList<Flag>{Flag::NotSeenYet});
    ASSERT_EQ(back.strangers.size(), 1u);
    EXPECT_EQ(back.strangers[0].topic, "plant/pressure");
    EXPECT_TRUE(back.flagged());
    // Reading back must lose nothing the JSON holds.
    EXPECT_EQ(back.toJson(texts), record.toJson(texts));
    // The words are the texts' own: the flags are kept as keys, told in the reader's language.
    const QJsonArray topics = record.toJson(texts).value(u"topics").toArray();
    // Flags are saved as keys, while the remark at the same index is the flag's text in the given
    // texts.
    EXPECT_EQ(topics[0].toObject().value(u"flags").toArray()[1].toString(), u"outOfRange"_s);
    EXPECT_EQ(topics[0].toObject().value(u"remarks").toArray()[1].toString(),
              WatchRecord::flagText(level, Flag::OutOfRange, texts));
}

TEST_F(WatchRecordTest, AFileThatIsNoSavedCheckIsRefusedByName)
{
    // Not JSON, a JSON array, another format, a topic line missing its fields, and times that are
    // not times: each must be refused.
    for (const QByteArray& bytes :
         {QByteArray("not json"), QByteArray("[]"), QByteArray(R"({"format":"other"})"),
          QByteArray(R"({"format":"kt40512-watch","start":"2026-12-14T07:00:00Z",)"
                     R"("end":"2026-12-14T07:00:05Z","topics":[{"kind":"publish"}]})"),
          QByteArray(R"({"format":"kt40512-watch","start":"yesterday","end":"today"})")}) {
        const QString path = dir.filePath(u"bad.json"_s);
        TestSupport::writeFile(path, bytes);
        try {
            // Reaching the next line means the file was read, which is a failure; the error caught
            // must name the file.
            WatchRecord::read(path, texts);
            ADD_FAILURE() << "read " << bytes.constData();
        } catch (const KtError& error) {
            EXPECT_TRUE(error.text().contains(u"bad.json"_s)) << error.text().toStdString();
        }
    }
}

} // namespace
