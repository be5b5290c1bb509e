// The change report's comparison: each kind of change a user makes, made once in a copy of a
// configuration, is reported in the user's terms with its values before and after.

#include "support/TestCertificates.h"
#include "support/TestConfigurations.h"

#include "configuration/ConfigurationDiff.h"
#include "iolink/IoLinkConfiguration.h"
#include "mqtt/TopicColumns.h"
#include "parameters/ParameterKey.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <functional>
#include <ostream>

using namespace Qt::StringLiterals;
using TestConfigurations::Configurations;

using Section = ConfigurationChange::Section;
using Kind = ConfigurationChange::Kind;

void PrintTo(const ConfigurationChange& change, std::ostream* out)
{
    *out << '{' << int(change.section) << ", " << change.item.toStdString() << ", "
         << change.field.toStdString() << ", kind " << int(change.kind) << ", \""
         << change.before.toStdString() << "\" -> \"" << change.after.toStdString() << '"'
         << (change.secret ? ", secret" : "") << '}';
}

namespace {

ConfigurationDiff compare(const Configurations& folders)
{
    TextTable texts;
    texts.Fill_Default_Texts();
    return ConfigurationDiff::compare(folders.before(), folders.after(), folders.app(), texts);
}

ConfigurationChange changed(Section section, const QString& item, const QString& field,
                            const QString& before, const QString& after)
{
    return {section, item, field, Kind::Changed, before, after, false};
}

ConfigurationChange inserted(Section section, const QString& item, const QString& field,
                             const QString& after)
{
    return {section, item, field, Kind::Inserted, {}, after, false};
}

ConfigurationChange removed(Section section, const QString& item, const QString& field,
                            const QString& before)
{
    return {section, item, field, Kind::Removed, before, {}, false};
}

struct DiffCase {
    const char* name;
    std::function<void(const Configurations&)> edit;
    QList<ConfigurationChange> expected;
    // The expected changes are all there are; otherwise they are among them (an edit that
    // places items anew moves more than the one thing the case is about).
    bool only = true;
};

void PrintTo(const DiffCase& diffCase, std::ostream* out)
{
    *out << diffCase.name;
}

void setParameter(const Configurations& folders, ParameterKey key, const QString& value)
{
    folders.editParameters([&](ParameterSet& parameters) { parameters.setValue(key, value); });
}

void setPublishCell(const Configurations& folders, int row, int column, const QString& text)
{
    folders.editTopics(
        [&](TopicFile::Content& topics) { topics.publish.setCell(row, column, text); });
}

const QString Word16Events = u"Channel #01 / Events / Device event (36000)"_s;
const QString Word16Input = u"Channel #01 / Process Data In / Input (PdIn)"_s;

const DiffCase diffCases[] = {
    {"ParameterText",
     [](const Configurations& f) { setParameter(f, ParameterKey::MQTT_Server_Port, u"1884"_s); },
     {changed(Section::Parameters, u"MQTT"_s, u"Server Port"_s, u"18830"_s, u"1884"_s)}},
    {"AddressAsItsDottedBytes",
     [](const Configurations& f) { setParameter(f, ParameterKey::Ethernet_IP4, u"8"_s); },
     {changed(Section::Parameters, u"Ethernet"_s, u"IP Address"_s, u"10.0.0.7"_s, u"10.0.0.8"_s)}},
    {"CheckBoxOnOrOff",
     [](const Configurations& f) { setParameter(f, ParameterKey::MQTT_Clean_Session, u"1"_s); },
     {changed(Section::Parameters, u"MQTT"_s, u"Clean Session"_s, u"off"_s, u"on"_s)}},
    {"ListByTheTextOfItsChoice",
     [](const Configurations& f) { setParameter(f, ParameterKey::WiFi_Type, u"1"_s); },
     {changed(Section::Parameters, u"Wi-Fi"_s, u"Type"_s, u"Access Point"_s, u"Client Mode"_s)}},
    // A secret is set, changed or removed, never shown.
    {"PasswordSetWithoutItsValues",
     [](const Configurations& f) { setParameter(f, ParameterKey::MQTT_Password, u"hunter2"_s); },
     {{Section::Parameters, u"MQTT"_s, u"Password"_s, Kind::Inserted, {}, {}, true}}},
    {"PasswordChangedWithoutItsValues",
     [](const Configurations& f) {
         setParameter(f, ParameterKey::MQTT_Password, u"hunter2"_s);
         f.copyToBefore(TestConfigurations::ParGenName);
         setParameter(f, ParameterKey::MQTT_Password, u"hunter3"_s);
     },
     {{Section::Parameters, u"MQTT"_s, u"Password"_s, Kind::Changed, {}, {}, true}}},
    {"WebPasswordRemovedWithoutItsValues",
     [](const Configurations& f) {
         setParameter(f, ParameterKey::WebServer_Password, u"pw-7"_s);
         f.copyToBefore(TestConfigurations::ParGenName);
         setParameter(f, ParameterKey::WebServer_Password, u""_s);
     },
     {{Section::Parameters, u"WebServer"_s, u"Password"_s, Kind::Removed, {}, {}, true}}},
    {"PrivateKeySetWithoutItsValues",
     [](const Configurations& f) {
         setParameter(f, ParameterKey::TLS_Client_Auth_Key, u"-----BEGIN PRIVATE KEY-----"_s);
     },
     {{Section::Parameters,
       u"TLS (Transport Layer Security)"_s,
       u"Client Key"_s,
       Kind::Inserted,
       {},
       {},
       true}}},
    // Channels 5 to 8 of the larger converter are new, and as fresh as a new configuration's.
    {"ConverterWithMorePorts",
     [](const Configurations& f) {
         setParameter(f, ParameterKey::IOLink_SelectDevice, ParameterKeys::variantCodes().at(6));
     },
     // Literal codes: this table is made before the product identity the list is made of.
     {changed(Section::Parameters, u"IO-Link"_s, u"Select Device"_s, u"GW40512-A1-4A"_s,
              u"GW40512-A1-8A"_s)}},
    {"Pin4Mode",
     [](const Configurations& f) {
         f.editChannels([](IoLinkConfiguration& c) { c.setPin4Mode(1, u"DIn"_s); });
     },
     {changed(Section::Channels, u"Channel #01"_s, u"Pin 4 Mode"_s, u"IO-Link"_s, u"DIn"_s)}},
    {"ReadPin2",
     [](const Configurations& f) {
         f.editChannels([](IoLinkConfiguration& c) { c.setReadPin2(2, true); });
     },
     {changed(Section::Channels, u"Channel #02"_s, u"Read Pin 2"_s, u"off"_s, u"on"_s)}},
    {"VariableValue",
     [](const Configurations& f) {
         f.editChannels([](IoLinkConfiguration& c) {
             c.setVariableText(2, u"100"_s, u""_s, IoLinkConfiguration::VariableText::Value,
                               u"42"_s);
         });
     },
     {changed(Section::Channels,
              u"Channel #02 / Device Function - Variables / Small number (100)"_s, u"Value"_s,
              u""_s, u"42"_s)}},
    {"ProcessDataScaling",
     [](const Configurations& f) {
         f.editChannels([](IoLinkConfiguration& c) {
             c.setProcessDataText(1, true, u"PdIn"_s, u""_s,
                                  IoLinkConfiguration::ProcessDataText::Gradient, u"2.5"_s);
             c.setProcessDataText(1, true, u"PdIn"_s, u""_s,
                                  IoLinkConfiguration::ProcessDataText::Offset, u"-3"_s);
         });
     },
     {changed(Section::Channels, Word16Input, u"Gradient"_s, u"1"_s, u"2.5"_s),
      changed(Section::Channels, Word16Input, u"Offset"_s, u"0"_s, u"-3"_s)}},
    {"ProcessDataPlace",
     [](const Configurations& f) {
         f.editChannels([](IoLinkConfiguration& c) {
             c.setProcessDataText(1, true, u"PdIn"_s, u""_s,
                                  IoLinkConfiguration::ProcessDataText::Position, u"40"_s);
             c.setProcessDataText(1, true, u"PdIn"_s, u""_s,
                                  IoLinkConfiguration::ProcessDataText::Bit, u"0"_s);
         });
     },
     {changed(Section::Channels, Word16Input, u"Position"_s, u"0"_s, u"40"_s)}},
    {"EventPlace",
     [](const Configurations& f) {
         f.editChannels([](IoLinkConfiguration& c) {
             c.setEventText(1, 0, IoLinkConfiguration::EventText::Position, u"30"_s);
             c.setEventText(1, 0, IoLinkConfiguration::EventText::Bit, u"5"_s);
         });
     },
     {changed(Section::Channels, Word16Events, u"Position"_s, u"3"_s, u"30"_s),
      changed(Section::Channels, Word16Events, u"Start Bit"_s, u"0"_s, u"5"_s)}},
    {"Condition",
     [](const Configurations& f) {
         f.editChannels([](IoLinkConfiguration& c) { c.changeProcessDataCondition(3, 1); });
     },
     {changed(Section::Channels, u"Channel #03"_s, u"Condition"_s,
              u"Var Name : Operating mode, SubIndex : 0, Value : 0"_s,
              u"Var Name : Operating mode, SubIndex : 0, Value : 1"_s)},
     false},
    {"DeviceInserted",
     [](const Configurations& f) {
         f.editChannels(
             [](IoLinkConfiguration& c) { c.Insert_IODD_File(4, u"ThreeConditions.xml"_s); });
     },
     {inserted(Section::Channels, u"Channel #04"_s, u"Vendor"_s, u"Test Maker"_s),
      inserted(Section::Channels, u"Channel #04"_s, u"Device"_s, u"Condition Device"_s),
      inserted(Section::Channels, u"Channel #04"_s, u"FileName"_s, u"ThreeConditions.xml"_s)},
     false},
    {"DeviceRemoved",
     [](const Configurations& f) {
         f.editChannels([](IoLinkConfiguration& c) { c.removeDevice(2); });
     },
     {removed(Section::Channels, u"Channel #02"_s, u"Vendor"_s, u"Check Maker"_s),
      removed(Section::Channels, u"Channel #02"_s, u"Device"_s, u"Check Device"_s),
      removed(Section::Channels, u"Channel #02"_s, u"FileName"_s, u"CheckedVariables.xml"_s)},
     false},
    {"DeviceReplaced",
     [](const Configurations& f) {
         f.editChannels(
             [](IoLinkConfiguration& c) { c.Insert_IODD_File(1, u"ThreeConditions.xml"_s); });
     },
     {{Section::Channels, u"Channel #01"_s, u"Device"_s, Kind::Replaced, u"Word Device"_s,
       u"Condition Device"_s, false},
      {Section::Channels, u"Channel #01"_s, u"FileName"_s, Kind::Replaced,
       u"Word16InThreeEvents.xml"_s, u"ThreeConditions.xml"_s, false}},
     false},
    {"NewVersionOfTheSameIodd",
     [](const Configurations& f) {
         f.replaceIn(u"IODD/Word16InThreeEvents.xml"_s, "<ProfileHeader>",
                     R"(<DocumentInfo version="V2.1" releaseDate="2024-05-01"/><ProfileHeader>)");
     },
     {{Section::Channels, u"Channel #01"_s, u"IODD Version"_s, Kind::Replaced, u""_s, u"V2.1"_s,
       false}}},
    // The physical layer the device's copy states is sent to the converter.
    {"PhysicalLayerOfTheCopy",
     [](const Configurations& f) {
         f.replaceIn(u"IODD/Word16InThreeEvents.xml"_s, "</ProfileBody>",
                     "</ProfileBody><CommNetworkProfile><TransportLayers><PhysicalLayer "
                     "bitrate=\"COM3\" minCycleTime=\"4000\"/></TransportLayers>"
                     "</CommNetworkProfile>");
     },
     {changed(Section::Channels, u"Channel #01"_s, u"BitRate"_s, u""_s, u"COM3"_s),
      changed(Section::Channels, u"Channel #01"_s, u"Min Cycle Time"_s, u"0"_s, u"4000"_s)}},
    {"UnitCodeOfAProcessDatum",
     [](const Configurations& f) {
         // Channel 1's datum: the first record of that name.
         const QString file = f.afterFile(TestConfigurations::SetAccessName);
         QString text = QString::fromUtf8(TestSupport::readFile(file));
         const QRegularExpressionMatch unit =
             QRegularExpression(uR"(VariableId="PdIn"[^>]*UnitCode="([^"]*))"_s).match(text);
         ASSERT_TRUE(unit.hasMatch());
         text.replace(unit.capturedStart(1), unit.capturedLength(1), u"1001"_s);
         TestSupport::writeFile(file, text.toUtf8());
     },
     {changed(Section::Channels, Word16Input, u"Unit Code"_s, u"-1"_s, u"1001"_s)}},
    {"TopicField",
     [](const Configurations& f) { setPublishCell(f, 0, TopicColumns::QoS, u"2"_s); },
     {changed(Section::Publish, u"Row 1: demo/level"_s, u"QoS"_s, u"1"_s, u"2"_s)}},
    {"TopicCheckBox",
     [](const Configurations& f) { setPublishCell(f, 0, TopicColumns::PublishOnChange, u"N"_s); },
     {changed(Section::Publish, u"Row 1: demo/level"_s, u"OnChange"_s, u"on"_s, u"off"_s)}},
    {"TopicRenamedInItsRow",
     [](const Configurations& f) { setPublishCell(f, 1, TopicColumns::Topic, u"demo/raw2"_s); },
     {changed(Section::Publish, u"Row 2: demo/raw2"_s, u"Topic"_s, u"demo/raw"_s, u"demo/raw2"_s)}},
    {"SubscribeRowInserted",
     [](const Configurations& f) {
         f.editTopics([](TopicFile::Content& topics) {
             const std::pair<int, const char*> cells[] = {
                 {TopicColumns::Topic, "demo/mode"},
                 {2, "N"},
                 {TopicColumns::QoS, "0"},
                 {TopicColumns::DataType, "Int"},
                 {TopicColumns::Dimension, "1"},
                 {TopicColumns::Position, "2"},
                 {TopicColumns::SubscribeMnemonic, "mode"}};
             for (const auto& [column, text] : cells)
                 topics.subscribe.setCell(1, column, QString::fromLatin1(text));
         });
     },
     {inserted(Section::Subscribe, u"Row 2: demo/mode"_s, u"Topic"_s, u"demo/mode"_s),
      inserted(Section::Subscribe, u"Row 2: demo/mode"_s, u"Retained"_s, u"off"_s),
      inserted(Section::Subscribe, u"Row 2: demo/mode"_s, u"QoS"_s, u"0"_s),
      inserted(Section::Subscribe, u"Row 2: demo/mode"_s, u"Data Type"_s, u"Int"_s),
      inserted(Section::Subscribe, u"Row 2: demo/mode"_s, u"Dimension"_s, u"1"_s),
      inserted(Section::Subscribe, u"Row 2: demo/mode"_s, u"Position"_s, u"2"_s),
      inserted(Section::Subscribe, u"Row 2: demo/mode"_s, u"Mnemonic"_s, u"mode"_s)}},
    {"PublishRowRemoved",
     [](const Configurations& f) {
         f.editTopics([](TopicFile::Content& topics) {
             GridRows::Grid_Delete_Row(topics.publish.rows(), 1);
         });
     },
     {removed(Section::Publish, u"Row 2: demo/raw"_s, u"Topic"_s, u"demo/raw"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"Retained"_s, u"off"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"QoS"_s, u"0"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"Data Type"_s, u"Base64"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"Dimension"_s, u"2"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"Position"_s, u"0"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"OnChange"_s, u"off"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"OnTimer"_s, u"on"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"Time(ms)"_s, u"1000"_s),
      removed(Section::Publish, u"Row 2: demo/raw"_s, u"Mnemonic"_s, u"raw bytes"_s)}},
    // The rows below a new first row keep their topics: they are matched by them, not by their
    // row numbers, and report nothing.
    {"RowsMatchedByTheirTopics",
     [](const Configurations& f) {
         f.editTopics([](TopicFile::Content& topics) {
             GridRows::Grid_Insert_Row(topics.publish.rows(), 0, false);
             topics.publish.setCell(0, TopicColumns::Topic, u"demo/first"_s);
             topics.publish.setCell(0, TopicColumns::QoS, u"0"_s);
             topics.publish.setCell(0, 2, u"N"_s);
             topics.publish.setCell(0, TopicColumns::PublishOnChange, u"N"_s);
             topics.publish.setCell(0, TopicColumns::PublishOnTimer, u"N"_s);
         });
     },
     {inserted(Section::Publish, u"Row 1: demo/first"_s, u"Topic"_s, u"demo/first"_s),
      inserted(Section::Publish, u"Row 1: demo/first"_s, u"Retained"_s, u"off"_s),
      inserted(Section::Publish, u"Row 1: demo/first"_s, u"QoS"_s, u"0"_s),
      inserted(Section::Publish, u"Row 1: demo/first"_s, u"OnChange"_s, u"off"_s),
      inserted(Section::Publish, u"Row 1: demo/first"_s, u"OnTimer"_s, u"off"_s)}},
};

class EachChange : public testing::TestWithParam<DiffCase> {};

TEST_P(EachChange, IsReportedWithItsValuesBeforeAndAfter)
{
    const DiffCase& diffCase = GetParam();
    const Configurations folders;
    diffCase.edit(folders);
    const ConfigurationDiff diff = compare(folders);
    EXPECT_EQ(diff.partsCompared, ConfigurationDiff::PartCount);
    EXPECT_TRUE(diff.notes.isEmpty()) << diff.notes.join(u'\n').toStdString();
    EXPECT_FALSE(diff.same());
    if (diffCase.only) {
        EXPECT_EQ(diff.changes, diffCase.expected);
    } else {
        for (const ConfigurationChange& expected : diffCase.expected)
            EXPECT_TRUE(diff.changes.contains(expected)) << testing::PrintToString(expected);
    }
}

INSTANTIATE_TEST_SUITE_P(ConfigurationDiff, EachChange, testing::ValuesIn(diffCases),
                         [](const testing::TestParamInfo<DiffCase>& info) {
                             return std::string(info.param.name);
                         });

// A certificate text often carries its private key: the change report names the certificates
// as the commissioning report reads them and only says that something else is there.
TEST(ConfigurationDiffTest, ACertificateIsShownByWhatItHoldsNeverAsItStands)
{
    KT_REQUIRE_TEST_CERTIFICATES();
    const QString key =
        u"-----BEGIN PRIVATE KEY-----\nMIIEkeyBodyThatMustNotShow\n-----END PRIVATE KEY-----\n"_s;
    const auto summary = [](const QString& name) {
        using TestCertificates::expected;
        const auto date = [&](const QString& field) {
            return QDateTime::fromString(expected(name, field), Qt::ISODate)
                .toUTC()
                .toString(u"yyyy-MM-dd HH:mm 'UTC'"_s);
        };
        return expected(name, u"subject"_s) + u", issued by "_s + expected(name, u"issuer"_s) +
               u", valid from "_s + date(u"notBefore"_s) + u" until "_s + date(u"notAfter"_s) +
               u", SHA-256 "_s + expected(name, u"sha256"_s);
    };
    const QString tls = u"TLS (Transport Layer Security)"_s;
    const QString keyNote = u"Client Certificate holds text that cannot be read as a certificate"_s;
    const Configurations folders;
    setParameter(folders, ParameterKey::TLS_Client_Auth_Certificate,
                 TestCertificates::text(u"valid"_s) + key);
    EXPECT_EQ(compare(folders).changes,
              (QList<ConfigurationChange>{changed(Section::Parameters, tls, u"Client Certificate"_s,
                                                  {}, summary(u"valid"_s) + u'\n' + keyNote)}));

    // Another chain, the key kept.
    folders.copyToBefore(TestConfigurations::ParGenName);
    setParameter(folders, ParameterKey::TLS_Client_Auth_Certificate,
                 TestCertificates::text(u"chain"_s) + key);
    EXPECT_EQ(compare(folders).changes,
              (QList<ConfigurationChange>{
                  changed(Section::Parameters, tls, u"Client Certificate"_s,
                          summary(u"valid"_s) + u'\n' + keyNote,
                          summary(u"valid"_s) + u'\n' + summary(u"ca"_s) + u'\n' + keyNote)}));

    // Only the key changed: the field changed, and nothing of it is shown.
    folders.copyToBefore(TestConfigurations::ParGenName);
    setParameter(folders, ParameterKey::TLS_Client_Auth_Certificate,
                 TestCertificates::text(u"chain"_s) + QString(key).replace(u"Body"_s, u"Other"_s));
    EXPECT_EQ(
        compare(folders).changes,
        (QList<ConfigurationChange>{
            {Section::Parameters, tls, u"Client Certificate"_s, Kind::Changed, {}, {}, true}}));
}

TEST(ConfigurationDiffTest, ACopyIsTheSameWithTheSameBanks)
{
    const Configurations folders;
    const ConfigurationDiff diff = compare(folders);
    EXPECT_TRUE(diff.changes.isEmpty());
    EXPECT_EQ(diff.banks.outcome, BankComparison::Outcome::Same);
    EXPECT_TRUE(diff.notes.isEmpty());
    EXPECT_TRUE(diff.same());
}

TEST(ConfigurationDiffTest, ADeviceOfAnotherChannelKeepsItsItemsOutOfTheReport)
{
    // A replaced device's items belong to another device: only the device itself is reported.
    const Configurations folders;
    folders.editChannels(
        [](IoLinkConfiguration& c) { c.Insert_IODD_File(2, u"ThreeConditions.xml"_s); });
    for (const ConfigurationChange& change : compare(folders).changes) {
        EXPECT_FALSE(change.item.startsWith(u"Channel #02 / Device Function"))
            << testing::PrintToString(change);
    }
}

TEST(ConfigurationDiffTest, BanksTellWhichBankDiffersWithItsSizes)
{
    const Configurations folders;
    setParameter(folders, ParameterKey::MQTT_Client_ID, u"a-longer-client-id"_s);
    const ConfigurationDiff diff = compare(folders);
    ASSERT_EQ(diff.banks.outcome, BankComparison::Outcome::Differ);
    ASSERT_EQ(diff.banks.differing.size(), 1);
    EXPECT_EQ(diff.banks.differing[0].bank, 3);
    EXPECT_EQ(diff.banks.differing[0].after - diff.banks.differing[0].before,
              qint64(u"a-longer-client-id"_s.size() - u"simdemo"_s.size()));
}

TEST(ConfigurationDiffTest, AnUnreadableFileIsNamedAndTheOtherPartsAreCompared)
{
    const Configurations folders;
    setParameter(folders, ParameterKey::NTP_Server_URL, u"10.0.0.1"_s);
    TestSupport::writeFile(folders.afterFile(TestConfigurations::TopicName),
                           "<MQTT_Set_Topic><broken");
    const ConfigurationDiff diff = compare(folders);
    EXPECT_EQ(diff.partsCompared, 2);
    ASSERT_EQ(diff.notes.size(), 1);
    EXPECT_TRUE(diff.notes[0].contains(TestConfigurations::TopicName))
        << diff.notes[0].toStdString();
    EXPECT_EQ(diff.changes, QList<ConfigurationChange>{
                                changed(Section::Parameters, u"NTP (Network Time Protocol)"_s,
                                        u"Server URL"_s, u"127.0.0.1"_s, u"10.0.0.1"_s)});
    EXPECT_EQ(diff.banks.outcome, BankComparison::Outcome::NotCompared);
    EXPECT_FALSE(diff.same());
    EXPECT_FALSE(diff.nothingComparable());
}

TEST(ConfigurationDiffTest, AnIoddCopyThatCannotBeReadIsNamedAndItsChannelKeptByItsFileName)
{
    const Configurations folders;
    ASSERT_TRUE(QFile::remove(folders.afterFile(u"IODD/CheckedVariables.xml"_s)));
    const ConfigurationDiff diff = compare(folders);
    ASSERT_EQ(diff.notes.size(), 1);
    EXPECT_TRUE(diff.notes[0].contains(u"Channel #02!! The IODD file CheckedVariables.xml cannot "
                                       u"be read"_s))
        << diff.notes[0].toStdString();
    // Without its copy nothing tells another device: the channel is not reported replaced.
    for (const ConfigurationChange& change : diff.changes)
        EXPECT_FALSE(change.item.startsWith(u"Channel #02"_s)) << testing::PrintToString(change);
}

TEST(ConfigurationDiffTest, AFileOnlyOneSideHoldsIsComparedAsTheToolReadsAMissingFile)
{
    const Configurations folders;
    ASSERT_TRUE(QFile::remove(folders.afterFile(TestConfigurations::TopicName)));
    const ConfigurationDiff diff = compare(folders);
    EXPECT_EQ(diff.partsCompared, ConfigurationDiff::PartCount);
    ASSERT_EQ(diff.notes.size(), 1);
    EXPECT_TRUE(diff.notes[0].startsWith(QDir::toNativeSeparators(folders.after())));
    EXPECT_TRUE(diff.notes[0].contains(u"MQTT_Set_Topic.xml does not exist"_s));
    // Every row is gone: the three rows of the example, each removed.
    QStringList rows;
    for (const ConfigurationChange& change : diff.changes) {
        EXPECT_EQ(change.kind, Kind::Removed);
        if (!rows.contains(change.item))
            rows.append(change.item);
    }
    EXPECT_EQ(rows, (QStringList{u"Row 1: demo/level"_s, u"Row 2: demo/raw"_s,
                                 u"Row 1: demo/setpoint"_s}));
}

TEST(ConfigurationDiffTest, AFolderWithoutConfigurationFilesLeavesNothingToCompare)
{
    const Configurations folders;
    QTemporaryDir empty;
    TextTable texts;
    texts.Fill_Default_Texts();
    const ConfigurationDiff diff =
        ConfigurationDiff::compare(folders.before(), empty.path(), folders.app(), texts);
    EXPECT_TRUE(diff.nothingComparable());
    EXPECT_FALSE(diff.same());
    EXPECT_EQ(diff.notes,
              QStringList{QDir::toNativeSeparators(empty.path()) +
                          u": The folder holds none of the files of a configuration"_s});
}

TEST(ConfigurationDiffTest, NeitherFolderIsWritten)
{
    const Configurations folders;
    setParameter(folders, ParameterKey::MQTT_Server_Port, u"1884"_s);
    const auto listing = [](const QString& folder) {
        QStringList files;
        QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files.append(path + u' ' + QFileInfo(path).lastModified().toString(Qt::ISODateWithMs));
        }
        files.sort();
        return files;
    };
    const QStringList before = listing(folders.before());
    const QStringList after = listing(folders.after());
    compare(folders);
    EXPECT_EQ(listing(folders.before()), before);
    EXPECT_EQ(listing(folders.after()), after);
}

} // namespace
