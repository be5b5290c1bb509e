// The converter's data side without a broker: what the publications send, what the
// subscriptions write, and the lines it tells.

#include "SimTestSupport.h"

#include "sim/ConverterSim.h"
#include "sim/LineReader.h"
#include "sim/SimBanks.h"
#include "texts/TextTable.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// SetUp writes a configuration of three publications, three subscriptions and process data into a
// temporary folder, then compiles and decodes it into banks. It builds the simulator over the
// broker and channel banks. Every line the simulator tells is appended to lines, which is where
// the tests read events and command answers.
class ConverterSimTest : public testing::Test {
protected:
    void SetUp() override
    {
        texts.Fill_Default_Texts();
        SimTest::Configuration c;
        c.publish = SimTest::publishRow("p/int", "Int", 2, 0, "v=$VALUE$ $DESC$ $TIME$", true, 0,
                                        "1", true, "level") +
                    SimTest::publishRow("p/timer", "Float", 4, 4, "", false, 100);
        // The template is stored escaped in the configuration text and reads {"v":$VALUE$}.
        // Leaving out $VALUE$, that is 5 bytes before it and 1 after, which makes the 6 bytes of
        // template that limit s/int's payload length.
        c.subscribe = SimTest::subscribeRow("s/int", "Int", 2, 10, "{&quot;v&quot;:$VALUE$}") +
                      SimTest::subscribeRow("s/text", "String", 4, 12, "") +
                      SimTest::subscribeRow("s/long", "String", 300, 100, "");
        c.processDataIn = SimTest::processDataRecord("Level", 16, 0, 0, "2", 100);
        c.processDataOut = SimTest::processDataRecord("Low", 4, 10, 0) +
                           SimTest::processDataRecord("Byte", 8, 11, 0) +
                           SimTest::processDataRecord("Far", 8, 30, 0);
        // A fatal failure here ends SetUp before sim is made, and gtest then skips the test body.
        const SimBanks banks = SimBanks::decode(SimTest::compile(SimTest::write(dir, c)), texts);
        ASSERT_FALSE(banks.refusal);
        sim =
            std::make_unique<ConverterSim>(banks.broker, banks.channels, texts,
                                           [this](const QByteArray& line) { lines.append(line); });
        sim->setOutputItemName(1, 1, QStringLiteral("Out byte"));
    }

    // lines.value gives an empty array for an index past the end. A line that is not JSON, such as
    // a get answer like "2.5", parses to an empty object, so checks on it fail instead of
    // crashing.
    QJsonObject event(qsizetype index) const
    {
        return QJsonDocument::fromJson(lines.value(index)).object();
    }

    TextTable texts;
    QTemporaryDir dir;
    std::unique_ptr<ConverterSim> sim;
    QList<QByteArray> lines;
};

TEST_F(ConverterSimTest, PublicationsSendTheRampsValuesByTheirTriggers)
{
    sim->stepDevices(); // the device's first value: offset 100
    std::vector<ConverterSim::Message> sent = sim->publicationsDue(0, "T0");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].topic, "p/int");
    EXPECT_EQ(sent[0].payload, "v=100 level T0");
    EXPECT_EQ(sent[0].qos, 1);
    EXPECT_TRUE(sent[0].retain);
    // p/timer reads the Float at offset 4 of the input area, which nothing has set yet, so its
    // first payload is "0".
    EXPECT_EQ(sent[1].payload, "0");
    EXPECT_EQ(lines.size(), 2);
    EXPECT_EQ(
        lines[0],
        R"({"event":"publish","payload":"v=100 level T0","qos":1,"retain":true,"topic":"p/int"})");

    EXPECT_TRUE(sim->publicationsDue(50, "T1").empty()); // nothing changed, the timer not due
    // The second step moves the ramp from 100 to 102. At 60 only the change-triggered p/int is
    // due; p/timer, sent at 0, comes again at 100.
    sim->stepDevices();
    sent = sim->publicationsDue(60, "T2");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, "v=102 level T2");
    sent = sim->publicationsDue(100, "T3");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].topic, "p/timer");

    // Paused devices keep their values; a value set by hand is published on change.
    ASSERT_TRUE(sim->command("pause devices"));
    sim->stepDevices();
    EXPECT_TRUE(sim->publicationsDue(150, "T4").empty());
    // This writes -7 as a 2-byte Int at input offset 0, the bytes p/int reads, so the change alone
    // makes it due.
    ASSERT_TRUE(sim->command("set in 0 Int 2 -7"));
    sent = sim->publicationsDue(160, "T5");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].payload, "v=-7 level T5");
    ASSERT_TRUE(sim->command("set in 4 Float 4 2.5"));
    lines.clear();
    // A get answers with the bare value on a line of its own, not with a JSON event.
    ASSERT_TRUE(sim->command("get in 4 Float 4"));
    EXPECT_EQ(lines, QList<QByteArray>{"2.5"});
    // command returns false only for quit. Every other line, even a bad one, returns true, as the
    // bad-command test shows.
    EXPECT_FALSE(sim->command("quit"));
}

TEST_F(ConverterSimTest, SubscriptionsWriteTheOutputAreaAndReportWhatDoesNotFit)
{
    // 4660 is 0x1234. The event lists the output records the write touched: "Out byte", renamed in
    // SetUp, reads 0x34 = 52, and the other reads 2. The record named Far does not appear.
    sim->receive(0, "{\"v\":4660}"); // 0x1234 at 10..11
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(
        lines[0].toStdString(),
        R"({"area":"out","event":"write","items":[{"channel":1,"item":"Process data out 1","value":"2"},{"channel":1,"item":"Out byte","value":"52"}],"length":2,"position":10,"value":"4660"})");
    lines.clear();
    ASSERT_TRUE(sim->command("get out 10 Int 2"));
    EXPECT_EQ(lines, QList<QByteArray>{"4660"});

    struct Refused {
        int subscription;
        QByteArray payload;
        const char* message;
    };
    // The cases are a payload not matching the template, a fraction, 40000 (which fits 2 unsigned
    // bytes but is over 32767, so Int is signed), and 7 characters for a 4-byte String.
    const std::vector<Refused> cases{
        {0, "{\"w\":1}", "The payload does not match the template of topic s/int"},
        {0, "{\"v\":1.5}", "The value \"1.5\" cannot be written as Int of 2 bytes"},
        {0, "{\"v\":40000}", "The value \"40000\" cannot be written as Int of 2 bytes"},
        {1, "toolong", "The value \"toolong\" cannot be written as String of 4 bytes"},
    };
    for (const Refused& c : cases) {
        lines.clear();
        sim->receive(c.subscription, c.payload);
        ASSERT_EQ(lines.size(), 1) << c.payload.data();
        const QJsonObject error = event(0);
        EXPECT_EQ(error.value(QStringLiteral("event")).toString(), QStringLiteral("error"));
        EXPECT_EQ(error.value(QStringLiteral("payload")).toString(), QString::fromUtf8(c.payload));
        EXPECT_EQ(error.value(QStringLiteral("message")).toString().toStdString(), c.message);
    }
    // Nothing refused was written.
    lines.clear();
    ASSERT_TRUE(sim->command("get out 10 Int 2"));
    ASSERT_TRUE(sim->command("get out 12 String 4"));
    // s/text never accepted a value, so reading its 4 bytes at offset 12 gives an empty string.
    EXPECT_EQ(lines, (QList<QByteArray>{"4660", ""}));
}

TEST_F(ConverterSimTest, BadCommandLinesAreToldAndTheSimulatorGoesOn)
{
    // A value that is no number, a read at 1439 that the simulator refuses, and an unknown word
    // each give exactly one error line.
    for (const char* line : {"set in 0 Int 2 x", "get out 1439 Int 2", "hello"}) {
        lines.clear();
        EXPECT_TRUE(sim->command(line)) << line;
        ASSERT_EQ(lines.size(), 1) << line;
        EXPECT_EQ(event(0).value(QStringLiteral("event")).toString(), QStringLiteral("error"))
            << line;
    }
    // Only the first 25 characters are checked, up to and including the space after the colon; the
    // usage text that follows is left free.
    EXPECT_EQ(event(0).value(QStringLiteral("message")).toString().left(25),
              QStringLiteral("Unknown command \"hello\": "));
}

// What an over-long text shows of itself: its first 200 characters and its length.
QString cut(char filler, qsizetype length)
{
    // For example, cut('x', 365) gives 200 x's followed by "… (365 bytes)".
    return QString(200, QChar::fromLatin1(filler)) + u"\u2026 (%1 bytes)"_s.arg(length);
}

TEST_F(ConverterSimTest, APayloadLongerThanItsRowCanTakeIsRefusedUnconvertedAndQuotedShort)
{
    struct Case {
        int subscription;
        QByteArray payload;
        QString message;
        QString shown; // the payload as the error quotes it
    };
    // s/int takes 6 bytes of template, 20 of Int and 64 of slack; s/long 300 of String and 64.
    const QByteArray huge = "{\"v\":" + QByteArray(1 << 20, '1') + "}";
    // The payload is 5 + 83 + 2 = 90 bytes, exactly the 90 that s/int can take; adding one space
    // makes 91.
    const QByteArray longest = "{\"v\":" + QByteArray(83, '0') + "7}";
    // The huge payload is 5 + 1048576 + 1 = 1048582 bytes. It is quoted as its 5-byte head plus
    // 195 ones, 200 characters in all. s/long can take 300 + 64 = 364 bytes, so 365 is refused
    // before conversion. At 364 the payload passes the length check and fails only as a String of
    // 300, yet it is still quoted short.
    const std::vector<Case> cases{
        {0, huge,
         u"The payload of 1048582 bytes is longer than the 90 bytes topic s/int can take"_s,
         u"{\"v\":"_s + QString(195, u'1') + u"\u2026 (1048582 bytes)"_s},
        {0, longest + " ",
         u"The payload of 91 bytes is longer than the 90 bytes topic s/int can take"_s,
         QString::fromUtf8(longest + " ")},
        {2, QByteArray(365, 'x'),
         u"The payload of 365 bytes is longer than the 364 bytes topic s/long can take"_s,
         cut('x', 365)},
        {2, QByteArray(364, 'x'),
         u"The value \""_s + cut('x', 364) + u"\" cannot be written as String of 300 bytes"_s,
         cut('x', 364)},
    };
    for (const Case& c : cases) {
        lines.clear();
        sim->receive(c.subscription, c.payload);
        ASSERT_EQ(lines.size(), 1) << c.payload.size();
        // Even for a 1 MiB payload, the error line stays under 1000 bytes.
        EXPECT_LT(lines[0].size(), 1000);
        EXPECT_EQ(event(0).value(u"event"_s).toString(), u"error"_s);
        EXPECT_EQ(event(0).value(u"message"_s).toString(), c.message);
        EXPECT_EQ(event(0).value(u"payload"_s).toString(), c.shown);
    }
    // At its limit a payload is still converted: leading zeros are a number's text too.
    lines.clear();
    // At exactly 90 bytes, 83 zeros followed by 7 convert to 7.
    sim->receive(0, longest);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(event(0).value(u"value"_s).toString(), u"7"_s);
}

TEST_F(ConverterSimTest, LongCommandLinesAreQuotedShort)
{
    const QByteArray value(400, 'y');
    struct Case {
        QByteArray line;
        QString message;
        QString shown; // the line as the error quotes it
    };
    // "hello" plus 300 x's is 305 bytes, quoted as hello and 195 x's. The set line is 23 bytes of
    // words plus 400 y's, 423 in all, quoted as those 23 plus 177 y's. The value inside the
    // message is shortened on its own with cut.
    const std::vector<Case> cases{
        {"hello" + QByteArray(300, 'x'),
         u"Unknown command \"hello"_s + QString(195, u'x') + u"\u2026 (305 bytes)\": use"_s,
         u"hello"_s + QString(195, u'x') + u"\u2026 (305 bytes)"_s},
        {"set out 100 String 300 " + value,
         u"The value \""_s + cut('y', 400) + u"\" cannot be written as String of 300 bytes"_s,
         u"set out 100 String 300 "_s + QString(177, u'y') + u"\u2026 (423 bytes)"_s},
    };
    for (const Case& c : cases) {
        lines.clear();
        // The trailing newline is not counted: the byte counts quoted are 305 and 423, not 306 and
        // 424.
        EXPECT_TRUE(sim->command(c.line + "\n"));
        ASSERT_EQ(lines.size(), 1);
        EXPECT_TRUE(event(0).value(u"message"_s).toString().startsWith(c.message))
            << lines[0].data();
        EXPECT_EQ(event(0).value(u"command"_s).toString(), c.shown);
    }

    // A line too long to be a command is told with its length, and only its start is kept.
    lines.clear();
    LineReader reader;
    const std::vector<LineReader::Line> read = reader.add(QByteArray(5000, 'z') + "\n");
    ASSERT_EQ(read.size(), 1u);
    sim->commandTooLong(read[0]);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(event(0).value(u"message"_s).toString(),
              u"The command line of 5000 bytes is longer than 4096 bytes and is ignored"_s);
    // The quote still says 5000 bytes, so the line read carries the full length alongside the
    // start that was kept.
    EXPECT_EQ(event(0).value(u"command"_s).toString(), cut('z', 5000));
}

} // namespace
