// The IO-Link commands of kt40512-cli, run as the user runs them: exit status, what is written.

#include "CliTestSupport.h"
#include "IoLinkTestSupport.h"

#include "iodd/TIODD.h"
#include "mqtt/Bank3Room.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterSet.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

// An application folder (our devices as the catalog, our standard definitions) and a
// configuration folder for a four-port converter.
class CliIoLink : public testing::Test {
protected:
    // Builds the application folder with the standard definitions and two device files in the
    // catalog. The configuration holds a ParGen.xml for variant 0, four class A ports, which every
    // command run reads.
    void SetUp() override
    {
        ASSERT_TRUE(m_app.isValid() && m_configuration.isValid());
        for (const char* folder : {"IOLink_StaDef", "IODD_Catalog"})
            ASSERT_TRUE(QDir(m_app.path()).mkpath(QString::fromLatin1(folder)));
        for (const QString& name : {TIODD::StandardDefinitions11, TIODD::StandardDefinitions101})
            QFile::copy(TestSupport::dataPath(u"iodd/stddef/"_s + name),
                        m_app.filePath(u"IOLink_StaDef/"_s + name));
        for (const char* name : {"Word16InThreeEvents.xml", "ThreeConditions.xml"})
            QFile::copy(TestSupport::dataPath(u"iolink/"_s + QString::fromLatin1(name)),
                        m_app.filePath(u"IODD_Catalog/"_s + QString::fromLatin1(name)));
        ParameterSet parameters;
        parameters.setValue(ParameterKey::IOLink_SelectDevice, ParameterKeys::variantCodes().at(0));
        // The one field a new parameter set leaves for the user to fill.
        parameters.setValue(ParameterKey::NTP_Poll_Time, u"3600"_s);
        ParGenFile::write(parameters, m_configuration.filePath(u"ParGen.xml"_s));
    }

    // Each call is a separate run of the tool against the application folder, so one run passes
    // its state to the next only through the files it writes.
    CliRun run(QStringList arguments) const { return runCli(std::move(arguments), m_app.path()); }

    QString dir() const { return m_configuration.path(); }
    // Gives the saved IO-Link settings as bytes, so tests can check that a refused run left them
    // unchanged.
    QByteArray setAccess() const
    {
        return TestSupport::readFile(m_configuration.filePath(u"IOLink_SetAccess.xml"_s));
    }
    bool setAccessExists() const
    {
        return QFile::exists(m_configuration.filePath(u"IOLink_SetAccess.xml"_s));
    }

    QTemporaryDir m_app;
    QTemporaryDir m_configuration;
};

TEST_F(CliIoLink, EditsAreSavedWhenTheCheckPasses)
{
    // Insert copies the device file into the configuration's IODD folder and prints a summary line
    // for the channel. It then prints the saved path with the platform's separators.
    CliRun result = run({u"insert"_s, dir(), u"2"_s, u"ThreeConditions.xml"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(
        result.out,
        "Channel #02: Disable, Test Maker, Condition Device, ThreeConditions.xml\n"
        "saved " +
            QDir::toNativeSeparators(QDir(dir()).filePath(u"IOLink_SetAccess.xml"_s)).toUtf8() +
            "\n");
    EXPECT_TRUE(QFile::exists(m_configuration.filePath(u"IODD/ThreeConditions.xml"_s)));
    // All four ports of the variant are written, even though only channel 2 has a device.
    EXPECT_EQ(setAccess().count("<Channel>"), 4);
    // A new user's trap: a device on a port that is not in IO-Link mode is never used.
    EXPECT_EQ(result.err, "kt40512-cli insert: note: the converter uses the device of channel 2 "
                          "only in Pin 4 Mode IO-Link; set it with: kt40512-cli pin4-mode "
                          "CONFIG_DIR 2 IO-Link\n");

    result = run({u"pin4-mode"_s, dir(), u"2"_s, u"IO-Link"_s});
    ASSERT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    // The condition index is saved as processDataCondition, and the device's variables appear with
    // their types.
    result = run({u"condition"_s, dir(), u"2"_s, u"2"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(setAccess().contains("<processDataCondition>2</processDataCondition>"));
    EXPECT_TRUE(setAccess().contains(R"(Pin4Mode="IO-Link")"));
    EXPECT_TRUE(setAccess().contains(R"(Name="Level" VarType="IntegerT")"));

    // Check prints a line for each section and then the size bank 3 would take.
    result = run({u"check"_s, dir()});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.toStdString(), "Parameters: passed\nIO-Link: passed\nTopics: passed\n"
                                        "Bank 3: 213 of 131072 bytes\n");

    // Without its device an IO-Link channel is refused.
    result = run({u"remove"_s, dir(), u"2"_s});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(setAccess().contains("ThreeConditions.xml"));
    ASSERT_EQ(run({u"pin4-mode"_s, dir(), u"2"_s, u"Disable"_s}).status, 0);
    result = run({u"remove"_s, dir(), u"2"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_FALSE(setAccess().contains("ThreeConditions.xml"));
}

TEST_F(CliIoLink, ARefusedCheckWritesNothingAndExitsWithOne)
{
    ASSERT_EQ(run({u"insert"_s, dir(), u"1"_s, u"Word16InThreeEvents.xml"_s}).status, 0);
    ASSERT_EQ(run({u"insert"_s, dir(), u"2"_s, u"Word16InThreeEvents.xml"_s}).status, 0);
    ASSERT_EQ(run({u"pin4-mode"_s, dir(), u"2"_s, u"IO-Link"_s}).status, 0);
    // Kept so the test can show that a refused edit leaves the file byte for byte unchanged.
    const QByteArray before = setAccess();
    // Channel 3 has no device: IO-Link mode is refused there.
    CliRun result = run({u"pin4-mode"_s, dir(), u"3"_s, u"IO-Link"_s});
    EXPECT_EQ(result.status, 1);
    // The error stream first gives the check's own message and then the tool's line saying nothing
    // was written.
    EXPECT_EQ(result.err, "Error in Channel #03!! Must Select an IODD file for use this channel\n"
                          "kt40512-cli pin4-mode: the IO-Link check refused the configuration; "
                          "nothing was written\n");
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_EQ(setAccess(), before);

    // The file is edited by hand, outside the tool. Every Disable becomes IO-Link, putting the
    // channels without a device into IO-Link mode, and the expected message names channel 3.
    TestSupport::writeFile(
        m_configuration.filePath(u"IOLink_SetAccess.xml"_s),
        QByteArray(before).replace(R"(Pin4Mode="Disable")", R"(Pin4Mode="IO-Link")"));
    result = run({u"check"_s, dir()});
    EXPECT_EQ(result.status, 1);
    // A refused section still leaves the other section lines and the bank 3 size on the output
    // stream; only the exit status is 1.
    EXPECT_EQ(result.out.toStdString(), "Parameters: passed\nIO-Link: refused\nTopics: passed\n"
                                        "Bank 3: 213 of 131072 bytes\n");
    EXPECT_EQ(result.err, "Error in Channel #03!! Must Select an IODD file for use this channel\n");
}

// The port count comes from the variant code exactly as stored; channels the chosen variant
// lacks are never dropped unseen: edits refuse to save them, compiling refuses to send them,
// and --drop-extra removes them.
TEST_F(CliIoLink, ChannelsTheVariantLacksAreKeptUntilDroppedOnRequest)
{
    // Rewrites ParGen.xml with a new variant code and keeps every other parameter.
    const auto setVariant = [this](const QString& code) {
        ParameterSet parameters = ParGenFile::read(m_configuration.filePath(u"ParGen.xml"_s));
        parameters.setValue(ParameterKey::IOLink_SelectDevice, code);
        ParGenFile::write(parameters, m_configuration.filePath(u"ParGen.xml"_s));
    };
    const QString fourPorts = ParameterKeys::variantCodes().at(0);
    // An unknown code hides no channel (the parameter check refuses it); letter case is no
    // reason for a code to be unknown.
    setVariant(u"GW40512-Z9"_s);
    ASSERT_EQ(run({u"insert"_s, dir(), u"6"_s, u"ThreeConditions.xml"_s}).status, 0);
    ASSERT_EQ(run({u"insert"_s, dir(), u"8"_s, u"Word16InThreeEvents.xml"_s}).status, 0);
    EXPECT_EQ(setAccess().count("<Channel>"), 8);

    setVariant(fourPorts);
    // Changing the variant rewrites only ParGen.xml; the settings still hold eight channels until
    // an edit runs.
    const QByteArray eight = setAccess();
    const QStringList edit = {u"insert"_s, dir(), u"1"_s, u"ThreeConditions.xml"_s};
    // An edit to a valid channel is refused while channels 6 and 8 remain, and the message names
    // --drop-extra.
    CliRun result = run(edit);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.startsWith("Error!! Channels #06, #08 are not ports of the chosen "
                                      "converter variant"))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("--drop-extra"));
    EXPECT_EQ(setAccess(), eight);
    EXPECT_EQ(run({u"check"_s, dir()}).status, 1);
    // Compile refuses too and writes no bank 2 image.
    result = run({u"compile"_s, dir()});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("#06, #08")) << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(m_configuration.filePath(u"bin/bank2.bin"_s)));

    // With the flag the same edit succeeds, reports the dropped channels and saves four channels.
    // The device of channel 8 goes with them.
    result = run(edit + QStringList{u"--drop-extra"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("removed the settings of channels #06, #08"));
    EXPECT_EQ(setAccess().count("<Channel>"), 4);
    EXPECT_FALSE(setAccess().contains("Word16InThreeEvents.xml"));
    EXPECT_EQ(run({u"compile"_s, dir()}).status, 0);
}

TEST_F(CliIoLink, BadUsageAndUnreadableInputExitWithTwo)
{
    struct Case {
        QStringList arguments;
        QByteArray error;
    };
    const QString missing = m_configuration.filePath(u"missing"_s);
    // Each case is a usage or input error that exits with 2 and prints exactly the expected line.
    // None of these runs creates the settings file.
    const Case cases[] = {
        {{u"insert"_s, dir(), u"1"_s},
         "usage: kt40512-cli insert CONFIG_DIR CHANNEL NAME [--drop-extra]\n"},
        {{u"remove"_s, dir(), u"5"_s},
         "kt40512-cli remove: CHANNEL must be a number from 1 to 4, not \"5\"\n"},
        {{u"remove"_s, dir(), u"1"_s}, "kt40512-cli remove: channel 1 has no device\n"},
        {{u"insert"_s, dir(), u"1"_s, u"../iolink/NineEvents.xml"_s},
         "kt40512-cli insert: the IODD catalog \"" +
             QDir::toNativeSeparators(m_app.filePath(u"IODD_Catalog"_s)).toUtf8() +
             "\" holds no file \"../iolink/NineEvents.xml\"\n"},
        {{u"pin4-mode"_s, dir(), u"1"_s, u"dout"_s},
         "kt40512-cli pin4-mode: MODE must be one of Disable, IO-Link, DIn, DOut, not \"dout\"\n"},
        {{u"condition"_s, dir(), u"1"_s, u"0"_s},
         "kt40512-cli condition: channel 1 has no device with process data\n"},
        {{u"check"_s, missing},
         "kt40512-cli check: the configuration folder \"" +
             QDir::toNativeSeparators(missing).toUtf8() + "\" does not exist\n"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments.join(u' ').toStdString();
        EXPECT_EQ(result.err, c.error);
    }
    EXPECT_FALSE(setAccessExists());

    // A file that is not well-formed is reported, never replaced.
    TestSupport::writeFile(m_configuration.filePath(u"IOLink_SetAccess.xml"_s), "<IO-Link>");
    const CliRun result = run({u"pin4-mode"_s, dir(), u"1"_s, u"DIn"_s});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(result.err.contains("is not well-formed XML")) << result.err.toStdString();
    EXPECT_EQ(setAccess(), "<IO-Link>");
}

TEST_F(CliIoLink, ConditionOutOfRangeIsBadUsage)
{
    ASSERT_EQ(run({u"insert"_s, dir(), u"1"_s, u"ThreeConditions.xml"_s}).status, 0);
    const CliRun result = run({u"condition"_s, dir(), u"1"_s, u"3"_s});
    EXPECT_EQ(result.status, 2);
    // The device in ThreeConditions.xml offers conditions 0 to 2, so 3 is a usage error.
    EXPECT_EQ(result.err, "kt40512-cli condition: INDEX must be a number from 0 to 2, not \"3\"\n");
}

// Choosing the condition a channel has, or the Pin 4 Mode it is in, changes nothing: the
// places and the scaling the user gave stay, and the file is not written.
TEST_F(CliIoLink, AnEditToWhatTheChannelHasWritesNothing)
{
    ASSERT_EQ(run({u"insert"_s, dir(), u"1"_s, u"ThreeConditions.xml"_s}).status, 0);
    const QString file = m_configuration.filePath(u"IOLink_SetAccess.xml"_s);
    // Every record still holding the default scaling and position is changed to values the user
    // might have given.
    QByteArray moved = setAccess();
    ASSERT_TRUE(moved.contains(R"(Gradient="1" Offset="0" UnitCode="-1" Position="0")"));
    moved.replace(R"(Gradient="1" Offset="0" UnitCode="-1" Position="0")",
                  R"(Gradient="2" Offset="5" UnitCode="-1" Position="9")");
    TestSupport::writeFile(file, moved);
    // Re-choosing condition 0 or the Disable mode the channel already has reports that nothing was
    // written and leaves the changed values in place.
    for (const QStringList& edit : {QStringList{u"condition"_s, dir(), u"1"_s, u"0"_s},
                                    QStringList{u"pin4-mode"_s, dir(), u"1"_s, u"Disable"_s}}) {
        const CliRun result = run(edit);
        EXPECT_EQ(result.status, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains("nothing was written")) << result.out.toStdString();
        EXPECT_EQ(setAccess(), moved) << edit.join(u' ').toStdString();
    }
    // A different condition is a real change, and the rows are rebuilt, so the changed values are
    // gone.
    const CliRun other = run({u"condition"_s, dir(), u"1"_s, u"1"_s});
    EXPECT_EQ(other.status, 0) << other.err.toStdString();
    EXPECT_FALSE(setAccess().contains(R"(Gradient="2" Offset="5")"));
}

// Rows that the channel's IODD copy does not define would be compiled unchecked: an edit
// refuses to drop them unless told to, and then says which.
TEST_F(CliIoLink, RowsTheIoddDoesNotDefineAreDroppedOnlyOnRequest)
{
    ASSERT_EQ(run({u"insert"_s, dir(), u"1"_s, u"Word16InThreeEvents.xml"_s}).status, 0);
    ASSERT_EQ(run({u"pin4-mode"_s, dir(), u"1"_s, u"IO-Link"_s}).status, 0);
    QByteArray extra = setAccess();
    // Adds a process data row at a position the device file does not define.
    extra.replace("</ProcessDataIn>",
                  R"(<PD_Record Position="60000" BitLength="64"/></ProcessDataIn>)");
    TestSupport::writeFile(m_configuration.filePath(u"IOLink_SetAccess.xml"_s), extra);

    const QStringList edit = {u"pin4-mode"_s, dir(), u"1"_s, u"DIn"_s};
    // A mode edit is refused while that row remains, and the message gives the channel, the list,
    // the 1-based row and the device file.
    CliRun result = run(edit);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.contains("Error in Channel #01!! Process Data In, row 2 (PD_Record Id , "
                                    "SubIndex ) is not defined by the IODD file "
                                    "Word16InThreeEvents.xml"))
        << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("--drop-extra"));
    EXPECT_EQ(setAccess(), extra);

    // With --drop-extra the row is removed and reported, and the result passes the check.
    result = run(edit + QStringList{u"--drop-extra"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("removed from Channel #01, Process Data In, row 2"))
        << result.err.toStdString();
    EXPECT_FALSE(setAccess().contains("60000"));
    EXPECT_EQ(run({u"check"_s, dir()}).status, 0);

    // A device replaced takes its kept rows along, and says so.
    TestSupport::writeFile(m_configuration.filePath(u"IOLink_SetAccess.xml"_s), extra);
    result = run({u"insert"_s, dir(), u"1"_s, u"ThreeConditions.xml"_s});
    ASSERT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.contains("removed from Channel #01, Process Data In, row 2 (PD_Record "
                                    "Id , SubIndex ), with the device the channel had"))
        << result.err.toStdString();
}

// A copy planted as a link in the configuration must not let an edit write outside it.
TEST_F(CliIoLink, AnEditNeverWritesThroughALink)
{
    QTemporaryDir outside;
    const QString precious = outside.filePath(u"precious.txt"_s);
    TestSupport::writeFile(precious, "precious");
    QDir(dir()).mkpath(u"IODD"_s);
    // Where links cannot be made, the test is skipped instead of failed.
    if (!TestSupport::makeSymbolicLink(precious,
                                       m_configuration.filePath(u"IODD/Word16InThreeEvents.xml"_s)))
        GTEST_SKIP() << "this system does not let the test make a symbolic link";
    // The copy into IODD would land on the link, so the run stops with status 2. The linked file
    // keeps its text and no settings file is saved.
    const CliRun result = run({u"insert"_s, dir(), u"1"_s, u"Word16InThreeEvents.xml"_s});
    EXPECT_EQ(result.status, 2);
    EXPECT_TRUE(
        result.err.contains("Word16InThreeEvents.xml\" could not be saved: it is a symbolic "
                            "link to"))
        << result.err.toStdString();
    EXPECT_EQ(TestSupport::readFile(precious), "precious");
    EXPECT_FALSE(setAccessExists()) << "nothing is saved when a copy cannot be";
}

// Valid rows of `count` topics of one list, `text` giving each row's texts.
TopicList validTopics(TopicListKind kind, int count, int position, int dimension,
                      const std::function<QString(int row, int column)>& text = {})
{
    // Topic names carry the row number padded to four digits; row 1 gives
    // "plant/line4/value/0001". Publish rows also get OnChange ticked. When text is given, it
    // replaces the topic, the list's template column and, for publish rows, the mnemonic.
    TopicList list(kind);
    for (int row = 0; row < count; ++row) {
        list.setCell(row, TopicColumns::Topic,
                     u"plant/line4/value/%1"_s.arg(row, 4, 10, QChar(u'0')));
        list.setCell(row, TopicColumns::QoS, u"1"_s);
        list.setCell(row, TopicColumns::DataType, u"Int"_s);
        list.setCell(row, TopicColumns::Dimension, QString::number(dimension));
        list.setCell(row, TopicColumns::Position, QString::number(position));
        if (kind == TopicListKind::Publish)
            list.setCell(row, TopicColumns::PublishOnChange, u"Y"_s);
        if (text) {
            for (const int column : {TopicColumns::Topic, TopicColumns::templateColumn(kind)})
                list.setCell(row, column, text(row, column));
            if (kind == TopicListKind::Publish) {
                list.setCell(row, TopicColumns::PublishMnemonic,
                             text(row, TopicColumns::PublishMnemonic));
            }
        }
    }
    return list;
}

// The size compile reports for bank 3, from its last line ("PATH SIZE").
qint64 compiledBank3(const CliRun& compile)
{
    // Takes the last space-separated field of the last line as the size. For example, "…/bank3.bin
    // 213" gives 213, even when the path itself holds spaces.
    const QList<QByteArray> lines = compile.out.trimmed().split('\n');
    EXPECT_TRUE(lines.last().contains("bank3.bin")) << compile.out.toStdString();
    return lines.last().split(' ').last().toLongLong();
}

TEST_F(CliIoLink, CheckWarnsAboutTopicsThatMeetNoDatumOnlyWhenChannelsAreSet)
{
    const QString topicFile = m_configuration.filePath(u"MQTT_Set_Topic.xml"_s);
    TopicList publish = validTopics(TopicListKind::Publish, 2, 0, 2);
    // Publish row 2 takes two bytes from position 100, so it covers bytes 100 to 101. The
    // subscribe row covers byte 0 only.
    publish.setCell(1, TopicColumns::Position, u"100"_s);
    TopicFile::write(publish, validTopics(TopicListKind::Subscribe, 1, 0, 1), topicFile);
    const QByteArray warning =
        "Warning!! These topics do not meet the data sent by the IO-Link configuration:\n"
        "[MQTT Publish] row 2: bytes 100 to 101 hold no input datum\n"
        "[MQTT Subscribe] row 1: bytes 0 to 0 hold no output datum\n";

    // With no IO-Link settings saved there is no datum to compare with, so check stays silent.
    CliRun result = run({u"check"_s, dir()});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, QByteArray()) << "no IOLink_SetAccess.xml: no channel to meet";

    // Channel 1 sends a 16-bit datum in at byte 0: the first publish row meets it.
    ASSERT_EQ(run({u"insert"_s, dir(), u"1"_s, u"Word16InThreeEvents.xml"_s}).status, 0);
    ASSERT_EQ(run({u"pin4-mode"_s, dir(), u"1"_s, u"IO-Link"_s}).status, 0);
    result = run({u"check"_s, dir()});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, warning);
    EXPECT_TRUE(result.out.startsWith("Parameters: passed\nIO-Link: passed\nTopics: passed\n"))
        << result.out.toStdString();
}

TEST_F(CliIoLink, CheckWarnsAboutPublishRowsThatWouldNeverPublish)
{
    const QString topicFile = m_configuration.filePath(u"MQTT_Set_Topic.xml"_s);
    // Row 2 has OnChange set to N, and row 3 has OnChange empty but OnTimer ticked with a time.
    // Only row 2 is warned about, and the warning names it by its 1-based row and its topic.
    TopicList publish = validTopics(TopicListKind::Publish, 3, 0, 2);
    publish.setCell(1, TopicColumns::PublishOnChange, u"N"_s);
    publish.setCell(2, TopicColumns::PublishOnChange, QString());
    publish.setCell(2, TopicColumns::PublishOnTimer, u"Y"_s);
    publish.setCell(2, TopicColumns::PublishTime, u"1000"_s);
    TopicFile::write(publish, validTopics(TopicListKind::Subscribe, 1, 0, 1), topicFile);

    const CliRun result = run({u"check"_s, dir()});
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, "Warning!! These publish topics have neither \"OnChange\" nor "
                          "\"OnTimer\" ticked, so the converter never publishes them:\n"
                          "[MQTT Publish] row 2: plant/line4/value/0001\n");
    EXPECT_TRUE(result.out.startsWith("Parameters: passed\nIO-Link: passed\nTopics: passed\n"))
        << result.out.toStdString();
}

TEST_F(CliIoLink, CheckTellsWhatBank3TakesAsCompiledAndRefusesMore)
{
    const QString topicFile = m_configuration.filePath(u"MQTT_Set_Topic.xml"_s);
    // The broker's texts take their part of the bank too.
    const QString parGen = m_configuration.filePath(u"ParGen.xml"_s);
    // The broker texts are set before the lists are measured, so their share of bank 3 is counted.
    ParameterSet parameters = ParGenFile::read(parGen);
    parameters.setValue(ParameterKey::MQTT_Server_URL, u"broker.plant"_s);
    parameters.setValue(ParameterKey::MQTT_Client_ID, u"line-4"_s);
    parameters.setValue(ParameterKey::MQTT_Will_Topic_Name, u"plant/line4/will"_s);
    ParGenFile::write(parameters, parGen);
    // Long lists of long texts, a publish mnemonic stretched to reach exactly `length`.
    const auto fullLists = [&](qint64 length) {
        const auto text = [](int row, int column) {
            return u"plant/line4/station-%1/sensor {\"v\": $VALUE$} %2"_s.arg(row).arg(column);
        };
        TopicList publish = validTopics(TopicListKind::Publish, 480, 0, 2, text);
        const TopicList subscribe = validTopics(TopicListKind::Subscribe, 200, 0, 1, text);
        Bank3Room room;
        room.readParameters(parGen);
        room.setList(publish);
        room.setList(subscribe);
        const qint64 missing = length - room.length();
        EXPECT_GE(missing, 0);
        publish.setCell(0, TopicColumns::PublishMnemonic,
                        publish.cell(0, TopicColumns::PublishMnemonic) +
                            QString(qsizetype(missing), u'm'));
        TopicFile::write(publish, subscribe, topicFile);
    };
    const auto smallLists = [&] {
        TopicFile::write(validTopics(TopicListKind::Publish, 2, 0, 2),
                         validTopics(TopicListKind::Subscribe, 1, 0, 1), topicFile);
    };
    struct Case {
        const char* name;
        std::function<void()> write;
    };
    const Case fitting[] = {{"small lists", smallLists},
                            {"the largest that fits", [&] { fullLists(Bank3Room::Region); }}};
    // For each fitting case, check must report the same size that compile printed for its bank 3
    // image.
    for (const Case& c : fitting) {
        SCOPED_TRACE(c.name);
        c.write();
        const CliRun compile = run({u"compile"_s, dir()});
        ASSERT_EQ(compile.status, 0) << compile.err.toStdString();
        const CliRun check = run({u"check"_s, dir()});
        EXPECT_EQ(check.status, 0) << check.err.toStdString();
        EXPECT_EQ(check.out, "Parameters: passed\nIO-Link: passed\nTopics: passed\nBank 3: " +
                                 QByteArray::number(compiledBank3(compile)) + " of 131072 bytes\n");
    }

    // One byte more than Region must be refused by both check and compile. The output gives 131073
    // of 131072, so Region is 131072.
    fullLists(Bank3Room::Region + 1);
    const CliRun check = run({u"check"_s, dir()});
    EXPECT_EQ(check.status, 1);
    EXPECT_EQ(check.out, "Parameters: passed\nIO-Link: passed\nTopics: passed\n"
                         "Bank 3: 131073 of 131072 bytes\n");
    EXPECT_EQ(check.err, "Error!! Bank 3 would take 131073 bytes, but the converter has room "
                         "for 131072 bytes only\n");
    EXPECT_EQ(run({u"compile"_s, dir()}).status, 1);
}

} // namespace
