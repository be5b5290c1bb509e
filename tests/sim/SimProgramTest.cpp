// kt40512-sim as a user runs it, against a mosquitto broker of the test's own on 127.0.0.1.

#include "SimTestSupport.h"
#include "support/MosquittoBroker.h"
#include "support/SimProcess.h"

#include "support/HostProcess.h"
#include "support/TestHttpServer.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

using SimTest::Sim;

// Each test gets a fresh fixture, so dir is a new temporary folder per test and is removed with
// it. arguments puts the configuration folder first, then --broker with this broker's own address,
// then --unchecked.
class SimProgramTest : public testing::Test {
protected:
    // The process data are laid out freely for the MQTT side, without a device description that
    // defines them, so the IO-Link check would refuse them: it is tested on its own.
    QStringList arguments(const QString& folder, const TestSupport::MosquittoBroker& broker) const
    {
        return {folder, QStringLiteral("--broker"), broker.address(),
                QStringLiteral("--unchecked")};
    }
    // SimTest::write always writes into the subfolder Sim of this folder, so a test that needs
    // several configurations makes its own QTemporaryDir for each.
    QTemporaryDir dir;
};

TEST_F(SimProgramTest, PublishesEveryDataTypeByBothTriggersWithRetainAndQos)
{
    KT_REQUIRE_MOSQUITTO();
    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    SimTest::Configuration c;
    c.publish =
        SimTest::publishRow("t/int", "Int", 2, 0, "{&quot;v&quot;:$VALUE$}", true, 0, "1", true) +
        SimTest::publishRow("t/float", "Float", 4, 4, "", false, 200, "2") +
        SimTest::publishRow("t/string", "String", 8, 8, "$DESC$=$VALUE$@$TIME$", true, 0, "0",
                            false, "name") +
        SimTest::publishRow("t/base64", "Base64", 3, 16, "", false, 200, "1");
    // The 16-bit record at position 0 covers the two bytes of t/int, so the ramp it drives is what
    // t/int publishes on each change.
    c.processDataIn = SimTest::processDataRecord("Level", 16, 0, 0, "3", 7);
    const QString folder = SimTest::write(dir, c);

    // Subscribed before the simulator starts, so no publication is missed. Each message received
    // is logged on one line as topic, retain flag, QoS and payload, which is the form the
    // expectations below match.
    TestSupport::Subscriber live(broker, QStringLiteral("t/#"));
    Sim sim(arguments(folder, broker));
    // The event appears on the simulator's standard output. On failure, its standard error is
    // printed to show why it did not connect.
    ASSERT_TRUE(sim.waitFor("\"event\":\"connected\"")) << sim.err().data();
    // Each set writes the input area as position, data type, length and value, at the places the
    // float, string and Base64 rows read. The Base64 value is expected back on t/base64 unchanged,
    // as text.
    sim.send("set in 4 Float 4 2.5");
    sim.send("set in 8 String 8 hello");
    sim.send("set in 16 Base64 3 AP8Q");
    // The ramp climbs from 7 by 3; retained messages reach a live subscriber without the flag.
    EXPECT_TRUE(live.waitFor("t/int 0 1 {\"v\":7}\n"));
    EXPECT_TRUE(live.waitFor("t/int 0 1 {\"v\":10}\n"));
    // The float row has no template, so the payload is the bare value. It is sent by the 200 ms
    // timer with QoS 2.
    EXPECT_TRUE(live.waitFor("t/float 0 2 2.5\n"));
    EXPECT_TRUE(live.waitFor("t/base64 0 1 AP8Q\n"));
    // $DESC$ became the mnemonic "name" and $VALUE$ the text that was set. The time after the @
    // varies, so only the prefix is matched here.
    EXPECT_TRUE(live.waitFor("t/string 0 0 name=hello@"));
    // The time must be UTC in ISO 8601 form with milliseconds and a trailing Z, and it must end
    // the line.
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral(R"(t/string 0 0 name=hello@\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z\n)"))
            .match(QString::fromUtf8(live.output()))
            .hasMatch())
        << live.output().data();
    // The timer publishes the same value again; on change does not.
    const qsizetype timerSent = live.output().count("t/base64 0 1 AP8Q\n");
    // Waiting for one more copy than has already arrived proves that the timer resends a value
    // that did not change.
    EXPECT_TRUE(live.waitForCount("t/base64 0 1 AP8Q\n", timerSent + 1));
    // The string row publishes on change only, and its value was set once.
    EXPECT_EQ(live.output().count("t/string 0 0 name=hello@"), 1);

    // A late subscriber gets the retained one, and only that.
    TestSupport::Subscriber late(broker, QStringLiteral("t/#"));
    // Its retain flag reads 1 because the broker hands over the stored t/int message rather than a
    // live one.
    EXPECT_TRUE(late.waitFor("t/int 1 1 {\"v\":"));
    // The float row is not retained, so the broker holds no copy of it to hand over.
    EXPECT_FALSE(late.output().contains("t/float 1"));
    // quit ends the simulator in order, and that must give exit status 0.
    sim.send("quit");
    EXPECT_EQ(sim.finish(), 0);
}

TEST_F(SimProgramTest, TheWillIsDeliveredWhenTheSimulatorIsKilled)
{
    KT_REQUIRE_MOSQUITTO();
    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    SimTest::Configuration c;
    // A short keep-alive: where the killed program's socket outlives it (under Wine now and then),
    // the broker still ends the session, and sends the Will, after 1.5 keep-alives of silence.
    c.parGen = {{"MQTT_Client_ID", "sim-will"},
                {"MQTT_Keep_Alive", "5"},
                {"MQTT_WillFlag", "1"},
                {"MQTT_Will_Topic_Name", "t/will"},
                {"MQTT_Will_Message", "gone"},
                {"MQTT_Will_QoS", "1"},
                {"MQTT_PublishTopicConnection", "1"},
                {"MQTT_Connection_Topic_Name", "t/up"},
                {"MQTT_Connection_Message", "here"}};
    // Subscribed first, so both the connection message and the Will are seen.
    TestSupport::Subscriber live(broker, QStringLiteral("t/#"));
    Sim sim(arguments(SimTest::write(dir, c), broker));
    ASSERT_TRUE(sim.waitFor("\"event\":\"connected\"")) << sim.err().data();
    // The connection message goes out once the session stands, with QoS 0 and no retain.
    EXPECT_TRUE(live.waitFor("t/up 0 0 here\n"));
    // The Will must not appear while the session is alive.
    EXPECT_FALSE(live.output().contains("t/will"));
    // Killing the process skips a clean disconnect, which is the case in which a broker sends the
    // Will.
    sim.killNow();
    // With a keep-alive of 5 s, the broker gives up after at most 7.5 s of silence, well inside
    // the 20000 ms waited here. The Will carries QoS 1 as configured.
    EXPECT_TRUE(live.waitFor("t/will 0 1 gone\n", 20000));
}

TEST_F(SimProgramTest, UserNameAndPasswordAgainstAPasswordFile)
{
    KT_REQUIRE_MOSQUITTO();
    const QString passwords = dir.filePath(QStringLiteral("passwords"));
    // mosquitto_passwd runs on the host, so it gets the host's name for the file. -c creates the
    // file, and -b takes user sim and password right from the command line.
    ASSERT_EQ(TestSupport::runHost(QStringLiteral("mosquitto_passwd"),
                                   {QStringLiteral("-b"), QStringLiteral("-c"),
                                    TestSupport::hostFileName(passwords), QStringLiteral("sim"),
                                    QStringLiteral("right")})
                  .status,
              0);
    // This broker accepts only the accounts in that file.
    TestSupport::MosquittoBroker broker(passwords);
    ASSERT_TRUE(broker.isRunning());
    struct Case {
        const char* password;
        int status;
        const char* err;
    };
    // The right password must connect and exit with 0. A wrong one must exit with 1 and carry the
    // broker's refusal in the error text. The empty err of the first case is contained in any
    // text, so that check only bites for the wrong password.
    for (const Case& k :
         {Case{"right", 0, ""}, Case{"wrong", 1,
                                     "refused the connection: Connection Refused: not "
                                     "authorised."}}) {
        // Each case writes its own folder, because SimTest::write always uses the subfolder Sim.
        QTemporaryDir here;
        SimTest::Configuration c;
        c.parGen = {{"MQTT_Client_ID", "sim-user"},
                    {"MQTT_Username", "sim"},
                    {"MQTT_Password", k.password}};
        // --duration 1 lets a connected simulator end by itself, without a quit being sent.
        Sim sim(arguments(SimTest::write(here, c), broker)
                << QStringLiteral("--duration") << QStringLiteral("1"));
        EXPECT_EQ(sim.finish(), k.status) << k.password << sim.err().data();
        // The connected event must appear exactly when the run succeeds.
        EXPECT_EQ(sim.out().contains("\"event\":\"connected\""), k.status == 0) << k.password;
        EXPECT_TRUE(sim.err().contains(k.err)) << sim.err().data();
    }
}

TEST_F(SimProgramTest, ASubscriptionWritesTheOutputAreaAndAMismatchIsReported)
{
    KT_REQUIRE_MOSQUITTO();
    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    SimTest::Configuration c;
    // The + wildcard lets both t/set/a and t/set/b match. Each value goes as a 2-byte Int to
    // position 10 of the output area, with QoS 1.
    c.subscribe = SimTest::subscribeRow("t/set/+", "Int", 2, 10, "{&quot;v&quot;:$VALUE$}", "1");
    // A 16-bit record at position 10 of channel 1 lies over the bytes written, so the write event
    // can report it as an item.
    c.processDataOut = SimTest::processDataRecord("Valve", 16, 10, 0);
    Sim sim(arguments(SimTest::write(dir, c), broker));
    // "connected" comes once the subscriptions stand: one message sent at once must arrive.
    ASSERT_TRUE(sim.waitFor("\"event\":\"connected\"")) << sim.err().data();
    ASSERT_TRUE(TestSupport::publish(broker, QStringLiteral("t/set/a"), "{\"v\":-300}"));
    EXPECT_TRUE(sim.waitFor(R"({"area":"out","event":"write","items":[{"channel":1,"item":)"));
    // The item is an unsigned 16-bit record, so it reads the bytes of -300 as 65536 - 300 = 65236,
    // while the written value itself stays -300.
    EXPECT_TRUE(sim.waitFor(R"("value":"65236"}],"length":2,"position":10,"value":"-300"})"));
    // Reading back as a 2-byte Int shows the signed value that is stored.
    sim.send("get out 10 Int 2");
    EXPECT_TRUE(sim.waitFor("\n-300\n"));
    // v=1 does not fit the template {"v":$VALUE$}.
    ASSERT_TRUE(TestSupport::publish(broker, QStringLiteral("t/set/b"), "v=1"));
    // The error names the subscription's filter, not the topic t/set/b the message came on, and it
    // quotes the payload.
    EXPECT_TRUE(sim.waitFor(
        R"({"event":"error","message":"The payload does not match the template of topic t/set/+","payload":"v=1","topic":"t/set/+"})"));
    sim.send("get out 10 Int 2");
    sim.send("quit");
    EXPECT_EQ(sim.finish(), 0);
    // Two -300 lines prove that the refused payload left the output area unchanged.
    EXPECT_EQ(sim.out().count("\n-300\n"), 2);
}

// A fact about a bound, not a timing: the input below would take several hundred MB unbounded.
constexpr qint64 Memory_Bound_Kb = 200 * 1024;

TEST_F(SimProgramTest, AOneMegabytePayloadIsRefusedByItsLengthInBoundedMemory)
{
    KT_REQUIRE_MOSQUITTO();
    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    SimTest::Configuration c;
    // Without a qos argument this subscription uses QoS 0, and no output record is defined.
    c.subscribe = SimTest::subscribeRow("t/set", "Int", 2, 10, "{&quot;v&quot;:$VALUE$}");
    Sim sim(arguments(SimTest::write(dir, c), broker));
    ASSERT_TRUE(sim.waitFor("\"event\":\"connected\"")) << sim.err().data();
    // The 1 << 20 = 1048576 digits, plus the 5 bytes of {"v": and the closing brace, give the
    // 1048582 bytes reported below.
    ASSERT_TRUE(TestSupport::publish(broker, QStringLiteral("t/set"),
                                     "{\"v\":" + QByteArray(1 << 20, '1') + "}"));
    ASSERT_TRUE(sim.waitFor("is longer than the 90 bytes topic t/set can take"))
        << sim.out().left(1000).data();
    EXPECT_TRUE(sim.out().contains(
        "\"message\":\"The payload of 1048582 bytes is longer than the 90 bytes topic t/set"));
    // The peak resident size must be known and must stay under the bound while the payload is
    // refused.
    const qint64 peakKb = sim.peakResidentKb();
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, Memory_Bound_Kb);
    sim.send("quit");
    EXPECT_EQ(sim.finish(), 0);
    // Fewer than 2000 bytes of output means the refused payload was not echoed in full.
    EXPECT_LT(sim.out().size(), 2000) << "the payload is quoted short";
}

TEST_F(SimProgramTest, AnOverLongInputLineIsRefusedOnceAndTheNextCommandRuns)
{
    KT_REQUIRE_MOSQUITTO();
    TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    // An empty Configuration gives a folder with no topic rows and no process-data records.
    Sim sim(arguments(SimTest::write(dir, {}), broker));
    ASSERT_TRUE(sim.waitFor("\"event\":\"connected\"")) << sim.err().data();
    // A value to read back once the long line has been skipped.
    sim.send("set in 20 Int 2 1234");
    // 10 << 20 = 10485760 bytes of x on one line, then a newline and a get, all sent together. The
    // reader must drop the long line and still run the command that follows it.
    sim.send(QByteArray(10 << 20, 'x') + "\nget in 20 Int 2");
    ASSERT_TRUE(sim.waitFor("\n1234\n")) << sim.out().left(1000).data();
    // The overlong line must raise exactly one error event.
    EXPECT_EQ(sim.out().count("\"event\":\"error\""), 1);
    EXPECT_TRUE(sim.out().contains("\"message\":\"The command line of 10485760 bytes is longer "
                                   "than 4096 bytes and is ignored\""));
    const qint64 peakKb = sim.peakResidentKb();
    EXPECT_GT(peakKb, 0);
    EXPECT_LT(peakKb, Memory_Bound_Kb);
    sim.send("quit");
    EXPECT_EQ(sim.finish(), 0);
    EXPECT_LT(sim.out().size(), 2000) << "the line is quoted short";
}

// The library's reason for a port nobody listens on. Windows tells of a refused connection on a
// non-blocking socket only when the socket is next used, which the library takes for a lost one.
#ifdef Q_OS_WIN
constexpr const char* Refused_Reason = "after 5 tries: The connection was lost.";
#else
constexpr const char* Refused_Reason = "after 5 tries: Connection refused";
#endif

// Needs no mosquitto: every case must fail before a session could start, and the last case points
// at a port nobody listens on.
TEST_F(SimProgramTest, RefusesWhatItCannotRun)
{
    SimTest::Configuration c;
    c.publish = SimTest::publishRow("t/int", "Int", 2, 0, "", true);
    const QString folder = SimTest::write(dir, c);
    // The three banks compiled from the folder, kept unaltered so that each case corrupts its own
    // copies.
    const std::array<QByteArray, 3> banks = SimTest::compile(folder);
    struct Case {
        const char* name;
        int bank; // 0: no change
        int offset;
        QByteArray bytes;
        const char* err;
    };
    // Each offset and its bytes are paired with the verifier message they must provoke. The third
    // case leaves every bank intact, so only the connection fails.
    const std::vector<Case> cases{
        {"flipped byte of bank 1", 1, 0x514, "X",
         "kt40512-sim: The bank file bank1.bin does not verify: checksum"},
        {"bank 3 pointer outside", 3, 117, QByteArray("\x00\x00\x0F\x00", 4),
         "kt40512-sim: The bank file bank3.bin does not verify: publication_table is 0xF0000"},
        {"no broker listening", 0, 0, {}, Refused_Reason},
    };
    for (const Case& k : cases) {
        QTemporaryDir bankDir;
        for (int number = 1; number <= 3; ++number) {
            QByteArray bytes = banks[std::size_t(number - 1)];
            // Bank 0 matches no number from 1 to 3, so that case writes all the banks unchanged.
            if (number == k.bank)
                bytes.replace(k.offset, k.bytes.size(), k.bytes);
            TestSupport::writeFile(bankDir.filePath(QStringLiteral("bank%1.bin").arg(number)),
                                   bytes);
        }
        QElapsedTimer took;
        took.start();
        // --banks makes the simulator load these files. The broker address uses a port from
        // TestHttpServer::unusedPort, so the connection is refused.
        Sim sim({folder, QStringLiteral("--banks"), bankDir.path(), QStringLiteral("--broker"),
                 QStringLiteral("127.0.0.1:%1").arg(TestHttpServer::unusedPort())});
        EXPECT_EQ(sim.finish(), 1) << k.name;
        EXPECT_TRUE(sim.err().contains(k.err)) << k.name << ": " << sim.err().data();
        EXPECT_LT(took.elapsed(), 20000) << k.name; // the retries are bounded
    }
    // Each bad command line must exit with status 2 and print the usage text. The lines are: no
    // arguments, a duration of x, nan, inf or 1e7, --banks without a folder, a second folder, and
    // an unknown option.
    for (const QStringList& bad :
         {QStringList{}, QStringList{folder, QStringLiteral("--duration"), QStringLiteral("x")},
          QStringList{folder, QStringLiteral("--duration"), QStringLiteral("nan")},
          QStringList{folder, QStringLiteral("--duration"), QStringLiteral("inf")},
          QStringList{folder, QStringLiteral("--duration"), QStringLiteral("1e7")},
          QStringList{folder, QStringLiteral("--banks")}, QStringList{folder, folder},
          QStringList{folder, QStringLiteral("--loud")}}) {
        Sim sim(bad);
        EXPECT_EQ(sim.finish(), 2) << bad.join(u' ').toStdString();
        EXPECT_TRUE(sim.err().startsWith("usage: kt40512-sim")) << sim.err().data();
    }
}

} // namespace
