// A unit made from the template: the row's parameters and topic prefix, the other files as the
// template holds them, and what a unit never takes from it.

#include "fleet/FleetUnit.h"
#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/Xml.h"
#include "fleet/FleetRecord.h"
#include "fleet/FleetSheet.h"
#include "mqtt/TopicColumns.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParGenFile.h"
#include "support/TestConfigurations.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class FleetUnitFiles : public testing::Test {
protected:
    FleetUnitFiles()
    {
        TestConfigurations::copyFolder(QStringLiteral(KT_EXAMPLES_DIR "/SimDemo"),
                                       templateFolder());
    }

    QString templateFolder() const { return m_folder.filePath(u"template"_s); }
    QByteArray templateFile(const QString& name) const
    {
        return TestSupport::readFile(templateFolder() + u'/' + name);
    }

    // templateFiles is called anew on each call, so files a test writes into the template
    // beforehand are included.
    FleetUnit::Files files(const FleetRow& row) const
    {
        return FleetUnit::files(
            FleetUnit::templateFiles(templateFolder(), TestSupport::defaultTexts()),
            templateFolder(), row);
    }

private:
    QTemporaryDir m_folder;
};

// Parses ParGen bytes into a ParameterSet, so an expected file can be built by changing values and
// writing it with ParGenFile::bytes.
ParameterSet parametersOf(const QByteArray& bytes)
{
    pugi::xml_document document;
    Xml::loadBuffer(document, bytes, u"ParGen.xml"_s);
    return ParGenFile::fromDocument(document);
}

// Collects the Topic cell of each used row, publish list first and subscribe second, so expected
// lists follow that order.
QStringList topicsOf(const QByteArray& bytes)
{
    pugi::xml_document document;
    Xml::loadBuffer(document, bytes, u"MQTT_Set_Topic.xml"_s);
    const TopicFile::Content content = TopicFile::fromDocument(document, u"MQTT_Set_Topic.xml"_s);
    QStringList topics;
    for (const TopicList* list : {&content.publish, &content.subscribe}) {
        for (int r = 0; r < list->usedRows(); ++r)
            topics.append(list->cell(r, TopicColumns::Topic));
    }
    return topics;
}

TEST_F(FleetUnitFiles, TakeTheRowsParametersAndTopicPrefix)
{
    FleetRow row{u"P1"_s, 2, {}, u"line1"_s};
    row.parameters = {{ParameterKey::Ethernet_IP4, u"21"_s},
                      {ParameterKey::MQTT_Client_ID, u"press1"_s}};
    const FleetUnit::Files unit = files(row);

    QStringList names;
    for (const auto& [name, bytes] : unit)
        names.append(name);
    // The subfolder file keeps its relative path as its name.
    EXPECT_EQ(names, (QStringList{u"IODD/DemoTank.xml"_s, u"IOLink_SetAccess.xml"_s,
                                  u"MQTT_Set_Topic.xml"_s, u"ParGen.xml"_s}));

    ParameterSet expected = parametersOf(templateFile(u"ParGen.xml"_s));
    expected.setValue(ParameterKey::Ethernet_IP4, u"21"_s);
    expected.setValue(ParameterKey::MQTT_Client_ID, u"press1"_s);
    // The prefix also reaches ParGen.xml: both the will topic and the connection topic name become
    // line1/status.
    expected.setValue(ParameterKey::MQTT_Will_Topic_Name, u"line1/status"_s);
    expected.setValue(ParameterKey::MQTT_Connection_Topic_Name, u"line1/status"_s);
    EXPECT_EQ(unit.at(u"ParGen.xml"_s), ParGenFile::bytes(expected)); // as the window writes it

    // Every topic of the template has its first level replaced by line1.
    EXPECT_EQ(topicsOf(unit.at(u"MQTT_Set_Topic.xml"_s)),
              (QStringList{u"line1/level"_s, u"line1/raw"_s, u"line1/setpoint"_s}));
    EXPECT_EQ(unit.at(u"IOLink_SetAccess.xml"_s), templateFile(u"IOLink_SetAccess.xml"_s));
    EXPECT_EQ(unit.at(u"IODD/DemoTank.xml"_s), templateFile(u"IODD/DemoTank.xml"_s));
}

TEST_F(FleetUnitFiles, OfARowWithoutValuesAreTheTemplatesBytes)
{
    // With no parameters and no prefix nothing is rewritten, so even ParGen.xml must come out as
    // the template's exact bytes, not re-serialised.
    const FleetUnit::Files unit = files(FleetRow{u"P1"_s, 2, {}, std::nullopt});
    for (const auto& [name, bytes] : unit)
        EXPECT_EQ(bytes, templateFile(name)) << name.toStdString();
}

TEST_F(FleetUnitFiles, LeaveOutBanksFlashRecordsTemporaryFilesAndTheRecord)
{
    const QString top = templateFolder();
    QDir().mkpath(top + u"/bin"_s);
    // A flash record folder with a file inside; it must be left out with its content.
    QDir().mkpath(top + u"/flashed/20261213T231500Z_10.0.0.7"_s);
    TestSupport::writeFile(top + u"/bin/bank1.bin"_s, "b");
    TestSupport::writeFile(top + u"/flashed/20261213T231500Z_10.0.0.7/bank1.bin"_s, "b");
    TestSupport::writeFile(FleetRecord::path(top), "r");
    // The name of a save in progress, built by the same FileNames function the writer uses, so the
    // test follows that naming.
    TestSupport::writeFile(top + u'/' + FileNames::temporaryName(u"ParGen.xml"_s, "save"_L1), "t");
    // An unrelated file is kept, so leaving out goes by kind and not by a list of configuration
    // files.
    TestSupport::writeFile(top + u"/notes.txt"_s, "kept");
    const FleetUnit::Files unit = files(FleetRow{u"P1"_s, 2, {}, std::nullopt});
    QStringList names;
    for (const auto& [name, bytes] : unit)
        names.append(name);
    EXPECT_EQ(names, (QStringList{u"IODD/DemoTank.xml"_s, u"IOLink_SetAccess.xml"_s,
                                  u"MQTT_Set_Topic.xml"_s, u"ParGen.xml"_s, u"notes.txt"_s}));
}

TEST_F(FleetUnitFiles, RefuseALinkInTheTemplate)
{
    // Where no link can be made, the test is skipped rather than failed.
    if (!TestSupport::makeSymbolicLink(templateFolder() + u"/ParGen.xml"_s,
                                       templateFolder() + u"/Linked.xml"_s))
        GTEST_SKIP() << "the system made no symbolic link";
    // files must throw KtError on meeting the link; reaching FAIL means it returned instead.
    try {
        files(FleetRow{u"P1"_s, 2, {}, std::nullopt});
        FAIL() << "a link was copied";
    } catch (const KtError& error) {
        EXPECT_TRUE(error.text().startsWith(u"The template holds a link"_s)) << error.what();
    }
}

struct PrefixCase {
    const char* topic;
    const char* expected;
};

class TopicPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(TopicPrefix, ReplacesTheFirstLevel)
{
    EXPECT_EQ(FleetUnit::withTopicPrefix(QString::fromUtf8(GetParam().topic), u"line1"_s),
              QString::fromUtf8(GetParam().expected));
}

// The first level is replaced whatever it is: empty before a leading slash, a wildcard, or the
// whole topic when it has no slash. An empty or blank topic comes back unchanged.
INSTANTIATE_TEST_SUITE_P(FleetUnit, TopicPrefix,
                         testing::Values(PrefixCase{"demo/level", "line1/level"},
                                         PrefixCase{"demo/a/b/#", "line1/a/b/#"},
                                         PrefixCase{"status", "line1"},
                                         PrefixCase{"/absolute", "line1/absolute"},
                                         PrefixCase{"+/x", "line1/x"}, PrefixCase{"", ""},
                                         PrefixCase{"  ", "  "}));

} // namespace
