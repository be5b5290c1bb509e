// kt40512-cli diff, run as the user runs it: the listing, the HTML page and the exit status.

#include "support/TestConfigurations.h"

#include "iolink/CliTestSupport.h"
#include "mqtt/TopicColumns.h"
#include "parameters/ParameterKey.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;
using TestConfigurations::Configurations;

namespace {

CliRun diff(const Configurations& folders, QStringList more = {})
{
    return runCli(QStringList{u"diff"_s, folders.before(), folders.after()} + more, folders.app());
}

QByteArray title(const Configurations& folders)
{
    return "Changes from " + folders.before().toUtf8() + " to " + folders.after().toUtf8() + "\n";
}

TEST(CliDiff, IdenticalCopiesExitWithZero)
{
    const Configurations folders;
    const CliRun run = diff(folders);
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.out, title(folders) + "No differences in the settings\n"
                                        "Banks\n"
                                        "  The banks are the same\n");
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
}

TEST(CliDiff, ChangesAreListedBySectionAndTheBanksThatDifferBySize)
{
    const Configurations folders;
    folders.editParameters([](ParameterSet& parameters) {
        parameters.setValue(ParameterKey::MQTT_Server_Port, u"1884"_s);
    });
    folders.editChannels([](IoLinkConfiguration& c) { c.setPin4Mode(1, u"DIn"_s); });
    const CliRun run = diff(folders);
    EXPECT_EQ(run.status, 1) << run.err.constData();
    const QList<QByteArray> lines = run.out.split('\n');
    ASSERT_GE(lines.size(), 8) << run.out.constData();
    EXPECT_EQ(lines.mid(1, 6), (QList<QByteArray>{
                                   "Communication Parameters",
                                   R"(  MQTT | Server Port | changed | "18830" -> "1884")",
                                   "IO-Link Channels",
                                   R"(  Channel #01 | Pin 4 Mode | changed | "IO-Link" -> "DIn")",
                                   "Banks",
                                   "  The banks differ",
                               }));
    for (const QByteArray& line : lines.mid(7, lines.size() - 8)) {
        EXPECT_TRUE(QRegularExpression(u"^  Bank [123]: \\d+ bytes before, \\d+ bytes after$"_s)
                        .match(QString::fromUtf8(line))
                        .hasMatch())
            << line.constData();
    }
}

struct ExitCase {
    const char* name;
    std::function<void(const Configurations&)> edit;
    int status;
    const char* line; // a line the listing holds
};

void PrintTo(const ExitCase& exitCase, std::ostream* out)
{
    *out << exitCase.name;
}

const ExitCase exitCases[] = {
    // The compiler reads no Wi-Fi setting: the settings differ, the banks do not.
    {"SettingTheBanksDoNotHold",
     [](const Configurations& f) {
         f.editParameters([](ParameterSet& parameters) {
             parameters.setValue(ParameterKey::WiFi_SSID, u"plant-net"_s);
         });
     },
     1, "  The banks are the same"},
    // Neither the tool nor the compiler reads the Ethernet DNS address, which the parameter
    // window does not offer and writes with its default at every save: no setting differs.
    {"KeyTheToolNeverReads",
     [](const Configurations& f) {
         f.replaceIn(TestConfigurations::ParGenName, "</Par_Gen>",
                     "<Ethernet_DNS1>10</Ethernet_DNS1></Par_Gen>");
     },
     0, "No differences in the settings"},
    // The device's copy now states its transport layer, which the converter is sent: named as
    // the device's identity page names it.
    {"PhysicalLayerOfTheCopy",
     [](const Configurations& f) {
         f.replaceIn(u"IODD/Word16InThreeEvents.xml"_s, "</ProfileBody>",
                     "</ProfileBody><CommNetworkProfile><TransportLayers><PhysicalLayer "
                     "bitrate=\"COM2\" minCycleTime=\"2300\"/></TransportLayers>"
                     "</CommNetworkProfile>");
     },
     1, R"(  Channel #01 | BitRate | changed | "" -> "COM2")"},
};

class ExitStatus : public testing::TestWithParam<ExitCase> {};

TEST_P(ExitStatus, SaysWhetherSettingsAndBanksAreTheSame)
{
    const ExitCase& exitCase = GetParam();
    const Configurations folders;
    exitCase.edit(folders);
    const CliRun run = diff(folders);
    EXPECT_EQ(run.status, exitCase.status) << run.out.constData() << run.err.constData();
    EXPECT_TRUE(run.out.split('\n').contains(exitCase.line)) << run.out.constData();
}

INSTANTIATE_TEST_SUITE_P(CliDiff, ExitStatus, testing::ValuesIn(exitCases),
                         [](const testing::TestParamInfo<ExitCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(CliDiff, ASecretIsReportedChangedAndNeverShown)
{
    const Configurations folders;
    folders.editParameters([](ParameterSet& parameters) {
        parameters.setValue(ParameterKey::MQTT_Password, u"old-Secret-1"_s);
        parameters.setValue(ParameterKey::WebServer_Password, u"pw-Web7"_s); // 7: the most it holds
    });
    folders.copyToBefore(TestConfigurations::ParGenName);
    ASSERT_EQ(diff(folders).status, 0); // both sides hold the same secrets first
    folders.editParameters([](ParameterSet& parameters) {
        parameters.setValue(ParameterKey::MQTT_Password, u"new-Secret-2"_s);
        parameters.setValue(ParameterKey::TLS_Client_Auth_Key,
                            u"-----BEGIN PRIVATE KEY-----\nMIIE-key-body\n"_s);
    });
    QTemporaryDir pages;
    const QString page = pages.filePath(u"report.html"_s);
    const CliRun run = diff(folders, {u"--html"_s, page});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.contains("\n  MQTT | Password | changed\n")) << run.out.constData();
    EXPECT_TRUE(run.out.contains("\n  TLS (Transport Layer Security) | Client Key | set\n"))
        << run.out.constData();
    const QByteArray html = TestSupport::readFile(page);
    ASSERT_FALSE(html.isEmpty());
    for (const char* secret : {"Secret", "pw-Web", "MIIE", "PRIVATE KEY"}) {
        for (const QByteArray& printed : {run.out, run.err, html})
            EXPECT_FALSE(printed.contains(secret)) << secret;
    }
}

TEST(CliDiff, TheHtmlPageShowsEveryTextOfAConfigurationAsText)
{
    const Configurations folders;
    const QString script = u"<script>alert(\"x\")</script>"_s;
    folders.editTopics([&](TopicFile::Content& topics) {
        topics.publish.setCell(1, TopicColumns::Topic, script);
        topics.publish.setCell(0, TopicColumns::PublishMnemonic, u"a & b\nsecond line"_s);
    });
    folders.replaceIn(u"IODD/Word16InThreeEvents.xml"_s, R"(value="Word Device")",
                      R"(value="&lt;img onerror=alert(1)&gt;")");
    folders.replaceIn(u"IODD/Word16InThreeEvents.xml"_s, R"(<ProfileHeader>)",
                      R"(<DocumentInfo version="&lt;b&gt;2"/><ProfileHeader>)");
    QTemporaryDir pages;
    const QString page = pages.filePath(u"report.html"_s);
    const CliRun run = diff(folders, {u"--html"_s, page});
    ASSERT_EQ(run.status, 1) << run.err.constData();
    const QByteArray html = TestSupport::readFile(page);
    EXPECT_TRUE(html.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(html.contains("&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;"));
    EXPECT_TRUE(html.contains("&lt;img onerror=alert(1)&gt;"));
    EXPECT_TRUE(html.contains("&lt;b&gt;2"));
    EXPECT_TRUE(html.contains("a &amp; b\nsecond line"));
    // Nothing of a configuration became markup, and nothing is fetched from elsewhere.
    for (const char* tag : {"<script", "<img", "<b>", "src=", "href=", "url(", "@import"})
        EXPECT_FALSE(html.contains(tag)) << tag;
    // The listing keeps each change on one line.
    EXPECT_TRUE(run.out.contains(
        "\n  Row 1: demo/level | Mnemonic | changed | \"tank level\" -> \"a & b\\nsecond line\"\n"))
        << run.out.constData();
    EXPECT_TRUE(run.out.contains("\n  Row 2: <script>alert(\"x\")</script> | Topic | changed | "
                                 "\"demo/raw\" -> \"<script>alert(\\\"x\\\")</script>\"\n"))
        << run.out.constData();
}

// A text that overrides the direction of what follows it is shown as its escape in the listing
// and as a visible code in the page, so that neither can be made to read otherwise.
TEST(CliDiff, DirectionOverridesAreShownAsEscapes)
{
    const Configurations folders;
    const QString overrides =
        u"demo/\u202Egnp.exe\u202C/\u2066x\u2069/\u202A\u202B\u202D\u2067\u2068"_s;
    folders.editTopics([&](TopicFile::Content& topics) {
        topics.publish.setCell(0, TopicColumns::Topic, overrides);
    });
    QTemporaryDir pages;
    const QString page = pages.filePath(u"report.html"_s);
    const CliRun run = diff(folders, {u"--html"_s, page});
    ASSERT_EQ(run.status, 1) << run.err.constData();
    const QByteArray shown =
        R"(demo/\u202Egnp.exe\u202C/\u2066x\u2069/\u202A\u202B\u202D\u2067\u2068)";
    EXPECT_TRUE(run.out.contains("| \"demo/level\" -> \"" + shown + "\"\n")) << run.out.constData();
    const QByteArray html = TestSupport::readFile(page);
    EXPECT_TRUE(html.contains(shown)) << html.constData();
    for (const char16_t override :
         {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066, 0x2067, 0x2068, 0x2069}) {
        const QByteArray bytes = QString(QChar(override)).toUtf8();
        EXPECT_FALSE(run.out.contains(bytes)) << int(override);
        EXPECT_FALSE(run.err.contains(bytes)) << int(override);
        EXPECT_FALSE(html.contains(bytes)) << int(override);
    }
}

TEST(CliDiff, AnUnreadableFileIsNamedAndTheRestIsCompared)
{
    const Configurations folders;
    folders.editChannels([](IoLinkConfiguration& c) { c.setPin4Mode(1, u"DIn"_s); });
    TestSupport::writeFile(folders.afterFile(TestConfigurations::ParGenName), "<Par_Gen><broken>");
    const CliRun run = diff(folders);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith(
        "kt40512-cli diff: " + QDir::toNativeSeparators(folders.after()).toUtf8() +
        ": The file \"" +
        QDir::toNativeSeparators(folders.afterFile(TestConfigurations::ParGenName)).toUtf8() +
        "\" is not well-formed XML"))
        << run.err.constData();
    EXPECT_TRUE(run.out.contains(R"(  Channel #01 | Pin 4 Mode | changed | "IO-Link" -> "DIn")"))
        << run.out.constData();
    EXPECT_TRUE(run.out.contains("\n  The banks could not be compared\n")) << run.out.constData();
}

struct UsageCase {
    const char* name;
    std::function<QStringList(const Configurations&, const QString& scratch)> arguments;
    const char* error; // the start of what standard error says
};

void PrintTo(const UsageCase& usageCase, std::ostream* out)
{
    *out << usageCase.name;
}

const UsageCase usageCases[] = {
    {"NoFolder", [](const Configurations&, const QString&) { return QStringList{}; },
     "usage: kt40512-cli diff CONFIG_A CONFIG_B [--html FILE]"},
    {"OneFolder", [](const Configurations& f, const QString&) { return QStringList{f.before()}; },
     "usage: kt40512-cli diff CONFIG_A CONFIG_B [--html FILE]"},
    {"ThreeFolders",
     [](const Configurations& f, const QString&) {
         return QStringList{f.before(), f.after(), f.after()};
     },
     "kt40512-cli diff: unexpected argument"},
    {"HtmlWithoutItsFile",
     [](const Configurations& f, const QString&) {
         return QStringList{f.before(), f.after(), u"--html"_s};
     },
     "kt40512-cli diff: unexpected argument \"--html\""},
    {"UnknownOption",
     [](const Configurations& f, const QString&) {
         return QStringList{f.before(), f.after(), u"--json"_s};
     },
     "kt40512-cli diff: unexpected argument \"--json\""},
    {"MissingFolder",
     [](const Configurations& f, const QString& scratch) {
         return QStringList{f.before(), scratch + u"/nowhere"_s};
     },
     "kt40512-cli diff: The configuration folder \""},
    {"FolderWithoutConfigurationFiles",
     [](const Configurations& f, const QString& scratch) {
         return QStringList{scratch, f.after()};
     },
     "kt40512-cli diff: "},
    {"HtmlFileThatCannotBeWritten",
     [](const Configurations& f, const QString& scratch) {
         return QStringList{f.before(), f.after(), u"--html"_s,
                            scratch + u"/no/such/folder.html"_s};
     },
     "kt40512-cli diff: "},
};

class BadUsage : public testing::TestWithParam<UsageCase> {};

TEST_P(BadUsage, ExitsWithTwoAndSaysWhy)
{
    const UsageCase& usageCase = GetParam();
    const Configurations folders;
    QTemporaryDir scratch;
    const CliRun run = runCli(QStringList{u"diff"_s} + usageCase.arguments(folders, scratch.path()),
                              folders.app());
    EXPECT_EQ(run.status, 2) << run.out.constData() << run.err.constData();
    EXPECT_TRUE(run.err.startsWith(usageCase.error)) << run.err.constData();
}

INSTANTIATE_TEST_SUITE_P(CliDiff, BadUsage, testing::ValuesIn(usageCases),
                         [](const testing::TestParamInfo<UsageCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
