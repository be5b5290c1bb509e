// kt40512-cli watch as a user runs it: against the simulator running the example configuration
// on a mosquitto broker of the test's own on 127.0.0.1, and on what it refuses. The CLI runs
// limited to loopback.

#include "broker/BrokerMessage.h"
#include "broker/WatchTexts.h"
#include "texts/TextTable.h"

#include "iolink/CliTestSupport.h"
#include "support/MosquittoBroker.h"
#include "support/SimProcess.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The loopback limit given as environment to every CLI run in this file.
const QList<std::pair<QString, QString>> Loopback_Only{{u"KT40512_LOOPBACK_ONLY"_s, u"1"_s}};

// A copy of the example configuration that names the test's broker; `edit` changes its topic
// file.
QString exampleCopy(const QTemporaryDir& dir, const QString& name, int port,
                    const std::function<QByteArray(QByteArray)>& edit = {})
{
    // Copies every file under the example folder into dir/name, keeping subfolders. The port is
    // swapped only where ParGen.xml holds exactly the text with 18830; any other text is copied
    // unchanged, and the copy keeps naming that port.
    const QString source = QStringLiteral(KT_EXAMPLES_DIR "/SimDemo");
    const QString folder = dir.filePath(name);
    QDirIterator files(source, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = QDir(source).relativeFilePath(file);
        QByteArray bytes = TestSupport::readFile(file);
        if (relative == u"ParGen.xml")
            bytes.replace("<MQTT_Server_Port>18830<",
                          "<MQTT_Server_Port>" + QByteArray::number(port) + '<');
        // The edit sees only MQTT_Set_Topic.xml, after it is read and before it is written.
        if (relative == u"MQTT_Set_Topic.xml" && edit)
            bytes = edit(bytes);
        // The relative path's subfolder may not exist yet in the copy, so it is made before the
        // write.
        QDir().mkpath(QFileInfo(folder + u'/' + relative).path());
        TestSupport::writeFile(folder + u'/' + relative, bytes);
    }
    return folder;
}

// The payload of the simulator's last publish event on the topic.
QString lastPublished(const QByteArray& simOutput, const QString& topic)
{
    // Every output line is parsed as JSON; a line that isn't JSON gives an empty object and never
    // matches. Later matches overwrite earlier ones, so the last publish wins. The result is empty
    // when the topic never appears.
    QString payload;
    for (const QByteArray& line : simOutput.split('\n')) {
        const QJsonObject event = QJsonDocument::fromJson(line).object();
        if (event.value(u"event").toString() == u"publish" &&
            event.value(u"topic").toString() == topic)
            payload = event.value(u"payload").toString();
    }
    return payload;
}

// Looks up by both topic and kind, because one topic can carry several lines, as demo/status
// carries the Will and the connection message. When nothing matches it returns an empty object, so
// the callers' EXPECTs fail on default values rather than crash.
QJsonObject lineOf(const QJsonObject& result, const QString& topic, const QString& kind)
{
    for (const QJsonValue line : result.value(u"topics").toArray()) {
        if (line[u"topic"].toString() == topic && line[u"kind"].toString() == kind)
            return line.toObject();
    }
    return {};
}

// Returns the flags in the order the JSON lists them; the list is empty when the line has none,
// which is what the tests compare with QStringList().
QStringList flagsOf(const QJsonObject& line)
{
    QStringList flags;
    for (const QJsonValue flag : line.value(u"flags").toArray())
        flags.append(flag.toString());
    return flags;
}

// The texts are filled with the defaults to supply the expected words. dir holds the configuration
// copies and saved results, and app is the CLI's app folder for every run.
class WatchCommandTest : public testing::Test {
protected:
    WatchCommandTest() { texts.Fill_Default_Texts(); }

    // The simulator running `folder`, its devices paused once it is on the broker, so that
    // what it last published stays what it publishes.
    std::unique_ptr<SimTest::Sim> simulate(const QString& folder)
    {
        auto sim = std::make_unique<SimTest::Sim>(QStringList{folder});
        // Waits for the connected event before pausing. It then reads the output once with marker
        // 4242, so the pause has taken effect by the time the simulator is returned.
        EXPECT_TRUE(sim->waitFor("\"event\":\"connected\"")) << sim->err().constData();
        sim->send("pause devices");
        readOut(*sim, 4242);
        return sim;
    }
    // Everything the simulator printed until now: it runs commands in order, so once the answer
    // to this one is read, so is what came before. The devices stand still after a pause.
    static QByteArray readOut(SimTest::Sim& sim, int marker)
    {
        // The marker is written with "set in 100 Int 2" and read back with "get"; both markers
        // used here, 4242 and 4343, fit in a signed 2-byte Int. Each call needs a marker not
        // printed before, so that an earlier answer cannot end the wait.
        sim.send("set in 100 Int 2 " + QByteArray::number(marker));
        sim.send("get in 100 Int 2");
        EXPECT_TRUE(sim.waitFor('\n' + QByteArray::number(marker) + '\n')) << sim.out().constData();
        return sim.out();
    }
    IoLinkTest::CliRun watch(const QString& folder, const QString& saved, int seconds = 3)
    {
        // Asks for the result as JSON on stdout and also saved to `saved`, so a test can compare
        // the two.
        return IoLinkTest::runCli({u"watch"_s, folder, u"--seconds"_s, QString::number(seconds),
                                   u"--json"_s, u"--save"_s, saved},
                                  app.path(), IoLinkTest::Display::Inherited, {}, Loopback_Only);
    }

    TextTable texts;
    QTemporaryDir dir;
    QTemporaryDir app;
};

TEST_F(WatchCommandTest, SeesEveryRowTheSimulatorPublishesWithItsValues)
{
    KT_REQUIRE_MOSQUITTO();
    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    const QString folder = exampleCopy(dir, u"SimDemo"_s, broker.port());
    const std::unique_ptr<SimTest::Sim> sim = simulate(folder);

    const QString saved = dir.filePath(u"watch.json"_s);
    const IoLinkTest::CliRun run = watch(folder, saved);
    // Status 0 means nothing was flagged, matching the flagged field checked below.
    ASSERT_EQ(run.status, 0) << run.out.constData() << run.err.constData();
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    // The saved file must hold the same JSON object as stdout.
    EXPECT_EQ(QJsonDocument::fromJson(TestSupport::readFile(saved)).object(), result);
    EXPECT_EQ(result.value(u"broker").toString(), broker.address());
    EXPECT_EQ(result.value(u"clientId").toString(), u"simdemo-check"_s);
    EXPECT_FALSE(result.value(u"flagged").toBool());

    // Read after the watch: the devices were paused before it, so the simulator's last publish on
    // each topic is the value the watch last saw.
    const QByteArray published = readOut(*sim, 4343);
    const QJsonObject level = lineOf(result, u"demo/level"_s, u"publish"_s);
    // Captures the integer after "level": in the last demo/level payload, sign included.
    const QRegularExpressionMatch sent = QRegularExpression(uR"("level":(-?\d+),)"_s)
                                             .match(lastPublished(published, u"demo/level"_s));
    ASSERT_TRUE(sent.hasMatch()) << published.constData();
    EXPECT_GE(level.value(u"count").toInt(), 1);
    EXPECT_EQ(level.value(u"lastValue").toString(), sent.captured(1));
    // The ramp's raw value climbs from the item's offset of 100, shown with it added again.
    EXPECT_EQ(level.value(u"scaledValue").toString(),
              QString::number(sent.captured(1).toInt() + 100));
    EXPECT_EQ(flagsOf(level), QStringList());

    const QJsonObject raw = lineOf(result, u"demo/raw"_s, u"publish"_s);
    EXPECT_GE(raw.value(u"count").toInt(), 1);
    EXPECT_EQ(raw.value(u"lastValue").toString(), lastPublished(published, u"demo/raw"_s));
    EXPECT_EQ(flagsOf(raw), QStringList());

    const QJsonObject connection = lineOf(result, u"demo/status"_s, u"connection"_s);
    EXPECT_EQ(connection.value(u"lastValue").toString(), u"online"_s);
    EXPECT_EQ(flagsOf(connection), QStringList());
    // The Will line carries notSeen, yet flagged stays false above: a Will not seen is a note, not
    // a fault.
    EXPECT_EQ(flagsOf(lineOf(result, u"demo/status"_s, u"will"_s)), QStringList{u"notSeen"_s})
        << "a Will is sent only when the converter drops: a note";
    EXPECT_TRUE(result.value(u"strangers").toArray().isEmpty());
}

// The watch checks one configuration while the simulator runs another, so the mismatch must show
// as flags and as exit status 1.
TEST_F(WatchCommandTest, FlagsAChangedDataTypeAndASilentTimerTopic)
{
    KT_REQUIRE_MOSQUITTO();
    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    const QString watched = exampleCopy(dir, u"SimDemo"_s, broker.port());
    // The converter runs another configuration: the level as Base64, the timer topic gone.
    const QString running = exampleCopy(dir, u"Changed"_s, broker.port(), [](QByteArray topics) {
        // The match needs the example's row attributes in exactly this order and spacing;
        // otherwise the level row keeps Int and the expectations below fail.
        topics.replace(R"(Topic="demo/level" Retained="Y" QoS="1" DataType="Int")",
                       R"(Topic="demo/level" Retained="Y" QoS="1" DataType="Base64")");
        const qsizetype raw = topics.indexOf(R"(<row Topic="demo/raw")");
        // Removes from the row's start through its closing "/>". The length is the end index, plus
        // 2 for those two characters, minus the start.
        topics.remove(raw, topics.indexOf("/>", raw) + 2 - raw);
        return topics;
    });
    const std::unique_ptr<SimTest::Sim> sim = simulate(running);

    const IoLinkTest::CliRun run = watch(watched, dir.filePath(u"watch.json"_s));
    ASSERT_EQ(run.status, 1) << run.out.constData() << run.err.constData();
    const QJsonObject result = QJsonDocument::fromJson(run.out).object();
    EXPECT_TRUE(result.value(u"flagged").toBool());
    const QJsonObject level = lineOf(result, u"demo/level"_s, u"publish"_s);
    EXPECT_GE(level.value(u"undecodable").toInt(), 1);
    EXPECT_EQ(flagsOf(level), QStringList{u"doesNotDecode"_s});
    const QJsonObject raw = lineOf(result, u"demo/raw"_s, u"publish"_s);
    // Nothing is ever published on demo/raw, so its count is 0 and it is flagged silent.
    EXPECT_EQ(raw.value(u"count").toInt(), 0);
    EXPECT_EQ(flagsOf(raw), QStringList{u"silent"_s});
    // Confirms from the simulator's own output that demo/raw was never published.
    EXPECT_FALSE(readOut(*sim, 4343).contains("\"topic\":\"demo/raw\""));
}

TEST_F(WatchCommandTest, TheTableSaysWhatItSawInTheUsersWords)
{
    KT_REQUIRE_MOSQUITTO();
    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    const QString folder = exampleCopy(dir, u"SimDemo"_s, broker.port());
    // Not the converter: a message on a topic no row names, retained, so the check sees it.
    ASSERT_TRUE(TestSupport::publish(broker, u"demo/extra"_s, "1", true));
    const IoLinkTest::CliRun run =
        IoLinkTest::runCli({u"watch"_s, folder, u"--seconds"_s, u"1"_s}, app.path(),
                           IoLinkTest::Display::Inherited, {}, Loopback_Only);
    EXPECT_EQ(run.status, 1) << run.out.constData() << run.err.constData();
    const QString shown = QString::fromUtf8(run.out);
    // Without --json a table is printed, and each of these headings must appear in the default
    // texts' words.
    for (const int entry : {WatchTexts::Row, WatchTexts::Topic, WatchTexts::Last_Value,
                            WatchTexts::Will, WatchTexts::Connection, WatchTexts::Strangers})
        EXPECT_TRUE(shown.contains(texts.text(entry))) << entry << ' ' << run.out.constData();
    EXPECT_TRUE(shown.contains(u"demo/extra"_s));
    EXPECT_TRUE(shown.contains(texts.text(WatchTexts::Not_Seen)));
    // The client id is reported on stderr, not in the table.
    EXPECT_TRUE(run.err.contains("simdemo-check")) << run.err.constData();
}

// One command line the watch must refuse, with the exit status expected and, optionally, a text
// the error must quote.
struct RefusalCase {
    const char* name;
    QStringList arguments; // after "watch"; FOLDER stands for the example's copy
    int status = 0;
    int entry = -1; // a text the error names, -1 none
};

class WatchCommandRefuses : public WatchCommandTest,
                            public testing::WithParamInterface<RefusalCase> {};

// Nothing listens on the port the copy names: a connection that fails is said, not a table.
TEST_P(WatchCommandRefuses, WithItsExitStatus)
{
    // Every case's copy names a port taken to be free, so a case that gets as far as connecting
    // finds nothing listening.
    const RefusalCase& c = GetParam();
    const QString folder = exampleCopy(dir, u"SimDemo"_s, TestHttpServer::unusedPort());
    QStringList arguments{u"watch"_s};
    for (const QString& argument : c.arguments)
        arguments.append(argument == u"FOLDER" ? folder : argument);
    const IoLinkTest::CliRun run = IoLinkTest::runCli(
        arguments, app.path(), IoLinkTest::Display::Inherited, {}, Loopback_Only);
    EXPECT_EQ(run.status, c.status) << run.err.constData();
    if (c.entry >= 0) {
        // Only the part of the text before its first '%' is compared, since placeholders are
        // filled in the real message. For a text with no '%', indexOf gives -1 and left(-1) keeps
        // the whole text.
        const QString shown = texts.text(c.entry);
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(shown.left(shown.indexOf(u'%'))))
            << run.err.constData();
    }
    // Refusals must print nothing on stdout, only on stderr.
    EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WatchCommandRefuses,
    testing::Values(
        RefusalCase{"NoFolder", {}, 2}, RefusalCase{"NotAFolder", {u"nowhere"_s}, 2, 1817},
        RefusalCase{
            "ZeroSeconds", {u"FOLDER"_s, u"--seconds"_s, u"0"_s}, 2, WatchTexts::Bad_Seconds},
        RefusalCase{
            "SecondsNoNumber", {u"FOLDER"_s, u"--seconds"_s, u"1.5"_s}, 2, WatchTexts::Bad_Seconds},
        RefusalCase{
            "SecondsTwice", {u"FOLDER"_s, u"--seconds"_s, u"1"_s, u"--seconds"_s, u"2"_s}, 2},
        RefusalCase{"UnknownOption", {u"FOLDER"_s, u"--verbose"_s}, 2},
        RefusalCase{"NothingListening",
                    {u"FOLDER"_s, u"--seconds"_s, u"1"_s},
                    1,
                    WatchTexts::Not_Connected}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

// A broker named by name is never looked up under the loopback limit: refused before a packet.
TEST_F(WatchCommandTest, ABrokerNameIsRefusedUnderTheLoopbackLimit)
{
    // The broker is named by a host name instead of a loopback address. The loopback limit refuses
    // it with exit 1 and names it, so the port copied in is never used.
    const QString folder = exampleCopy(dir, u"SimDemo"_s, 18830);
    QByteArray parGen = TestSupport::readFile(folder + u"/ParGen.xml"_s);
    parGen.replace("<MQTT_Server_URL>127.0.0.1<", "<MQTT_Server_URL>broker.plant<");
    TestSupport::writeFile(folder + u"/ParGen.xml"_s, parGen);
    const IoLinkTest::CliRun run =
        IoLinkTest::runCli({u"watch"_s, folder, u"--seconds"_s, u"1"_s}, app.path(),
                           IoLinkTest::Display::Inherited, {}, Loopback_Only);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.contains("broker.plant")) << run.err.constData();
    EXPECT_TRUE(run.out.isEmpty());
}

} // namespace
