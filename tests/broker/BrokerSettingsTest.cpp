// What the broker test connects with, made from the parameters as the compiler reads them, and
// how it says each outcome in the user's words.

#include "BrokerTestSupport.h"

#include "broker/BrokerOutcome.h"
#include "broker/BrokerTexts.h"
#include "common/TextFormat.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace BrokerTest;

namespace {

TEST(BrokerSettingsTest, ConnectsAsAClientOfItsOwnThatCannotDisturbThePlant)
{
    // broker() takes a host that is not loopback, port 8883 and the converter's id. The settings
    // are only built here, so they still come without a refusal.
    ParameterSet parameters = broker(u"broker.plant"_s, 8883, u"GW-Line4"_s);
    parameters.setValue(ParameterKey::MQTT_Keep_Alive, u"60"_s);
    // The converter's persistent session, Will and connection message are all set, so the test can
    // show that the probe drops each of them.
    parameters.setOn(ParameterKey::MQTT_Clean_Session, false);
    parameters.setOn(ParameterKey::MQTT_WillFlag, true);
    parameters.setValue(ParameterKey::MQTT_Will_Topic_Name, u"plant/will"_s);
    parameters.setValue(ParameterKey::MQTT_Will_QoS, u"1"_s);
    parameters.setOn(ParameterKey::MQTT_PublishTopicConnection, true);
    parameters.setValue(ParameterKey::MQTT_Connection_Topic_Name, u"plant/online"_s);
    parameters.setValue(ParameterKey::MQTT_Username, u"plant"_s);
    parameters.setValue(ParameterKey::MQTT_Password, u"secret"_s);

    // settings() turns the parameters into the plan for the probe's connection, the notes, and a
    // refusal when the test cannot be tried.
    const BrokerSettings s = settings(parameters);
    EXPECT_FALSE(s.refusal);
    EXPECT_TRUE(s.notes.isEmpty());
    EXPECT_EQ(s.converterClientId, "GW-Line4");
    // The probe uses the converter's id plus "-check", so the broker never takes it for the
    // converter itself. converterClientId keeps the id as configured.
    EXPECT_EQ(s.plan.clientId, "GW-Line4-check");
    EXPECT_EQ(s.plan.host, "broker.plant");
    EXPECT_EQ(s.plan.port, 8883);
    EXPECT_EQ(s.plan.keepAlive, 60);
    // Clean session is forced on, and Will and connection message off, whatever the converter
    // uses. The probe thus leaves no session, Will or online message behind.
    EXPECT_TRUE(s.plan.cleanSession);
    EXPECT_FALSE(s.plan.will);
    EXPECT_FALSE(s.plan.connectionMessage);
    EXPECT_EQ(s.plan.username, "plant");
    EXPECT_EQ(s.plan.password, "secret");
    // No useTls call was made, so TLS stays off.
    EXPECT_FALSE(s.plan.tls);
}

TEST(BrokerSettingsTest, SaysWhatItCannotDoAsTheConverterWouldAndWhatItCannotTry)
{
    // set(key, value) makes a change that writes one parameter.
    const auto set = [](ParameterKey key, const QString& value) {
        return [=](ParameterSet& p) { p.setValue(key, value); };
    };
    // clientId and keepAlive are checked only when there is no refusal. refusal is a part of the
    // expected text, and empty when none is expected.
    struct Case {
        const char* name;
        std::function<void(ParameterSet&)> change;
        QByteArray clientId;
        int keepAlive;
        QStringList notes;
        QString refusal;
    };
    // Each case changes one thing on a plain loopback broker; the untouched rows show its default
    // id gives "probe-test-check" and its keep alive is 0. A keep alive of 2 s is raised to 5 s
    // with a note, while 0 stays off with no note. "Converter-Line-4-Hall" has 21 bytes; with
    // "-check" it has 27, more than 23, so it gets a note but is still used.
    const Case cases[] = {
        {"keep alive under 5 s",
         set(ParameterKey::MQTT_Keep_Alive, u"2"_s),
         "probe-test-check",
         5,
         {u"The converter's keep alive of 2 s is shorter than the client library allows: the "
          "test uses 5 s"_s},
         {}},
        {"keep alive off",
         set(ParameterKey::MQTT_Keep_Alive, u"0"_s),
         "probe-test-check",
         0,
         {},
         {}},
        {"an id made too long by the suffix",
         set(ParameterKey::MQTT_Client_ID, u"Converter-Line-4-Hall"_s),
         "Converter-Line-4-Hall-check",
         0,
         {u"With its suffix the client id Converter-Line-4-Hall-check has 27 bytes, more than "
          "the 23 that every broker must take: a broker that refuses it may still take the "
          "converter's own id"_s},
         {}},
        {"no id: the library makes one", set(ParameterKey::MQTT_Client_ID, {}), "", 0, {}, {}},
        {"no server",
         set(ParameterKey::MQTT_Server_URL, {}),
         "probe-test-check",
         0,
         {},
         u"No MQTT server is configured"_s},
        {"TLS with server authentication but without CA",
         [](ParameterSet& p) { useTls(p, {}); },
         "probe-test-check",
         0,
         {},
         u"TLS is on, but the configuration holds no server certificate (CA) to check the "
         "broker with"_s},
        {"client authentication without key",
         [](ParameterSet& p) {
             // Client authentication with a certificate but an empty key. The CA is given so that
             // this refusal is the one met, not the refusal for a missing CA.
             useTls(p, "-----BEGIN CERTIFICATE-----");
             useClientCertificate(p, "-----BEGIN CERTIFICATE-----", {});
         },
         "probe-test-check",
         0,
         {},
         u"TLS client authentication is on, but the client certificate or its key is missing"_s},
        {"a port the compile refuses",
         set(ParameterKey::MQTT_Server_Port, u"70000"_s),
         "",
         0,
         {},
         u"MQTT_Server_Port"_s},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from fresh parameters, so the changes never add up.
        ParameterSet parameters = broker(u"127.0.0.1"_s, 1883);
        k.change(parameters);
        const BrokerSettings s = settings(parameters);
        QStringList notes;
        // Notes are compared by their text, in order, as a list.
        for (const Message& note : s.notes)
            notes.append(note.text);
        EXPECT_EQ(notes, k.notes);
        // A refusal must be present exactly when the case names one. Its text only needs to
        // contain the expected part, for example "MQTT_Server_Port" for port 70000.
        EXPECT_EQ(s.refusal.has_value(), !k.refusal.isEmpty());
        if (s.refusal) {
            EXPECT_TRUE(s.refusal->text.contains(k.refusal)) << s.refusal->text.toStdString();
            // A refused case has no plan to check.
            continue;
        }
        EXPECT_EQ(s.plan.clientId, k.clientId);
        EXPECT_EQ(s.plan.keepAlive, k.keepAlive);
    }
}

TEST(BrokerSettingsTest, ChecksTheBrokersCertificateOnlyWithServerAuthentication)
{
    struct Case {
        const char* name;
        bool serverAuthentication;
        QByteArray ca;
        bool verifyServer;
        bool refused;
    };
    // Server authentication alone decides verifyServer. Only "on without CA" is refused, since
    // then nothing could check the broker.
    const Case cases[] = {
        {"on with CA", true, "-----BEGIN CERTIFICATE-----", true, false},
        {"on without CA", true, {}, true, true},
        // As the converter, which then connects whatever the certificate.
        {"off with CA", false, "-----BEGIN CERTIFICATE-----", false, false},
        {"off without CA", false, {}, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ParameterSet parameters = broker(u"127.0.0.1"_s, 8883);
        useTls(parameters, k.ca, k.serverAuthentication);
        const BrokerSettings s = settings(parameters);
        EXPECT_EQ(s.refusal.has_value(), k.refused);
        // Even a refused case carries the plan built from the parameters, with TLS on.
        EXPECT_TRUE(s.plan.tls);
        EXPECT_EQ(s.plan.verifyServer, k.verifyServer);
        // The CA is kept either way, to say what it makes of the broker's certificate.
        EXPECT_EQ(s.plan.caCertificate, k.ca);
    }
}

TEST(BrokerOutcomeTest, SaysEachStepInTheUsersWords)
{
    using Step = BrokerOutcome::Step;
    // outcome() fills the fields every text may use: broker.plant:8883, 42 ms taken and a bound of
    // 10 s. Each case then sets the step and the detail.
    const auto outcome = [](Step step, QString detail = {}) {
        BrokerOutcome o;
        o.step = step;
        o.broker = u"broker.plant:8883"_s;
        o.elapsedMs = 42;
        o.boundSeconds = 10;
        o.detail = std::move(detail);
        return o;
    };
    // Version and cipher extend the connected sentence with " over TLSv1.3 with the cipher ...".
    BrokerOutcome tls = outcome(Step::Connected);
    tls.tlsVersion = u"TLSv1.3"_s;
    tls.tlsCipher = u"TLS_AES_256_GCM_SHA384"_s;
    // With clientCertificateGiven, the refusal names the certificate and gives the detail. Without
    // it, the text says none was given and drops the detail, as the "certificate required" case
    // below shows.
    BrokerOutcome given = outcome(Step::ClientCertificateRefused, u"unknown CA"_s);
    given.clientCertificateGiven = true;
    using ServerCheck = BrokerOutcome::ServerCheck;
    // unchecked() starts from the TLS connection and adds what the check against the CA made of
    // the broker's certificate. The text then has two lines: the connection and a note.
    const auto unchecked = [&tls](ServerCheck check, Step step = Step::TlsFailed,
                                  QString detail = {}) {
        BrokerOutcome o = tls;
        o.serverCheck = check;
        o.serverCheckStep = step;
        o.serverCheckDetail = std::move(detail);
        return o;
    };
    // The first line of every unchecked text, ending with the newline that separates it from the
    // note.
    const QString connectedTls = u"Connected to the MQTT broker at broker.plant:8883 in 42 ms over "
                                 "TLSv1.3 with the cipher TLS_AES_256_GCM_SHA384\n"_s;
    const QString notChecked = u"Server authentication is off: the broker's certificate was not "
                               "checked, as the converter will not check it either"_s;
    // detailEntry replaces the library's detail "bad decrypt" with an entry of the text table, in
    // the user's words.
    BrokerOutcome unreadable = outcome(Step::TlsFailed, u"bad decrypt"_s);
    unreadable.detailEntry = BrokerTexts::Key_Unreadable;
    // The note grows with the check. NoCa says only that nothing was checked. CaUnreadable and
    // Passes add a clause after a semicolon. Fails adds the sentence the step would give with
    // server authentication on, and for TlsFailed also its detail after a colon.
    const std::pair<BrokerOutcome, QString> cases[] = {
        {outcome(Step::Connected), u"Connected to the MQTT broker at broker.plant:8883 in 42 ms"_s},
        {tls, u"Connected to the MQTT broker at broker.plant:8883 in 42 ms over TLSv1.3 with the "
              "cipher TLS_AES_256_GCM_SHA384"_s},
        {unchecked(ServerCheck::NoCa), connectedTls + notChecked},
        {unchecked(ServerCheck::CaUnreadable),
         connectedTls + notChecked + u"; the configured server certificate (CA) cannot be read"_s},
        {unchecked(ServerCheck::Passes),
         connectedTls + notChecked +
             u"; checked against the configured server certificate (CA) it passes"_s},
        {unchecked(ServerCheck::Fails, Step::TlsUnknownCa),
         connectedTls + notChecked +
             u". With server authentication on, the test would fail: The certificate of the "
             "MQTT broker at broker.plant:8883 is signed by a certificate authority that the "
             "configuration does not hold"_s},
        {unchecked(ServerCheck::Fails, Step::TlsExpired),
         connectedTls + notChecked +
             u". With server authentication on, the test would fail: The certificate of the "
             "MQTT broker at broker.plant:8883 has expired"_s},
        {unchecked(ServerCheck::Fails, Step::TlsFailed, u"certificate signature failure"_s),
         connectedTls + notChecked +
             u". With server authentication on, the test would fail: The certificate of the "
             "MQTT broker at broker.plant:8883 does not pass the check against the configured "
             "server certificate (CA): certificate signature failure"_s},
        {outcome(Step::NotStarted, u"No MQTT server is configured"_s),
         u"The broker test cannot start: No MQTT server is configured"_s},
        {outcome(Step::NameNotResolved, u"Name or service not known"_s),
         u"The name of the MQTT broker broker.plant:8883 cannot be resolved: Name or service not "
         "known"_s},
        {outcome(Step::AddressRefused),
         u"The MQTT broker broker.plant:8883 is not tried: this program may connect only to "
         "127.0.0.1 and ::1"_s},
        {outcome(Step::NothingListening, u"Connection refused"_s),
         u"Nothing listens at broker.plant:8883, or it cannot be reached: Connection refused"_s},
        {outcome(Step::NoAnswer),
         u"The MQTT broker at broker.plant:8883 gave no answer within 10 s"_s},
        {outcome(Step::TlsExpired),
         u"The certificate of the MQTT broker at broker.plant:8883 has expired"_s},
        {outcome(Step::TlsNotYetValid),
         u"The certificate of the MQTT broker at broker.plant:8883 is not valid yet"_s},
        {outcome(Step::TlsOtherHost),
         u"The certificate of the MQTT broker at broker.plant:8883 is made out for another host"_s},
        {outcome(Step::TlsUnknownCa),
         u"The certificate of the MQTT broker at broker.plant:8883 is signed by a certificate "
         "authority that the configuration does not hold"_s},
        {outcome(Step::TlsFailed, u"wrong version number"_s),
         u"The TLS connection to the MQTT broker at broker.plant:8883 failed: wrong version "
         "number"_s},
        {unreadable, u"The TLS connection to the MQTT broker at broker.plant:8883 failed: the "
                     "client key cannot be read, or its password is wrong"_s},
        {outcome(Step::ClientCertificateRefused, u"certificate required"_s),
         u"The MQTT broker at broker.plant:8883 asks for a client certificate, and the "
         "configuration gives none"_s},
        {given,
         u"The MQTT broker at broker.plant:8883 refused the client certificate: unknown CA"_s},
        {outcome(Step::BadUserNameOrPassword),
         u"The MQTT broker at broker.plant:8883 refused the user name or the password"_s},
        {outcome(Step::NotAuthorised),
         u"The MQTT broker at broker.plant:8883 refused the client: not authorised (a broker "
         "also says so of a wrong user name or password)"_s},
        {outcome(Step::ClientIdRejected),
         u"The MQTT broker at broker.plant:8883 rejected the client id"_s},
        {outcome(Step::ProtocolVersion),
         u"The MQTT broker at broker.plant:8883 does not accept the protocol version MQTT 3.1.1"_s},
        {outcome(Step::BrokerUnavailable),
         u"The MQTT broker at broker.plant:8883 answered but is unavailable"_s},
        {outcome(Step::ConnectionLost, u"The connection was lost."_s),
         u"The MQTT broker at broker.plant:8883 closed the connection: The connection was lost."_s},
        {outcome(Step::Cancelled),
         u"The connection to the MQTT broker at broker.plant:8883 was cancelled"_s},
    };
    // Compared as std::string so that a mismatch prints both texts in full.
    for (const auto& [o, text] : cases) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(o.text(texts()).toStdString(), text.toStdString());
    }

    // In the user's language.
    TextTable german;
    // The table is filled with the default texts first, then with the German language file.
    german.Fill_Default_Texts();
    // KT_TRANSLATIONS_DIR is a string literal macro, joined with the file name at compile time.
    german.Read_Language_File(QStringLiteral(KT_TRANSLATIONS_DIR "/Deutsch.lng"));
    EXPECT_EQ(outcome(Step::NoAnswer).text(german).toStdString(),
              "Der MQTT-Broker unter broker.plant:8883 hat innerhalb von 10 s nicht geantwortet");
    // section(u'\n', 1) keeps the text from the second line on, so only the German note is
    // compared.
    EXPECT_EQ(unchecked(ServerCheck::Fails, Step::TlsExpired)
                  .text(german)
                  .section(u'\n', 1)
                  .toStdString(),
              "Die Server-Authentifizierung ist ausgeschaltet: Das Zertifikat des Brokers wurde "
              "nicht geprüft, da auch der Konverter es nicht prüfen wird. Mit eingeschalteter "
              "Server-Authentifizierung würde der Test scheitern: Das Zertifikat des "
              "MQTT-Brokers unter broker.plant:8883 ist abgelaufen");
}

} // namespace
