#include "common/FileBytes.h"
#include "common/NativeFiles.h"
#include "configuration/ConfigurationFolder.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/IoLinkNumbers.h"
#include "iolink/PortLayout.h"
#include "texts/TextTable.h"

#include "iolink/CliTestSupport.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

using IoLinkTest::runCli;

namespace {

const QString ParGenName = QStringLiteral("ParGen.xml");
const QString SetAccessName = QStringLiteral("IOLink_SetAccess.xml");
const QString TopicName = QStringLiteral("MQTT_Set_Topic.xml");

QString examplePath(const QString& relativePath)
{
    return QStringLiteral(KT_EXAMPLES_DIR "/") + relativePath;
}

// A configuration the tool itself made: the example's parameters and topics, channel 1 in
// IO-Link mode with a 16-bit datum in and three events, as the IO-Link step saves it.
class Folder final {
public:
    explicit Folder(const char* device = "Word16InThreeEvents.xml",
                    const QString& catalog = TestSupport::dataPath(QStringLiteral("iolink")))
    {
        QDir().mkpath(m_app.filePath(QStringLiteral("IOLink_StaDef")));
        m_conf = m_app.filePath(QStringLiteral("Conf"));
        QDir().mkpath(m_conf + QStringLiteral("/bin"));
        for (const QString& name : {ParGenName, TopicName})
            TestSupport::writeFile(
                file(name), TestSupport::readFile(examplePath(QStringLiteral("SimDemo/") + name)));
        IoLinkConfiguration configuration(
            PortLayout::fromParGen(file(ParGenName)),
            {m_conf, catalog, m_app.filePath(QStringLiteral("IOLink_StaDef/"))});
        EXPECT_EQ(configuration.Insert_IODD_File(1, QString::fromLatin1(device)),
                  IoLinkConfiguration::InsertResult::Inserted);
        configuration.setPin4Mode(1, QStringLiteral("IO-Link"));
        configuration.Add_Name_to_Configuration();
        configuration.Save_Configuration(file(SetAccessName));
        // Banks of an earlier update, which a refused compile must leave as they are.
        for (int bank = 1; bank <= 3; ++bank)
            TestSupport::writeFile(bankPath(bank), QByteArray("earlier bank ") + char('0' + bank));
    }

    QString file(const QString& name) const { return m_conf + u'/' + name; }
    QString bankPath(int bank) const
    {
        return m_conf + QStringLiteral("/bin/bank%1.bin").arg(bank);
    }
    const QString& conf() const { return m_conf; }
    QString app() const { return m_app.path(); }

    void replaceIn(const QString& name, const QByteArray& from, const QByteArray& to) const
    {
        QByteArray bytes = TestSupport::readFile(file(name));
        ASSERT_TRUE(bytes.contains(from)) << from.constData();
        TestSupport::writeFile(file(name), bytes.replace(from, to));
    }

    QList<QByteArray> banks() const
    {
        QList<QByteArray> banks;
        for (int bank = 1; bank <= 3; ++bank)
            banks.append(TestSupport::readFile(bankPath(bank)));
        return banks;
    }

private:
    QTemporaryDir m_app;
    QString m_conf;
};

const QByteArray PdInEnd = "</ProcessDataIn>";

QByteArray publishRow(const QByteArray& topic, const QByteArray& qos = "0",
                      const QByteArray& dataType = "Int", const QByteArray& position = "0")
{
    return "<row Topic=\"" + topic + "\" Retained=\"N\" QoS=\"" + qos + "\" DataType=\"" +
           dataType + "\" Dimension=\"2\" Position=\"" + position +
           "\" IPAddress=\"\" InputTemplate=\"\" Template=\"\" OnChange=\"Y\" OnTimer=\"N\" "
           "Time=\"\" Mnemonic=\"\"/>";
}

const QByteArray BadRow = publishRow("bad/#/+", "7", "Bogus", "99999");

// Rows t/1 ... up to `count` rows in all, `last` the last of them.
QByteArray topicRows(int count, const QByteArray& last)
{
    QByteArray rows;
    for (int row = 1; row < count; ++row)
        rows += publishRow("t/" + QByteArray::number(row));
    return rows + last;
}

struct BrokenCase {
    const char* name;
    std::function<void(const Folder&)> breakIt;
    // What the check says when it refuses; empty when the configuration passes.
    const char* refusal;
    const char* device = "Word16InThreeEvents.xml";
};

void PrintTo(const BrokenCase& broken, std::ostream* out)
{
    *out << broken.name;
}

class CheckAndCompileAgree : public testing::TestWithParam<BrokenCase> {};

TEST_P(CheckAndCompileAgree, BothRefuseWithBinUntouchedOrBothPassWithTheSameBanks)
{
    const BrokenCase& broken = GetParam();
    const QString catalog = QString::fromLatin1(broken.device).startsWith(u"ThreeHundred")
                                ? TestSupport::dataPath(QStringLiteral("configuration"))
                                : TestSupport::dataPath(QStringLiteral("iolink"));
    const Folder folder(broken.device, catalog);
    broken.breakIt(folder);
    const QList<QByteArray> earlier = folder.banks();

    const IoLinkTest::CliRun check = runCli({QStringLiteral("check"), folder.conf()}, folder.app());
    const IoLinkTest::CliRun compile =
        runCli({QStringLiteral("compile"), folder.conf()}, folder.app());
    if (QByteArray(broken.refusal).isEmpty()) {
        EXPECT_EQ(check.status, 0) << check.err.constData();
        ASSERT_EQ(compile.status, 0) << compile.err.constData();
        // The banks written are those the check compiled from what it saw.
        TextTable texts;
        texts.Fill_Default_Texts();
        const ConfigurationFolder::Check inMemory =
            ConfigurationFolder(folder.conf(), folder.app()).check(texts, u'.');
        ASSERT_TRUE(inMemory.passed());
        EXPECT_EQ(folder.banks(), (QList<QByteArray>{inMemory.banks.bank(1), inMemory.banks.bank(2),
                                                     inMemory.banks.bank(3)}));
        return;
    }
    EXPECT_EQ(check.status, 1) << check.err.constData();
    EXPECT_TRUE(check.err.contains(broken.refusal)) << check.err.constData();
    EXPECT_EQ(compile.status, 1) << compile.err.constData();
    EXPECT_TRUE(compile.err.contains(broken.refusal)) << compile.err.constData();
    EXPECT_EQ(folder.banks(), earlier);
}

const auto Unbroken = [](const Folder&) {};

INSTANTIATE_TEST_SUITE_P(
    Configurations, CheckAndCompileAgree,
    testing::Values(
        BrokenCase{"Unbroken", Unbroken, ""},
        BrokenCase{"ARowTheDeviceDoesNotDefine",
                   [](const Folder& f) {
                       f.replaceIn(SetAccessName, "</ProcessData>",
                                   "<ProcessDataOut><PD_Record VariableId=\"PdOut\" SubIndex=\"\" "
                                   "BitLength=\"64\" Gradient=\"1\" Offset=\"0\" UnitCode=\"-1\" "
                                   "Position=\"60000\" Bit=\"0\" BitOffset=\"0\"/>"
                                   "</ProcessDataOut></ProcessData>");
                   },
                   "Process Data Out, row 1 (PD_Record Id PdOut, SubIndex ) is not defined"},
        BrokenCase{"ARowPastTheEndOfTheList",
                   [](const Folder& f) {
                       f.replaceIn(SetAccessName, PdInEnd,
                                   "<PD_Record VariableId=\"PdIn\" SubIndex=\"\" BitLength=\"16\" "
                                   "Gradient=\"1\" Offset=\"0\" UnitCode=\"-1\" Position=\"7\" "
                                   "Bit=\"0\" BitOffset=\"0\"/>" +
                                       PdInEnd);
                   },
                   "Process Data In, row 2"},
        BrokenCase{"AnElementOfAnotherName",
                   [](const Folder& f) {
                       f.replaceIn(SetAccessName, "<Events>",
                                   "<Events><Alarm Enable=\"True\" Code=\"36000\"/>");
                   },
                   "Events, row 1 (Alarm Code 36000)"},
        BrokenCase{"ARowTwice",
                   [](const Folder& f) {
                       f.replaceIn(SetAccessName, "</Events>",
                                   "<Event Enable=\"True\" Code=\"36001\" TimeOut=\"0\" "
                                   "Position=\"3\" Bit=\"1\" Mnemonic=\"\"/></Events>");
                   },
                   "Events, row 4 (Event Code 36001)"},
        BrokenCase{"A1025thTopicRow",
                   [](const Folder& f) {
                       f.replaceIn(TopicName, "</MQTT_Publish>",
                                   topicRows(1025 - 2, BadRow) +
                                       "</MQTT_Publish>"); // after the two the example has
                   },
                   "holds 1025 rows, but a list has at most 1024"},
        BrokenCase{"ATopicRowAfterAnEmptyOne",
                   [](const Folder& f) {
                       f.replaceIn(TopicName, "</MQTT_Publish>",
                                   publishRow("") + BadRow + "</MQTT_Publish>");
                   },
                   "[MQTT Publish] row 3 has no topic"},
        BrokenCase{"AnIoddNamedByAPath",
                   [](const Folder& f) {
                       f.replaceIn(SetAccessName, "FileName=\"Word16InThreeEvents.xml\"",
                                   "FileName=\"/etc/passwd\"");
                   },
                   "The IODD file /etc/passwd cannot be read"},
        BrokenCase{"AnIoddNamedOutsideTheFolder",
                   [](const Folder& f) {
                       f.replaceIn(SetAccessName, "FileName=\"Word16InThreeEvents.xml\"",
                                   "FileName=\"../../x\"");
                   },
                   "The IODD file ../../x cannot be read"},
        BrokenCase{"AnIoddCopyThatIsNoIodd",
                   [](const Folder& f) {
                       TestSupport::writeFile(
                           f.file(QStringLiteral("IODD/Word16InThreeEvents.xml")), "garbage");
                   },
                   "The IODD file Word16InThreeEvents.xml cannot be read"},
        BrokenCase{"AMissingIoddCopy",
                   [](const Folder& f) {
                       QFile::remove(f.file(QStringLiteral("IODD/Word16InThreeEvents.xml")));
                   },
                   "insert the device again"},
        BrokenCase{"AListLongerThanAChannelEntryCounts", Unbroken,
                   "it has 300 process-data-in items", "ThreeHundredFlags.xml"},
        BrokenCase{"ALengthTheIoddDoesNotGive",
                   [](const Folder& f) {
                       f.replaceIn(SetAccessName, "BitLength=\"16\"", "BitLength=\"64\"");
                   },
                   "Process Data In, record 1: IOLink_SetAccess.xml would send"},
        BrokenCase{"AnEventWithoutItsTimeOut",
                   [](const Folder& f) {
                       f.replaceIn(SetAccessName,
                                   "<Event Enable=\"False\" Code=\"36000\" TimeOut=\"0\"",
                                   "<Event Enable=\"True\" Code=\"36000\"");
                   },
                   "Events, record 1: IOLink_SetAccess.xml would send"}),
    [](const testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// The example configuration passes the check, and an edit that changes nothing writes nothing.
TEST(SimDemo, PassesTheCheckAndKeepsItsFilesOnAnEditToTheSameMode)
{
    QTemporaryDir app;
    const QString conf = app.filePath(QStringLiteral("SimDemo"));
    QDirIterator files(examplePath(QStringLiteral("SimDemo")), QDir::Files,
                       QDirIterator::Subdirectories);
    QHash<QString, QByteArray> before;
    while (files.hasNext()) {
        const QString source = files.next();
        const QString relative =
            QDir(examplePath(QStringLiteral("SimDemo"))).relativeFilePath(source);
        before.insert(relative, TestSupport::readFile(source));
        QDir().mkpath(QFileInfo(conf + u'/' + relative).path());
        TestSupport::writeFile(conf + u'/' + relative, before.value(relative));
    }
    const IoLinkTest::CliRun check = runCli({QStringLiteral("check"), conf}, app.path());
    EXPECT_EQ(check.status, 0) << check.err.constData();
    EXPECT_EQ(check.err, QByteArray()) << "no warning either";

    const IoLinkTest::CliRun same =
        runCli({QStringLiteral("pin4-mode"), conf, QStringLiteral("1"), QStringLiteral("IO-Link")},
               app.path());
    EXPECT_EQ(same.status, 0) << same.err.constData();
    EXPECT_TRUE(same.out.contains("nothing was written")) << same.out.constData();
    for (auto file = before.cbegin(); file != before.cend(); ++file)
        EXPECT_EQ(TestSupport::readFile(conf + u'/' + file.key()), file.value())
            << file.key().toStdString();
}

// A message that quotes a name the user chose (here the folder's) shows a direction override
// in it as its escape, so that the console line cannot be made to read otherwise.
TEST(CheckAndCompile, MessagesShowDirectionOverridesAsEscapes)
{
    QTemporaryDir app;
    const QString conf = app.filePath(QStringLiteral("Line\u202Elmx.exe"));
    QDir().mkpath(conf);
    TestSupport::writeFile(conf + u'/' + ParGenName, "<Par_Gen><broken>");
    for (const char* command : {"check", "compile"}) {
        const IoLinkTest::CliRun run = runCli({QString::fromLatin1(command), conf}, app.path());
        EXPECT_NE(run.status, 0) << command;
        EXPECT_TRUE(run.err.contains("Line\\u202Elmx.exe")) << command << run.err.constData();
        EXPECT_FALSE(run.err.contains("\u202E")) << command;
        EXPECT_FALSE(run.out.contains("\u202E")) << command;
    }
}

} // namespace

namespace {

struct SwapCase {
    const char* name;
    QString file;
    QByteArray from;
    QByteArray to; // a file the check refuses, or one that compiles to other banks
};

void PrintTo(const SwapCase& swap, std::ostream* out)
{
    *out << swap.name;
}

class FolderReadOnce : public testing::TestWithParam<SwapCase> {};

// A second program replacing a file by rename while the folder is checked (as a window's save
// does) reaches neither the check nor the banks: both work on the bytes read once.
TEST_P(FolderReadOnce, AFileReplacedAfterItWasReadChangesNothing)
{
    const SwapCase& swap = GetParam();
    const Folder folder;
    TextTable texts;
    texts.Fill_Default_Texts();
    const ConfigurationFolder configuration(folder.conf(), folder.app());
    const ConfigurationFolder::Check expected = configuration.check(texts, u'.');
    ASSERT_TRUE(expected.passed());

    const QString replacement = folder.file(QStringLiteral("replacement.xml"));
    QByteArray bytes = TestSupport::readFile(folder.file(swap.file));
    ASSERT_TRUE(bytes.contains(swap.from));
    TestSupport::writeFile(replacement, bytes.replace(swap.from, swap.to));
    int read = 0;
    FileBytes::setReadObserver([&](const QString& path) {
        if (!QDir::cleanPath(path).endsWith(u'/' + swap.file) || ++read > 1)
            return;
        ASSERT_EQ(NativeFiles::replace(NativeFiles::fromQString(replacement),
                                       NativeFiles::fromQString(path)),
                  0);
    });
    const ConfigurationFolder::Check swapped = configuration.check(texts, u'.');
    FileBytes::setReadObserver({});
    EXPECT_EQ(read, 1) << "the file is read once";
    ASSERT_TRUE(swapped.passed());
    for (int bank = 1; bank <= 3; ++bank)
        EXPECT_EQ(swapped.banks.bank(bank), expected.banks.bank(bank)) << "bank " << bank;
    // What was put in place is another configuration.
    const ConfigurationFolder::Check after = configuration.check(texts, u'.');
    EXPECT_TRUE(!after.passed() || after.banks.bank(3) != expected.banks.bank(3) ||
                after.banks.bank(2) != expected.banks.bank(2));
}

INSTANTIATE_TEST_SUITE_P(
    Files, FolderReadOnce,
    testing::Values(
        SwapCase{"Topics", TopicName, "</MQTT_Publish>", BadRow + "</MQTT_Publish>"},
        SwapCase{"Parameters", ParGenName, "<MQTT_Server_Port>18830", "<MQTT_Server_Port>18831"},
        SwapCase{"IoLink", SetAccessName, "</Events>",
                 "<Event Enable=\"True\" Code=\"36001\" TimeOut=\"0\" Position=\"3\" "
                 "Bit=\"1\" Mnemonic=\"\"/></Events>"},
        // The device's copy: another bit rate and cycle time reach bank 2.
        SwapCase{"IoddCopy", QStringLiteral("IODD/Word16InThreeEvents.xml"), "</ProfileBody>",
                 "</ProfileBody><CommNetworkProfile><TransportLayers><PhysicalLayer "
                 "bitrate=\"COM3\" minCycleTime=\"5000\"/></TransportLayers>"
                 "</CommNetworkProfile>"}),
    [](const testing::TestParamInfo<SwapCase>& info) { return std::string(info.param.name); });

} // namespace
