// No password, no private key and no key password of a configuration reaches any output of the
// command line: the change listing and page, the check's messages, the compile, the bank dumps
// in both forms and the commissioning report in both forms. The dumps show them only when asked.

#include "PdfTestSupport.h"
#include "iolink/CliTestSupport.h"
#include "support/TestCertificates.h"
#include "support/TestConfigurations.h"

#include "parameters/ParameterKey.h"

#include <QDir>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;
using TestConfigurations::Configurations;

namespace {

// The key block is no valid key: the masks must not depend on reading it.
const QString KeyBody = u"MIIEvQIBADANBgkqhkiG9w0BAQEFAASCBKcwggSjAgEAAoIBAQC7leaked"_s;
const QString Key =
    u"-----BEGIN PRIVATE KEY-----\n"_s + KeyBody + u"\n-----END PRIVATE KEY-----\n"_s;
const QString MqttPassword = u"Mq-Secret-41"_s;
const QString WebPassword = u"Wb3S3c"_s;
const QString KeyPassword = u"Kp-Secret-77"_s;

TEST(CliSecrets, NoSecretReachesAnyOutput)
{
    KT_REQUIRE_TEST_CERTIFICATES();
    const Configurations folders;
    folders.editParameters([](ParameterSet& parameters) {
        const std::pair<ParameterKey, QString> values[] = {
            {ParameterKey::MQTT_Password, MqttPassword},
            {ParameterKey::WebServer_Password, WebPassword},
            {ParameterKey::TLS_Enable, u"1"_s},
            {ParameterKey::TLS_En_Server_Auth, u"1"_s},
            {ParameterKey::TLS_Server_Auth_Certificate, TestCertificates::text(u"ca"_s) + Key},
            {ParameterKey::TLS_En_Client_Auth, u"1"_s},
            {ParameterKey::TLS_Client_Auth_Certificate, TestCertificates::text(u"valid"_s) + Key},
            {ParameterKey::TLS_Client_Auth_Key, Key},
            {ParameterKey::TLS_Client_Auth_Key_Password, KeyPassword},
        };
        for (const auto& [key, value] : values)
            parameters.setValue(key, value);
    });
    QList<std::pair<QString, QByteArray>> outputs; // what printed it, and what it printed
    const auto run = [&](const QString& name, const QStringList& arguments) {
        const CliRun done = runCli(arguments, folders.app());
        outputs.append({name + u" (out)"_s, done.out});
        outputs.append({name + u" (err)"_s, done.err});
        return done;
    };
    const QString scratch = folders.app() + u"/outputs"_s;
    QDir().mkpath(scratch);

    run(u"diff"_s,
        {u"diff"_s, folders.before(), folders.after(), u"--html"_s, scratch + u"/diff.html"_s});
    outputs.append({u"diff --html"_s, TestSupport::readFile(scratch + u"/diff.html"_s)});
    run(u"check"_s, {u"check"_s, folders.after()});
    const CliRun compile = run(u"compile"_s, {u"compile"_s, folders.after()});
    ASSERT_EQ(compile.status, 0) << compile.err.constData();
    for (const char* bank : {"bank1.bin", "bank3.bin"}) {
        const QString file = folders.afterFile(u"bin/"_s + QString::fromLatin1(bank));
        run(u"dump-bank"_s, {u"dump-bank"_s, file});
        run(u"dump-bank --json"_s, {u"dump-bank"_s, file, u"--json"_s});
    }
    const QString html = scratch + u"/report.html"_s;
    const QString pdf = scratch + u"/report.pdf"_s;
    const CliRun report =
        run(u"report"_s, {u"report"_s, folders.after(), u"--html"_s, html, u"--pdf"_s, pdf});
    ASSERT_EQ(report.status, 0) << report.err.constData();
    outputs.append({u"report --html"_s, TestSupport::readFile(html)});
    if (!TestSupport::hostProgram(u"pdftotext"_s).isEmpty()) {
        outputs.append({u"report --pdf"_s,
                        PdfTest::runTool(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s,
                                                          TestSupport::hostFileName(pdf), u"-"_s})
                            .toUtf8()});
    }

    for (const auto& [name, printed] : outputs) {
        for (const QString& secret :
             {u"PRIVATE KEY"_s, KeyBody.left(20), MqttPassword, WebPassword, KeyPassword})
            EXPECT_FALSE(printed.contains(secret.toUtf8()))
                << name.toStdString() << " shows " << secret.toStdString();
    }
    // The dumps do show them when asked: the banks hold them, and the masks above hid them.
    const CliRun bank3 =
        runCli({u"dump-bank"_s, folders.afterFile(u"bin/bank3.bin"_s), u"--show-secrets"_s},
               folders.app());
    for (const QString& secret : {MqttPassword, KeyPassword, KeyBody})
        EXPECT_TRUE(bank3.out.contains(secret.toUtf8())) << secret.toStdString();
    EXPECT_TRUE(bank3.out.contains("PRIVATE KEY"));
    const CliRun bank1 = runCli(
        {u"dump-bank"_s, folders.afterFile(u"bin/bank1.bin"_s), u"--json"_s, u"--show-secrets"_s},
        folders.app());
    EXPECT_TRUE(bank1.out.contains(WebPassword.toUtf8())) << bank1.out.constData();
}

// A mask keeps the length of what it hides and leaves an empty field empty; the certificates
// of a certificate field are shown, the key pasted beside them is not.
TEST(CliSecrets, TheDumpMasksByAFixedTextWithTheLength)
{
    KT_REQUIRE_TEST_CERTIFICATES();
    const Configurations folders;
    folders.editParameters([](ParameterSet& parameters) {
        parameters.setValue(ParameterKey::MQTT_Password, MqttPassword);
        parameters.setValue(ParameterKey::TLS_Enable, u"1"_s);
        parameters.setValue(ParameterKey::TLS_En_Client_Auth, u"1"_s);
        parameters.setValue(ParameterKey::TLS_Client_Auth_Certificate,
                            TestCertificates::text(u"valid"_s) + Key);
        parameters.setValue(ParameterKey::TLS_Client_Auth_Key, Key);
    });
    ASSERT_EQ(runCli({u"compile"_s, folders.after()}, folders.app()).status, 0);
    const CliRun text =
        runCli({u"dump-bank"_s, folders.afterFile(u"bin/bank3.bin"_s)}, folders.app());
    EXPECT_EQ(text.status, 0) << text.err.constData();
    EXPECT_TRUE(text.out.contains("password: \"(hidden, 12 characters)\"\n"))
        << text.out.constData();
    EXPECT_TRUE(text.out.contains("tls_client_key: \"(hidden, " + QByteArray::number(Key.size()) +
                                  " characters)\"\n"))
        << text.out.constData();
    EXPECT_TRUE(text.out.contains("tls_client_key_password: \"\"\n")) << text.out.constData();
    EXPECT_TRUE(text.out.contains("-----BEGIN CERTIFICATE-----")) << text.out.constData();
    EXPECT_FALSE(text.out.contains("PRIVATE KEY")) << text.out.constData();
    const CliRun json =
        runCli({u"dump-bank"_s, folders.afterFile(u"bin/bank3.bin"_s), u"--json"_s}, folders.app());
    EXPECT_TRUE(json.out.contains("\"password\": \"(hidden, 12 characters)\""))
        << json.out.constData();
}

} // namespace
