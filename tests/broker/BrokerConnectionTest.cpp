// The broker test against brokers of the test's own on 127.0.0.1: mosquitto plain and over TLS
// with certificates made by openssl, a listener that stays silent, a port where nothing listens,
// names given to a stub resolver. Every outcome a user can meet, and how the connection keeps
// its bound, cancels, receives and leaves the broker.

#include "BrokerConnection.h"
#include "BrokerAddresses.h"
#include "BrokerCertificates.h"
#include "BrokerTestSupport.h"

#include "broker/BrokerTexts.h"
#include "common/TextFormat.h"
#include "support/HostProcess.h"
#include "support/MosquittoBroker.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

using namespace Qt::StringLiterals;
using namespace BrokerTest;
using Step = BrokerOutcome::Step;

namespace {

// Skips the test when no openssl is found on the host. The do/while(false) makes the macro a
// single statement. GTEST_SKIP returns from the function it sits in, so the macro must stand in
// the test body itself, before anything that needs the certificates.
#define KT_REQUIRE_OPENSSL()                                                                       \
    do {                                                                                           \
        if (TestSupport::hostProgram(u"openssl"_s).isEmpty())                                      \
            GTEST_SKIP() << "openssl is not installed; scripts/setup installs it";                 \
    } while (false)

// A resolver that knows the test's names, all on 127.0.0.1, for the span of a test.
class StubNames final {
public:
    // Installs the given resolver for as long as this object lives. The destructor hands an empty
    // resolver back, so the stub never outlasts the test that made it.
    explicit StubNames(BrokerAddresses::Resolver resolver)
    {
        BrokerAddresses::setResolver(std::move(resolver));
    }
    StubNames()
        : StubNames([](const QByteArray& host) {
            BrokerAddresses::Resolution resolution;
            if (host.endsWith(".test"))
                resolution.addresses = {"127.0.0.1"};
            else
                resolution.error = u"no such name (stub)"_s;
            return resolution;
        })
    {}
    ~StubNames() { BrokerAddresses::setResolver({}); }
    // Copying is deleted so that no copy could reset the resolver while the original is still in
    // use.
    StubNames(const StubNames&) = delete;
    StubNames& operator=(const StubNames&) = delete;
};

// A listener that takes connections and answers the first packet a client sends with `reply`,
// or never says a word; it keeps what the client sent.
class ScriptedListener final {
public:
    // Listens on the loopback address with port 0, so the system picks a free port, which port()
    // then reports.
    explicit ScriptedListener(QByteArray reply = {})
        : m_reply(std::move(reply))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        // All connections share one received buffer and one reply. The reply goes out only on a
        // chunk of data that arrives while nothing has been received yet. A silent listener, whose
        // reply is empty, keeps the client waiting for an answer that never comes.
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            QTcpSocket* client = m_server.nextPendingConnection();
            m_connected = true;
            QObject::connect(client, &QTcpSocket::readyRead, [this, client] {
                const bool first = m_received.isEmpty();
                m_received += client->readAll();
                if (first && !m_reply.isEmpty())
                    client->write(m_reply);
            });
        });
    }
    int port() const { return m_server.serverPort(); }
    bool connected() const { return m_connected; }
    const QByteArray& received() const { return m_received; }

private:
    QTcpServer m_server;
    QByteArray m_reply;
    QByteArray m_received;
    bool m_connected = false;
};

class BrokerConnectionTest : public testing::Test {
protected:
    // The certificates are made once for the whole suite, and only when openssl is on the host.
    // Otherwise s_certificates stays null, so certificates() and file() may only be called in
    // tests that passed KT_REQUIRE_OPENSSL.
    static void SetUpTestSuite()
    {
        if (!TestSupport::hostProgram(u"openssl"_s).isEmpty())
            s_certificates = std::make_unique<BrokerCertificates>();
    }
    // Releases the certificates, and with them their QTemporaryDir, after the last test of the
    // suite.
    static void TearDownTestSuite() { s_certificates.reset(); }

    static const BrokerCertificates& certificates() { return *s_certificates; }
    static QByteArray file(const QString& name) { return s_certificates->text(name); }

    static std::unique_ptr<BrokerCertificates> s_certificates;
};
std::unique_ptr<BrokerCertificates> BrokerConnectionTest::s_certificates;

TEST_F(BrokerConnectionTest, SaysEveryOutcomeOfARealBroker)
{
    KT_REQUIRE_MOSQUITTO();
    KT_REQUIRE_OPENSSL();
    // made() reports whether the certificates were made. Without this check, a failure in making
    // them would show up as wrong connection outcomes in every case below.
    ASSERT_TRUE(certificates().made());
    const StubNames names;
    // A password file for user "plant" with password "right".
    QTemporaryDir dir;
    const QString passwords = dir.filePath(u"passwords"_s);
    // The file is written empty first, for mosquitto_passwd -b to add the user to it.
    TestSupport::writeFile(passwords, "");
    ASSERT_EQ(
        TestSupport::runHost(u"mosquitto_passwd"_s, {u"-b"_s, TestSupport::hostFileName(passwords),
                                                     u"plant"_s, u"right"_s})
            .status,
        0);

    // Plain has no TLS. The two TLS kinds differ only in whether the broker requires a client
    // certificate, which is the second argument of listener().
    enum class Listener { Plain, Tls, TlsWithClientCertificate };
    struct Case {
        const char* name;
        Listener listener;
        QString server;    // the broker's certificate
        bool passwordFile; // the broker takes only user plant with password right
        QString host;      // as configured; the port is the broker's
        std::function<void(ParameterSet&)> configure;
        Step step;
        const char* detail; // a part of the detail, where the step has one
    };
    // tls(name) configures TLS with NAME.crt as the CA. client(...) always trusts ca.crt and adds
    // a client certificate, its key file and that key's password; for example, client("client",
    // "client-locked.key", locked) gives the encrypted key with its right password.
    const auto tls = [](const QString& ca) {
        return [ca](ParameterSet& p) { useTls(p, file(ca + u".crt"_s)); };
    };
    const auto client = [](const QString& name, const QString& key, const QString& password) {
        return [=](ParameterSet& p) {
            useTls(p, file(u"ca.crt"_s));
            useClientCertificate(p, file(name + u".crt"_s), file(key), password);
        };
    };
    const auto user = [](const QString& name, const QString& password) {
        return [=](ParameterSet& p) {
            p.setValue(ParameterKey::MQTT_Username, name);
            p.setValue(ParameterKey::MQTT_Password, password);
        };
    };
    // The password of client-locked.key, as a QString for useClientCertificate.
    const QString locked = QString::fromLatin1(BrokerCertificates::Key_Password);
    const Case cases[] = {
        {"plain", Listener::Plain, {}, false, u"127.0.0.1"_s, {}, Step::Connected, ""},
        {"TLS", Listener::Tls, u"server"_s, false, u"127.0.0.1"_s, tls(u"ca"_s), Step::Connected,
         ""},
        {"TLS to a name", Listener::Tls, u"server"_s, false, u"broker.test"_s, tls(u"ca"_s),
         Step::Connected, ""},
        {"wrong CA", Listener::Tls, u"server"_s, false, u"127.0.0.1"_s, tls(u"other-ca"_s),
         Step::TlsUnknownCa, "certificate"},
        {"expired", Listener::Tls, u"expired"_s, false, u"127.0.0.1"_s, tls(u"ca"_s),
         Step::TlsExpired, "expired"},
        {"not yet valid", Listener::Tls, u"future"_s, false, u"127.0.0.1"_s, tls(u"ca"_s),
         Step::TlsNotYetValid, "not yet valid"},
        {"other address", Listener::Tls, u"elsewhere"_s, false, u"127.0.0.1"_s, tls(u"ca"_s),
         Step::TlsOtherHost, "IP address mismatch"},
        {"other name", Listener::Tls, u"elsewhere"_s, false, u"broker.test"_s, tls(u"ca"_s),
         Step::TlsOtherHost, "hostname mismatch"},
        {"client certificate required and missing", Listener::TlsWithClientCertificate, u"server"_s,
         false, u"127.0.0.1"_s, tls(u"ca"_s), Step::ClientCertificateRefused,
         "certificate required"},
        {"client certificate accepted", Listener::TlsWithClientCertificate, u"server"_s, false,
         u"127.0.0.1"_s, client(u"client"_s, u"client.key"_s, {}), Step::Connected, ""},
        {"locked key with its password", Listener::TlsWithClientCertificate, u"server"_s, false,
         u"127.0.0.1"_s, client(u"client"_s, u"client-locked.key"_s, locked), Step::Connected, ""},
        {"client certificate of another CA", Listener::TlsWithClientCertificate, u"server"_s, false,
         u"127.0.0.1"_s, client(u"stranger"_s, u"stranger.key"_s, {}),
         Step::ClientCertificateRefused, ""},
        {"wrong key password", Listener::TlsWithClientCertificate, u"server"_s, false,
         u"127.0.0.1"_s, client(u"client"_s, u"client-locked.key"_s, u"wrong"_s), Step::TlsFailed,
         ""},
        {"right password", Listener::Plain, QString(), true, u"127.0.0.1"_s,
         user(u"plant"_s, u"right"_s), Step::Connected, ""},
        // mosquitto answers a wrong password with "not authorised" (5), never with 4.
        {"bad password", Listener::Plain, QString(), true, u"127.0.0.1"_s,
         user(u"plant"_s, u"wrong"_s), Step::NotAuthorised, ""},
        {"no user", Listener::Plain, QString(), true, u"127.0.0.1"_s, {}, Step::NotAuthorised, ""},
        {"TLS to a plain broker", Listener::Plain, QString(), false, u"127.0.0.1"_s, tls(u"ca"_s),
         Step::TlsFailed, ""},
    };
    // Each case gets a broker of its own, started with the password file and the listener the case
    // names, so nothing passes from one case to the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A plain case passes an empty listener. The TLS cases ask for one with the case's server
        // certificate, requiring a client certificate only for TlsWithClientCertificate.
        const TestSupport::MosquittoBroker broker(
            k.passwordFile ? passwords : QString(),
            k.listener == Listener::Plain
                ? QByteArray()
                : certificates().listener(k.server,
                                          k.listener == Listener::TlsWithClientCertificate));
        ASSERT_TRUE(broker.isRunning());
        // broker() takes the host as configured and the port of this case's broker; configure then
        // adds TLS, the client certificate or the user.
        ParameterSet parameters = BrokerTest::broker(k.host, broker.port());
        if (k.configure)
            k.configure(parameters);
        const BrokerSettings settings = BrokerTest::settings(parameters);
        // The refusal's text is streamed only when the assertion fails, which is exactly when
        // refusal holds a value to dereference.
        ASSERT_FALSE(settings.refusal) << settings.refusal->text.toStdString();

        // A bound of 10 seconds, well above what a broker on the same machine needs to answer.
        const BrokerOutcome outcome = testBroker(settings, 10);
        EXPECT_EQ(outcome.step, k.step) << outcome.text(texts()).toStdString();
        // An empty detail is contained in any string, so the cases with "" check nothing here.
        EXPECT_TRUE(outcome.detail.contains(QString::fromUtf8(k.detail)))
            << outcome.detail.toStdString();
        // The broker is named as configured, name or address, followed by its port. For example,
        // it reads "broker.test:" plus the port, not the address the name resolved to.
        EXPECT_EQ(outcome.broker, k.host + u':' + QString::number(broker.port()));
        // Only a TLS case that connected reports a TLS version and a cipher. A TLS failure or a
        // plain connection leaves both empty, and startsWith on an empty string is false.
        const bool overTls = k.listener != Listener::Plain && k.step == Step::Connected;
        EXPECT_EQ(outcome.tlsVersion, overTls ? u"TLSv1.3"_s : QString());
        EXPECT_EQ(outcome.tlsCipher.startsWith(u"TLS_"_s), overTls)
            << outcome.tlsCipher.toStdString();
        // A key that cannot be read is said in the user's words, before any connection.
        EXPECT_EQ(outcome.text(texts()).endsWith(
                      u"the client key cannot be read, or its password is wrong"_s),
                  QByteArray(k.name) == "wrong key password");
        // A refused client certificate is reported differently depending on whether one was given.
        // "required and missing" uses tls() only, so the flag is off; "of another CA" uses
        // client(), so it is on.
        if (k.step == Step::ClientCertificateRefused) {
            EXPECT_EQ(outcome.clientCertificateGiven,
                      parameters.isOn(ParameterKey::TLS_En_Client_Auth));
        }
        // waitForLog waits for each line to appear, rather than reading the log once, since the
        // broker may log the disconnect a little after the outcome is known.
        if (k.step == Step::Connected) {
            // Its own id, MQTT 3.1.1, a clean session; and it left with DISCONNECT.
            EXPECT_TRUE(broker.waitForLog("as probe-test-check (p2, c1, k0"));
            EXPECT_TRUE(broker.waitForLog("Client probe-test-check disconnected."))
                << broker.log().toStdString();
        }
    }
}

TEST_F(BrokerConnectionTest, WithoutServerAuthenticationConnectsWhateverTheBrokersCertificate)
{
    KT_REQUIRE_MOSQUITTO();
    KT_REQUIRE_OPENSSL();
    ASSERT_TRUE(certificates().made());
    using ServerCheck = BrokerOutcome::ServerCheck;
    // Each case connects to a TLS broker with no client certificate. serverAuth decides whether
    // the CA is enforced, or only consulted afterwards to say what it makes of the broker's
    // certificate.
    struct Case {
        const char* name;
        QString server;  // the broker's certificate
        bool serverAuth; // TLS_En_Server_Auth
        QByteArray ca;   // as configured
        Step step;
        ServerCheck check; // on success
        QString checkStep; // for Fails: the sentence that says why, "%s" the broker
    };
    // ca.crt signs every broker certificate used here; other-ca.crt signs none of them.
    const QByteArray ca = file(u"ca.crt"_s);
    const QByteArray otherCa = file(u"other-ca.crt"_s);
    const QString unchecked = texts().text(BrokerTexts::Unchecked_Fails);
    const Case cases[] = {
        {"off, no CA", u"server"_s, false, {}, Step::Connected, ServerCheck::NoCa, {}},
        {"off, the right CA", u"server"_s, false, ca, Step::Connected, ServerCheck::Passes, {}},
        {"off, a CA that cannot be read",
         u"server"_s,
         false,
         "not a certificate",
         Step::Connected,
         ServerCheck::CaUnreadable,
         {}},
        {"off, wrong CA", u"server"_s, false, otherCa, Step::Connected, ServerCheck::Fails,
         texts().text(BrokerTexts::Tls_Unknown_Ca)},
        {"off, expired", u"expired"_s, false, ca, Step::Connected, ServerCheck::Fails,
         texts().text(BrokerTexts::Tls_Expired)},
        {"off, not yet valid", u"future"_s, false, ca, Step::Connected, ServerCheck::Fails,
         texts().text(BrokerTexts::Tls_Not_Yet_Valid)},
        {"off, other host", u"elsewhere"_s, false, ca, Step::Connected, ServerCheck::Fails,
         texts().text(BrokerTexts::Tls_Other_Host)},
        {"off, expired without CA",
         u"expired"_s,
         false,
         {},
         Step::Connected,
         ServerCheck::NoCa,
         {}},
        {"on, wrong CA", u"server"_s, true, otherCa, Step::TlsUnknownCa, ServerCheck::Verified, {}},
        {"on, expired", u"expired"_s, true, ca, Step::TlsExpired, ServerCheck::Verified, {}},
        {"on, the right CA", u"server"_s, true, ca, Step::Connected, ServerCheck::Verified, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // No password file is given, and the listener never asks for a client certificate.
        const TestSupport::MosquittoBroker broker({}, certificates().listener(k.server, false));
        ASSERT_TRUE(broker.isRunning());
        ParameterSet parameters = BrokerTest::broker(u"127.0.0.1"_s, broker.port());
        // The third argument switches server authentication. The CA may be empty, or, in one case,
        // text that is no certificate at all.
        useTls(parameters, k.ca, k.serverAuth);
        const BrokerSettings settings = BrokerTest::settings(parameters);
        ASSERT_FALSE(settings.refusal) << settings.refusal->text.toStdString();

        const BrokerOutcome outcome = testBroker(settings, 10);
        const QString text = outcome.text(texts());
        // An ASSERT, since with a wrong step the line checks below would mean nothing.
        ASSERT_EQ(outcome.step, k.step) << text.toStdString();
        EXPECT_EQ(outcome.serverCheck, k.check);
        const QStringList lines = text.split(u'\n');
        // With server authentication on, the outcome is a single sentence on one line, whether it
        // connected or failed.
        if (k.check == ServerCheck::Verified) {
            EXPECT_EQ(lines.size(), 1) << text.toStdString();
            continue;
        }
        // With it off, every case connects over TLSv1.3, and the text has two lines: the
        // connection, then a note on the certificate.
        EXPECT_EQ(outcome.tlsVersion, u"TLSv1.3"_s);
        ASSERT_EQ(lines.size(), 2) << text.toStdString();
        const QString broker127 = u"127.0.0.1:"_s + QString::number(broker.port());
        const QString note =
            k.check == ServerCheck::NoCa ? texts().text(BrokerTexts::Unchecked_No_Ca)
            : k.check == ServerCheck::CaUnreadable
                ? texts().text(BrokerTexts::Unchecked_Ca_Unreadable)
            : k.check == ServerCheck::Passes
                ? texts().text(BrokerTexts::Unchecked_Passes)
                : TextFormat::printf(unchecked, TextFormat::printf(k.checkStep, broker127));
        // Compared as std::string so that a mismatch prints both lines in full.
        EXPECT_EQ(lines[1].toStdString(), note.toStdString());
        // Connected as the converter would, and left with DISCONNECT.
        EXPECT_TRUE(broker.waitForLog("Client probe-test-check disconnected."))
            << broker.log().toStdString();
    }
}

TEST_F(BrokerConnectionTest, SaysWhereNothingAnswers)
{
    // The stub answers "nowhere.invalid" with its error, which must then show in the detail.
    const StubNames names;
    const ScriptedListener silent;
    // A port where nothing listens. The unresolved case also uses it, though it never gets as far
    // as connecting.
    const int closed = TestHttpServer::unusedPort();
    struct Case {
        const char* name;
        QString host;
        int port;
        int bound; // seconds
        Step step;
        const char* detail;
    };
    // Only the silent listener has a bound of 1 s, so the test waits one second rather than ten
    // for its NoAnswer. It is also the only case whose text may contain "within 1 s".
    const Case cases[] = {
        {"nothing listening", u"127.0.0.1"_s, closed, 10, Step::NothingListening, ""},
        {"a silent listener", u"127.0.0.1"_s, silent.port(), 1, Step::NoAnswer, ""},
        {"a name not resolved", u"nowhere.invalid"_s, closed, 10, Step::NameNotResolved,
         "no such name (stub)"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const BrokerOutcome outcome = testBroker(settings(broker(k.host, k.port)), k.bound);
        EXPECT_EQ(outcome.step, k.step) << outcome.text(texts()).toStdString();
        EXPECT_TRUE(outcome.detail.contains(QString::fromUtf8(k.detail)))
            << outcome.detail.toStdString();
        // The bound is said with the outcome that it ended.
        EXPECT_EQ(outcome.text(texts()).contains(u"within 1 s"_s), k.step == Step::NoAnswer);
    }
}

TEST_F(BrokerConnectionTest, RefusesAnyAddressButLoopbackWithoutAPacket)
{
    // Nothing may be asked of the system's resolver and nothing connected: no stub here.
    for (const QString& host : {u"broker.plant"_s, u"10.1.2.3"_s, u"localhost"_s}) {
        SCOPED_TRACE(host.toStdString());
        const BrokerOutcome outcome = testBroker(settings(broker(host, 1883)), 10);
        EXPECT_EQ(outcome.step, Step::AddressRefused);
        EXPECT_EQ(outcome.text(texts()).toStdString(),
                  (u"The MQTT broker "_s + host +
                   u":1883 is not tried: this program may connect only to 127.0.0.1 and ::1"_s)
                      .toStdString());
    }
}

TEST_F(BrokerConnectionTest, CancelAnswersAtOnce)
{
    const ScriptedListener silent;
    // The silent listener accepts the TCP connection but never answers CONNECT, so the attempt
    // stays under way.
    BrokerConnection connection(settings(broker(u"127.0.0.1"_s, silent.port())));
    QList<BrokerOutcome> outcomes;
    QObject::connect(&connection, &BrokerConnection::opened,
                     [&](const BrokerOutcome& outcome) { outcomes.append(outcome); });
    // A bound of 60 s cannot end the attempt within the test, so close() is the only way out.
    connection.open(60);
    // Under way: connected over TCP, waiting for the broker's CONNACK.
    ASSERT_TRUE(waitUntil([&] { return !silent.received().isEmpty(); }));
    EXPECT_TRUE(outcomes.isEmpty());
    // close() reports the cancel by itself: the single outcome is already there right after the
    // call, without any waiting.
    connection.close();
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(outcomes[0].step, Step::Cancelled);
    EXPECT_EQ(
        outcomes[0].text(texts()).toStdString(),
        u"The connection to the MQTT broker at 127.0.0.1:%1 was cancelled"_s.arg(silent.port())
            .toStdString());
    // Nothing follows.
    waitUntil([] { return false; }, 200);
    // The wait above has a condition that never holds, so it runs its full time. A second opened
    // signal arriving in that span would raise the count.
    EXPECT_EQ(outcomes.size(), 1);
}

TEST_F(BrokerConnectionTest, TheBoundHoldsWhileTheSystemBlocks)
{
    // A resolver that blocks until the test lets it answer, as a system's may.
    auto release = std::make_shared<std::atomic<bool>>(false);
    // The lambda keeps a copy of the shared flag, so the flag lives as long as the resolver does,
    // even if the resolver is still blocked after the test body ends.
    const StubNames names([release](const QByteArray&) {
        while (!*release)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Once released, every name resolves to 127.0.0.1.
        return BrokerAddresses::Resolution{{"127.0.0.1"}, {}, false};
    });
    const ScriptedListener silent;
    // The bound of 1 s has to end the attempt while the resolver is still blocked; NoAnswer with
    // boundSeconds 1 shows that it did.
    const BrokerOutcome outcome = testBroker(settings(broker(u"slow.test"_s, silent.port())), 1);
    // These are EXPECTs rather than ASSERTs, so the release below is reached whatever the result,
    // and the blocked resolver can return.
    EXPECT_EQ(outcome.step, Step::NoAnswer);
    EXPECT_EQ(outcome.boundSeconds, 1);
    *release = true;
}

TEST_F(BrokerConnectionTest, AWorkerLeftBehindLeavesTheBrokerAtOnce)
{
    // The broker answers only after the bound: the abandoned worker says DISCONNECT at once.
    const ScriptedListener late;
    // late never replies, so the bound of 1 s ends the attempt with NoAnswer while the worker is
    // still waiting for CONNACK.
    const BrokerOutcome outcome = testBroker(settings(broker(u"127.0.0.1"_s, late.port())), 1);
    EXPECT_EQ(outcome.step, Step::NoAnswer);
    // Waits for the MQTT DISCONNECT, type 0xE0 with remaining length 0, at the end of what was
    // received. The hex dump shows the bytes on failure.
    ASSERT_TRUE(waitUntil([&] { return late.received().endsWith(QByteArray("\xE0\x00", 2)); }))
        << late.received().toHex().toStdString();
    // CONNECT (MQTT 3.1.1, clean session, no Will, the own id), then DISCONNECT: nothing else.
    const QByteArray id = "probe-test-check";
    // Builds the expected CONNECT packet. It starts with type 0x10 and the remaining length 10 + 2
    // + 16 = 28 for this id. Then come protocol name "MQTT", level 4, flags 0x02 (clean session
    // only) and a keep alive of 0. Last is the id after its two-byte length. Each length here is a
    // single byte, so this layout holds only for short ids.
    const QByteArray connect = QByteArray("\x10") + char(10 + 2 + id.size()) +
                               QByteArray("\x00\x04MQTT\x04\x02\x00\x00", 10) + '\0' +
                               char(id.size()) + id;
    // Comparing the whole buffer shows that nothing came between CONNECT and DISCONNECT, and
    // nothing after.
    EXPECT_EQ(late.received().toHex().toStdString(),
              (connect + QByteArray("\xE0\x00", 2)).toHex().toStdString());
}

TEST_F(BrokerConnectionTest, SaysEachRefusalOfTheBrokersAnswer)
{
    // The MQTT 3.1.1 CONNACK return codes 1 to 5, each with the step it must give.
    const std::pair<char, Step> cases[] = {
        {1, Step::ProtocolVersion},       {2, Step::ClientIdRejected}, {3, Step::BrokerUnavailable},
        {4, Step::BadUserNameOrPassword}, {5, Step::NotAuthorised},
    };
    for (const auto& [code, step] : cases) {
        // int(code) makes the trace show the number instead of a control character.
        SCOPED_TRACE(int(code));
        // A CONNACK: type 0x20, remaining length 2, session present 0, then the return code. The
        // listener sends it in answer to the client's CONNECT.
        const ScriptedListener refusing(QByteArray("\x20\x02\x00", 3) + code);
        const BrokerOutcome outcome =
            testBroker(settings(broker(u"127.0.0.1"_s, refusing.port())), 10);
        EXPECT_EQ(outcome.step, step) << outcome.text(texts()).toStdString();
    }
}

TEST_F(BrokerConnectionTest, SubscribesReceivesInBatchesAndSaysALoss)
{
    KT_REQUIRE_MOSQUITTO();
    // Held in a unique_ptr so the broker can be stopped mid-test by reset().
    auto broker = std::make_unique<TestSupport::MosquittoBroker>();
    ASSERT_TRUE(broker->isRunning());
    // A retained message, delivered with its flag at subscription.
    ASSERT_EQ(TestSupport::runHost(u"mosquitto_pub"_s, {u"-h"_s, u"127.0.0.1"_s, u"-p"_s,
                                                        QString::number(broker->port()), u"-t"_s,
                                                        u"plant/kept"_s, u"-m"_s, u"42"_s, u"-r"_s})
                  .status,
              0);

    // A plain connection to the local broker, using the default test id.
    BrokerConnection connection(settings(BrokerTest::broker(u"127.0.0.1"_s, broker->port())));
    std::optional<BrokerOutcome> opened;
    std::optional<BrokerOutcome> lost;
    bool subscribed = false;
    QList<BrokerMessage> messages;
    int batches = 0;
    QObject::connect(&connection, &BrokerConnection::opened,
                     [&](const BrokerOutcome& outcome) { opened = outcome; });
    QObject::connect(&connection, &BrokerConnection::subscribed, [&] { subscribed = true; });
    QObject::connect(&connection, &BrokerConnection::received,
                     [&](const QList<BrokerMessage>& batch) {
                         messages += batch;
                         ++batches;
                     });
    QObject::connect(&connection, &BrokerConnection::lost,
                     [&](const BrokerOutcome& outcome) { lost = outcome; });
    // Each step waits for the one before it: opened, then subscribe, then subscribed, then the
    // retained message.
    connection.open(10);
    ASSERT_TRUE(waitUntil([&] { return opened.has_value(); }));
    ASSERT_EQ(opened->step, Step::Connected) << opened->text(texts()).toStdString();
    // Two filters are given; only "plant/#" matches the messages published here.
    connection.subscribe({"plant/#", "other/topic"});
    ASSERT_TRUE(waitUntil([&] { return subscribed; }));
    ASSERT_TRUE(waitUntil([&] { return !messages.isEmpty(); }));
    EXPECT_EQ(messages[0].topic, "plant/kept");
    EXPECT_EQ(messages[0].payload, "42");
    // The retained message, published before the connection, reaches this fresh subscription with
    // its retained flag set.
    EXPECT_TRUE(messages[0].retained);
    EXPECT_GT(messages[0].receivedMs, 0);

    // Many messages at once come in batches, not one signal each, in their order.
    const int count = 500;
    // 500 lines, "0\n" to "499\n". mosquitto_pub -l sends each line as a message of its own, so
    // the payloads are the numbers without the newline.
    QByteArray lines;
    for (int i = 0; i < count; ++i)
        lines += QByteArray::number(i) + '\n';
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lines"_s);
    TestSupport::writeFile(file, lines);
    // Cleared so that the counts below cover only these 500 messages.
    messages.clear();
    batches = 0;
    // sh -c is needed for the input redirection from the file.
    ASSERT_EQ(TestSupport::runHost(
                  u"sh"_s, {u"-c"_s, u"mosquitto_pub -h 127.0.0.1 -p %1 -t plant/line -l <'%2'"_s
                                         .arg(broker->port())
                                         .arg(TestSupport::hostFileName(file))})
                  .status,
              0);
    ASSERT_TRUE(waitUntil([&] { return messages.size() == count; }));
    // Checks the order: message i carries payload i.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(messages[i].payload, QByteArray::number(i));
    // Fewer signals than messages means at least one signal carried more than one message.
    EXPECT_LT(batches, count);
    EXPECT_FALSE(lost);

    // A broker that goes away ends the connection: said once, as lost.
    broker.reset();
    // Destroying the broker stops it. The connection must then report it once through lost, with
    // ConnectionLost and a non-empty detail.
    ASSERT_TRUE(waitUntil([&] { return lost.has_value(); }));
    EXPECT_EQ(lost->step, Step::ConnectionLost);
    EXPECT_FALSE(lost->detail.isEmpty());
}

} // namespace
