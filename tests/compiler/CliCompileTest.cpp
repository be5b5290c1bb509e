/*
 * Runs the command-line program as a child process and checks what it prints and its exit status
 * for the compile and dump-bank commands. Each test copies the small configuration into its own
 * temporary folder, so the bin folder it compiles into starts out missing. The tests show three
 * exit statuses: 0 for success, 1 when a check or a bank is refused, and 2 for missing arguments
 * or unreadable input. Compile results are then read back with dump-bank in its text form and its
 * JSON form.
 */
#include "CompilerTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the exit status and the two output streams of one run; status stays -1 only if the run is
// never filled in.
struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

CliRun cli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KT_CLI_PROGRAM), arguments);
    // Waits at most 60 seconds; exitCode is read afterwards whether or not the process finished in
    // that time.
    process.waitForFinished(60000);
    return {process.exitCode(),
            QString::fromUtf8(TestSupport::printedText(process.readAllStandardOutput())),
            QString::fromUtf8(TestSupport::printedText(process.readAllStandardError()))};
}

// The bank sizes below are the ones the small configuration is expected to compile to, printed as
// one line per bank with its path and byte count.
TEST(CliCompile, CompileWritesThreeBanksThatDumpBankVerifies)
{
    QTemporaryDir dir;
    const QString conf = CompilerTest::copySmallConfiguration(dir);
    const CliRun compile =
        cli({QStringLiteral("--app-dir"), dir.path(), QStringLiteral("compile"), conf});
    ASSERT_EQ(compile.status, 0) << compile.err.toStdString();
    // The expected paths go through toNativeSeparators, so the comparison also holds where the
    // program prints backslashes.
    EXPECT_EQ(compile.out, QDir::toNativeSeparators(QStringLiteral("%1/bin/bank1.bin 2048\n"
                                                                   "%1/bin/bank2.bin 172\n"
                                                                   "%1/bin/bank3.bin 377\n")
                                                        .arg(conf)));
    // Every saved bank must verify in both output forms, and the JSON must report the same bank
    // number as the file name.
    for (int bank = 1; bank <= 3; ++bank) {
        const QString file = conf + QStringLiteral("/bin/bank%1.bin").arg(bank);
        const CliRun text = cli({QStringLiteral("dump-bank"), file});
        EXPECT_EQ(text.status, 0) << text.err.toStdString();
        EXPECT_TRUE(text.out.endsWith(u"verified\n")) << text.out.toStdString();
        const CliRun json = cli({QStringLiteral("dump-bank"), file, QStringLiteral("--json")});
        const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
        EXPECT_EQ(object[u"bank"].toInt(), bank);
        EXPECT_TRUE(object[u"verified"].toBool());
    }
    // Reads the first channel of bank 2 through the JSON, to check the values the compile derived
    // for it.
    const CliRun bank2 = cli({QStringLiteral("dump-bank"), conf + QStringLiteral("/bin/bank2.bin"),
                              QStringLiteral("--json")});
    const QJsonObject channel =
        QJsonDocument::fromJson(bank2.out.toUtf8()).object()[u"channels"][0].toObject();
    EXPECT_EQ(channel[u"bit_rate_text"].toString(), u"COM2");
    EXPECT_EQ(channel[u"min_cycle_time"].toInt(), 2300);
}

TEST(CliCompile, ExitStatusTellsRefusalFromUnreadableInput)
{
    QTemporaryDir dir;
    const QString conf = CompilerTest::copySmallConfiguration(dir);
    // No configuration argument, a missing folder and a missing bank file all count as unreadable
    // input, which is status 2.
    EXPECT_EQ(cli({QStringLiteral("compile")}).status, 2);
    EXPECT_EQ(cli({QStringLiteral("compile"), dir.filePath(QStringLiteral("none"))}).status, 2);
    EXPECT_EQ(cli({QStringLiteral("dump-bank"), dir.filePath(QStringLiteral("none.bin"))}).status,
              2);

    // Unchecked: the compiler's own refusals, not the checks', which come first otherwise.
    TestSupport::writeFile(conf + QStringLiteral("/MQTT_Set_Topic.xml"), "<MQTT_Set_Topic/>");
    // The MQTT file lacks its required element, so the compiler refuses it even with --unchecked;
    // the status is still 2, and no bin folder is left behind.
    const CliRun broken = cli({QStringLiteral("compile"), conf, QStringLiteral("--unchecked")});
    EXPECT_EQ(broken.status, 2);
    EXPECT_TRUE(broken.err.contains(u"it has no element MQTT_Publish")) << broken.err.toStdString();
    EXPECT_FALSE(QDir(conf + QStringLiteral("/bin")).exists());

    TestSupport::writeFile(conf + QStringLiteral("/MQTT_Set_Topic.xml"),
                           "<MQTT_Set_Topic><MQTT_Publish/><MQTT_Subscribe/></MQTT_Set_Topic>");
    // A key of 0x20000 (131072) bytes is too large for bank 3, so this compile fails with status 1
    // rather than 2.
    TestSupport::writeFile(conf + QStringLiteral("/ParGen.xml"),
                           "<Par_Gen><TLS_Client_Auth_Key>" + QByteArray(0x20000, 'k') +
                               "</TLS_Client_Auth_Key></Par_Gen>");
    const CliRun large = cli({QStringLiteral("compile"), conf, QStringLiteral("--unchecked")});
    EXPECT_EQ(large.status, 1);
    EXPECT_TRUE(large.err.contains(u"Bank 3 cannot be written")) << large.err.toStdString();

    // A corrupted bank does not verify.
    const QString bank = dir.filePath(QStringLiteral("bank1.bin"));
    // A file of 2048 bytes, each 0x01, has the size of bank 1 but fails its checksum.
    TestSupport::writeFile(bank, QByteArray(2048, '\1'));
    const CliRun dump = cli({QStringLiteral("dump-bank"), bank});
    EXPECT_EQ(dump.status, 1);
    EXPECT_TRUE(dump.err.contains(u"checksum")) << dump.err.toStdString();
}

// Nothing is compiled that the tool's own checks refuse, unless asked for (a value the converter
// does not receive; one it cannot hold the compiler refuses as well).
TEST(CliCompile, RefusesWhatTheChecksRefuseUnlessUnchecked)
{
    QTemporaryDir dir;
    const QString conf = CompilerTest::copySmallConfiguration(dir);
    const QString parameters = conf + QStringLiteral("/ParGen.xml");
    // Port 10000 is added to an otherwise valid ParGen.xml so that only the tool's own check
    // refuses it.
    TestSupport::writeFile(parameters,
                           TestSupport::readFile(parameters)
                               .replace("</Par_Gen>", "<WiFi_Port>10000</WiFi_Port></Par_Gen>"));
    const QStringList compile{QStringLiteral("--app-dir"), dir.path(), QStringLiteral("compile"),
                              conf};
    const CliRun refused = cli(compile);
    EXPECT_EQ(refused.status, 1);
    // The exact text is compared, so any change to the check's message or to the program's prefix
    // must also be made here.
    EXPECT_EQ(refused.err.toStdString(),
              "kt40512-cli compile: Error WiFi!! Port must be between 0 and 65535 and must not "
              "be 10000\n");
    EXPECT_FALSE(QDir(conf + QStringLiteral("/bin")).exists());

    // The same arguments with --unchecked skip the check, so the compile succeeds and bank 1 is
    // saved.
    const CliRun unchecked = cli(compile + QStringList{QStringLiteral("--unchecked")});
    EXPECT_EQ(unchecked.status, 0) << unchecked.err.toStdString();
    EXPECT_TRUE(QFile::exists(conf + QStringLiteral("/bin/bank1.bin")));

    // A file the checks cannot read is unreadable input, as for the compiler.
    TestSupport::writeFile(parameters, "<Par_Gen>");
    // An unclosed Par_Gen element makes the checks fail to parse the file, which gives status 2
    // and names the XML error.
    const CliRun unreadable = cli(compile);
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_TRUE(unreadable.err.contains(u"not well-formed")) << unreadable.err.toStdString();
}

} // namespace
