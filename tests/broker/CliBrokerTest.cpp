// kt40512-cli broker-test as a user runs it, limited to loopback by its environment.

#include "BrokerAddresses.h"
#include "BrokerCertificates.h"
#include "BrokerTestSupport.h"

#include "broker/BrokerTexts.h"
#include "common/TextFormat.h"

#include "iolink/CliTestSupport.h"
#include "parameters/ParGenFile.h"
#include "support/MosquittoBroker.h"
#include "support/TestHttpServer.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace BrokerTest;

namespace {

// Runs the broker-test command in a new, empty temporary app folder with no display. The
// loopback-only variable is set to "1", so the run may reach only loopback brokers. The folder is
// removed once the run has returned.
IoLinkTest::CliRun brokerTest(const QStringList& arguments)
{
    const QTemporaryDir app;
    return IoLinkTest::runCli(
        QStringList{u"broker-test"_s} + arguments, app.path(), IoLinkTest::Display::None, {},
        {{QString::fromLatin1(BrokerAddresses::Loopback_Only_Variable), u"1"_s}});
}

// One table of runs checks the exit statuses. It expects 0 when the connection is made, and 1 when
// nothing answers, the broker is not on loopback, or no server is configured. It expects 2 for any
// malformed command line and for a folder that does not exist.
TEST(CliBrokerTest, ExitsZeroConnectedOneRefusedTwoOnBadUsage)
{
    KT_REQUIRE_MOSQUITTO();
    const TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    // A port taken to be free, so the nobody configuration points at a loopback port where nothing
    // listens.
    const int closed = TestHttpServer::unusedPort();
    QTemporaryDir dir;
    // Writes the parameters as ParGen.xml into a new subfolder of dir and returns that subfolder,
    // which the command takes as CONFIG_DIR.
    const auto folder = [&](const QString& name, const ParameterSet& parameters) {
        const QString path = dir.filePath(name);
        QDir().mkpath(path);
        ParGenFile::write(parameters, path + u"/ParGen.xml"_s);
        return path;
    };
    ParameterSet keepAlive = BrokerTest::broker(u"127.0.0.1"_s, broker.port(), u"Line4"_s);
    // Three seconds is below what the client library allows, so the expected output carries the
    // note that 5 s is used instead.
    keepAlive.setValue(ParameterKey::MQTT_Keep_Alive, u"3"_s);
    const QString connects = folder(u"connects"_s, keepAlive);
    const QString nobody = folder(u"nobody"_s, BrokerTest::broker(u"127.0.0.1"_s, closed));
    // A non-loopback address: under the loopback limit it is refused with exit 1 and never tried.
    const QString plant = folder(u"plant"_s, BrokerTest::broker(u"10.1.2.3"_s, 1883));
    // An empty host means no server is configured, which exits 1 before any client id is printed.
    const QString noServer = folder(u"no-server"_s, BrokerTest::broker({}, 1883));

    struct Case {
        QStringList arguments;
        int status;
        QString out; // its start
        QString err;
    };
    // The connected case ends in the time the connection took, which varies. So each out and err
    // is matched only as a prefix, and an empty prefix accepts any text.
    const Case cases[] = {
        {{connects},
         0,
         u"Client id: Line4-check\nThe converter's keep alive of 3 s is shorter than the client "
         "library allows: the test uses 5 s\nConnected to the MQTT broker at 127.0.0.1:%1 in "_s
             .arg(broker.port()),
         {}},
        {{nobody, u"--seconds"_s, u"2"_s},
         1,
         u"Client id: probe-test-check\n"_s,
         u"kt40512-cli broker-test: Nothing listens at 127.0.0.1:%1, or it cannot be reached: "_s
             .arg(closed)},
        {{plant},
         1,
         u"Client id: probe-test-check\n"_s,
         u"kt40512-cli broker-test: The MQTT broker 10.1.2.3:1883 is not tried: this program may "
         "connect only to 127.0.0.1 and ::1\n"_s},
        {{noServer}, 1, {}, u"kt40512-cli broker-test: No MQTT server is configured\n"_s},
        {{}, 2, {}, u"usage: kt40512-cli broker-test CONFIG_DIR [--seconds N]"_s},
        {{connects, u"--seconds"_s, u"0"_s}, 2, {}, u"usage: "_s},
        {{connects, u"--seconds"_s, u"ten"_s}, 2, {}, u"usage: "_s},
        {{connects, u"--seconds"_s}, 2, {}, u"usage: "_s},
        {{connects, nobody}, 2, {}, u"usage: "_s},
        {{dir.filePath(u"missing"_s)}, 2, {}, u"kt40512-cli broker-test: the folder"_s},
    };
    for (const Case& k : cases) {
        // Tags each failure with the case's arguments, since all cases share one test.
        SCOPED_TRACE(k.arguments.join(u' ').toStdString());
        const IoLinkTest::CliRun run = brokerTest(k.arguments);
        EXPECT_EQ(run.status, k.status) << run.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.out).startsWith(k.out)) << run.out.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).startsWith(k.err)) << run.err.toStdString();
    }
}

// Against a TLS broker, with no CA the connection still succeeds and the output notes that the
// certificate was not checked. With other-ca.crt as the CA it also succeeds, and the note quotes
// why the check failed.
TEST(CliBrokerTest, SaysThatTheBrokersCertificateWasNotCheckedWithoutServerAuthentication)
{
    KT_REQUIRE_MOSQUITTO();
    // Skips instead of failing on a host without an openssl program.
    if (TestSupport::hostProgram(u"openssl"_s).isEmpty())
        GTEST_SKIP() << "openssl is not installed; scripts/setup installs it";
    const BrokerCertificates certificates;
    ASSERT_TRUE(certificates.made());
    const TestSupport::MosquittoBroker broker({}, certificates.listener(u"server"_s, false));
    ASSERT_TRUE(broker.isRunning());
    const QString shown = u"127.0.0.1:"_s + QString::number(broker.port());
    const QString notChecked = texts().text(BrokerTexts::Unchecked_No_Ca);
    // Nested formatting: the unknown-CA text is filled with host:port first, and that result is
    // filled into the unchecked-fails text.
    const QString unknownCa =
        TextFormat::printf(texts().text(BrokerTexts::Unchecked_Fails),
                           TextFormat::printf(texts().text(BrokerTexts::Tls_Unknown_Ca), shown));
    const std::pair<QString, QString> cases[] = {
        {{}, notChecked},
        {u"other-ca.crt"_s, unknownCa},
    };
    QTemporaryDir dir;
    for (const auto& [ca, note] : cases) {
        SCOPED_TRACE(ca.toStdString());
        ParameterSet parameters = BrokerTest::broker(u"127.0.0.1"_s, broker.port());
        useTls(parameters, ca.isEmpty() ? QByteArray() : certificates.text(ca), false);
        // Each case gets its own folder, so the second run cannot read the first case's
        // configuration.
        const QString folder = dir.filePath(ca.isEmpty() ? u"no-ca"_s : ca);
        QDir().mkpath(folder);
        ParGenFile::write(parameters, folder + u"/ParGen.xml"_s);

        const IoLinkTest::CliRun run = brokerTest({folder});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        const QStringList lines = QString::fromUtf8(run.out).split(u'\n');
        // Splitting output that ends in a newline yields a trailing empty string, hence four parts
        // for three lines.
        ASSERT_EQ(lines.size(), 4) << run.out.toStdString(); // the id, the outcome, the note, ""
        EXPECT_TRUE(lines[1].startsWith(u"Connected to the MQTT broker at "_s + shown))
            << lines[1].toStdString();
        EXPECT_TRUE(lines[1].contains(u" over TLSv1.3 with the cipher "_s));
        EXPECT_EQ(lines[2].toStdString(), note.toStdString());
    }
}

TEST(CliBrokerTest, IsInTheHelp)
{
    const QTemporaryDir app;
    const IoLinkTest::CliRun run = IoLinkTest::runCli({u"--help"_s}, app.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.contains("  kt40512-cli broker-test CONFIG_DIR [--seconds N]\n      "
                                 "Connects to the configured MQTT broker as a test client of "
                                 "its own and says which step failed, or how long it took\n"))
        << run.out.toStdString();
}

} // namespace
