// kt40512-cli iodd, run as the user runs it: exit status, output channel, --json, --app-dir.

#include "IoddTestSupport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace IoddTest;

namespace {

// Starts the command-line program as a separate process and checks its iodd command: the exit
// status, what it writes on standard output and standard error, the --json form, and that
// --app-dir points it at the standard definitions. runCli collects status and both channels into a
// CliRun. Before each test the fixture fills a temporary application folder with both standard
// definitions files under IOLink_StaDef. Bad usage and unreadable input run as a table of argument
// lists, each expected to exit with 2 and to write only to standard error.
struct CliRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(KT_CLI_PROGRAM), arguments);
    CliRun run;
    // Waits at most 60 seconds. On a timeout a failure is recorded and the run comes back with
    // status -1 and no output.
    if (!process.waitForFinished(60000)) {
        ADD_FAILURE() << "kt40512-cli did not finish";
        return run;
    }
    // A crash also gives -1, so only a normal exit can match an expected status.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = TestSupport::printedText(process.readAllStandardOutput());
    run.err = TestSupport::printedText(process.readAllStandardError());
    return run;
}

// An application folder with our standard definitions in IOLink_StaDef.
class CliIodd : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_app.isValid());
        const QString staDef = m_app.filePath(QStringLiteral("IOLink_StaDef"));
        ASSERT_TRUE(QDir().mkpath(staDef));
        // The copy results are not checked here; the JSON test below expects the definitions to be
        // found.
        for (const QString& name : {TIODD::StandardDefinitions11, TIODD::StandardDefinitions101})
            QFile::copy(fixtureStandardDefinitions() + name, staDef + u'/' + name);
    }
    QTemporaryDir m_app;
};

TEST_F(CliIodd, PrintsJsonWithTheAppFoldersStandardDefinitions)
{
    // --app-dir comes before the command here and after the file in the next test, so both orders
    // must work.
    const CliRun run = runCli({QStringLiteral("--app-dir"), m_app.path(), QStringLiteral("iodd"),
                               TestSupport::dataPath(QStringLiteral("iodd/DeviceRules.xml")),
                               QStringLiteral("--json")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    QJsonParseError error;
    const QJsonObject json = QJsonDocument::fromJson(run.out, &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
    EXPECT_EQ(json[u"identity"][u"deviceName"].toString(), QStringLiteral("Rules Device"));
    // False only because SetUp copied the standard definitions into the application folder.
    EXPECT_FALSE(json[u"standardDefinitions"][u"missing"].toBool());
    EXPECT_EQ(json[u"events"].toArray().size(), 3);
    EXPECT_TRUE(run.err.isEmpty());
}

TEST_F(CliIodd, PrintsTextByDefault)
{
    const CliRun run =
        runCli({QStringLiteral("iodd"),
                TestSupport::dataPath(QStringLiteral("iodd/Revision10WithBaudrate.xml")),
                QStringLiteral("--app-dir"), m_app.path()});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("Vendor: Old Maker"));
    EXPECT_TRUE(run.out.contains("bit rate \"COM2\" (code 2)"));
    // A file with the old revision is reported with the 1.0.1 standard definitions file.
    EXPECT_TRUE(run.out.contains("Standard definitions: IODD-StandardDefinitions1.0.1.xml\n"));
}

TEST_F(CliIodd, BadUsageAndUnreadableInputExitWithTwo)
{
    const QString rules = TestSupport::dataPath(QStringLiteral("iodd/DeviceRules.xml"));
    // In order: no arguments, no file, an unknown option, two files, an unknown command, --app-dir
    // without its folder, an absent file, a file that is not well-formed, and a file whose root is
    // not a device. None of them passes --app-dir.
    const QStringList cases[] = {
        {},
        {QStringLiteral("iodd")},
        {QStringLiteral("iodd"), rules, QStringLiteral("--xml")},
        {QStringLiteral("iodd"), rules, rules},
        {QStringLiteral("no-such-command")},
        {QStringLiteral("iodd"), rules, QStringLiteral("--app-dir")},
        {QStringLiteral("iodd"), m_app.filePath(QStringLiteral("absent.xml"))},
        {QStringLiteral("iodd"), TestSupport::dataPath(QStringLiteral("iodd/NotWellFormed.xml"))},
        {QStringLiteral("iodd"), TestSupport::dataPath(QStringLiteral("iodd/RootNotIODevice.xml"))},
    };
    for (const QStringList& arguments : cases) {
        const CliRun run = runCli(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << arguments.join(u' ').toStdString();
    }
    // The refusal message must name the file that was refused.
    const CliRun refused =
        runCli({QStringLiteral("iodd"),
                TestSupport::dataPath(QStringLiteral("iodd/RootNotIODevice.xml"))});
    EXPECT_TRUE(refused.err.contains("RootNotIODevice.xml"));
}

} // namespace
