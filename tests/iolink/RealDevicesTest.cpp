// Every real device of ../shared/iodd/iodd inserted in turn: places compact and in item order,
// a round trip through the file keeps every item, and every process-data condition builds.

#include "IoLinkTestSupport.h"

#include "common/KtError.h"
#include "common/Xml.h"
#include "iodd/TIODD.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkNumbers.h"
#include "texts/TextTable.h"

#include <QDir>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

// The temporary configuration folder first, then the shared device folder and the shared std
// folder, the last with a trailing slash.
IoLinkConfiguration::Folders sharedFolders(const QString& confFolder)
{
    return {confFolder, TestSupport::sharedPath(u"iodd/iodd"_s),
            TestSupport::sharedPath(u"iodd/std"_s) + u'/'};
}

// The files come sorted by name, so each run gives every device the same channel.
QStringList deviceFiles()
{
    return QDir(TestSupport::sharedPath(u"iodd/iodd"_s))
        .entryList({u"*.xml"_s}, QDir::Files, QDir::Name);
}

// A file whose root element is ExternalTextDocument holds texts, not a device, and inserting it
// must throw.
bool isLanguageFile(const QString& name)
{
    pugi::xml_document document;
    Xml::load(document, TestSupport::sharedPath(u"iodd/iodd/"_s + name));
    return qstrcmp(Xml::firstElement(document).name(), "ExternalTextDocument") == 0;
}

// Items lie one after the other from start; two BooleanT in a row share a byte. Returns the
// first free position after the list.
qint64 expectCompact(const std::optional<std::vector<TProcDataObjValue>>& list, qint64 start)
{
    // A channel without this list takes no bytes, so the next free position is start itself.
    if (!list)
        return start;
    qint64 position = start;
    int bit = 0;
    qint64 length = 0;
    const TProcDataObjValue* previous = nullptr;
    for (const TProcDataObjValue& item : *list) {
        // A BooleanT straight after a BooleanT takes the next bit and carries into the next byte
        // after bit 7. For example, from 5.7: (7 + 1) / 8 = 1 and (7 + 1) % 8 = 0 give 6.0.
        if (previous && previous->VarType == u"BooleanT" && item.VarType == u"BooleanT") {
            position += (bit + 1) / 8;
            bit = (bit + 1) % 8;
        } else {
            // Any other item starts a new byte after the previous item's whole bytes. length is
            // still zero for the first item, so it lies at start.0.
            position += length;
            bit = 0;
        }
        EXPECT_EQ(item.position, QString::number(position))
            << item.variableId.toStdString() << "/" << item.SubIndex.toStdString();
        EXPECT_EQ(item.bit, QString::number(bit))
            << item.variableId.toStdString() << "/" << item.SubIndex.toStdString();
        length = IoLinkNumbers::byteCount(item.BitLength);
        previous = &item;
    }
    // This is the byte after the last item. A boolean run ending at 6.3 has one byte of length, so
    // it returns 7.
    return position + length;
}

TEST(RealDevices, EveryDeviceInsertsCompactlyAndSurvivesTheFile)
{
    KT_REQUIRE_SHARED("iodd/iodd");
    KT_REQUIRE_SHARED("iodd/std");
    TextTable texts;
    texts.Fill_Default_Texts();
    int devices = 0;
    int channel = 0;
    for (const QString& name : deviceFiles()) {
        SCOPED_TRACE(name.toStdString());
        QTemporaryDir folder;
        IoLinkConfiguration configuration(PortLayout{}, sharedFolders(folder.path()));
        if (isLanguageFile(name)) {
            EXPECT_THROW(configuration.Insert_IODD_File(1, name), KtError);
            continue;
        }
        ++devices;
        // The devices go to channels 1 to 8 in turn, each in a fresh configuration.
        channel = channel % 8 + 1;
        // The channels before it are empty: each takes its pin byte.
        const qint64 start = channel - 1;
        ASSERT_EQ(configuration.Insert_IODD_File(channel, name),
                  IoLinkConfiguration::InsertResult::Inserted);
        configuration.setPin4Mode(channel, TChannel_IOLink::IOLink);
        configuration.Add_Name_to_Configuration();
        const TChannel_IOLink& inserted = configuration.channel(channel);
        const qint64 inEnd = expectCompact(inserted.ProcDataIn_List, start);
        expectCompact(inserted.ProcDataOut_List, 0);
        // Pin2 takes the byte after data in, and events begin one byte later, eight to a byte.
        // Event 9 lies at inEnd + 2, bit 1.
        EXPECT_EQ(inserted.Pin2_Pos, QString::number(inEnd));
        for (std::size_t i = 0; i < inserted.Event_List.size(); ++i) {
            EXPECT_EQ(inserted.Event_List[i].Position, QString::number(inEnd + 1 + qint64(i) / 8));
            EXPECT_EQ(inserted.Event_List[i].Bit, QString::number(i % 8));
        }
        // As inserted, with nothing chosen, the device's channel passes the check.
        const CheckResult check = IoLinkCheck::Check_Configuration(configuration, texts, u'.');
        // On failure the last message of the check is shown.
        EXPECT_TRUE(check.passed) << (check.messages.isEmpty()
                                          ? std::string()
                                          : check.messages.back().text.toStdString());

        const QString file = folder.filePath(u"IOLink_SetAccess.xml"_s);
        configuration.Save_Configuration(file);
        IoLinkConfiguration reread(PortLayout{}, sharedFolders(folder.path()));
        // The reread file must report no unreadable copy, and after naming its channel must equal
        // the inserted one and write the same bytes.
        const IoLinkConfiguration::LoadOutcome outcome = reread.Load_Configuration(file);
        EXPECT_TRUE(outcome.fileRead && outcome.unreadableCopies.isEmpty());
        reread.Add_Name_to_Configuration();
        EXPECT_EQ(reread.channel(channel), inserted);
        EXPECT_EQ(reread.fileBytes(), TestSupport::readFile(file));
    }
    // This is the number of device files left once text files are skipped.
    EXPECT_EQ(devices, 39);
}

TEST(RealDevices, EveryProcessDataConditionBuilds)
{
    KT_REQUIRE_SHARED("iodd/iodd");
    KT_REQUIRE_SHARED("iodd/std");
    // Each device file with the number of process-data conditions it offers.
    const struct {
        const char* file;
        int conditions;
    } devices[] = {
        {"Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml", 6},
        {"Banner-S15C-IU.xml", 2},
        {"CGI-PD30CTDR10BPxxIO-20210501-IODD1.1.xml", 5},
        {"IO-Link-22-ConditionalProcessDataDevice-20240824-IODD1.1.xml", 3},
        {"STEGO-SmartSensor-CSS014-08-20190726-IODD1.1.xml", 2},
    };
    for (const auto& device : devices) {
        SCOPED_TRACE(device.file);
        QTemporaryDir folder;
        IoLinkConfiguration configuration(PortLayout{}, sharedFolders(folder.path()));
        ASSERT_EQ(configuration.Insert_IODD_File(2, QString::fromLatin1(device.file)),
                  IoLinkConfiguration::InsertResult::Inserted);
        EXPECT_EQ(configuration.conditionTexts(2).size(), device.conditions);
        const auto& entries =
            configuration.iodd(2)
                ->ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List;
        // From the last down, so that every entry chosen is another than the one before.
        for (int j = device.conditions; j-- > 0;) {
            SCOPED_TRACE(j);
            ASSERT_TRUE(configuration.changeProcessDataCondition(2, j));
            configuration.Add_Name_to_Configuration();
            const TChannel_IOLink& channel = configuration.channel(2);
            // A list exists exactly when the chosen collection entry defines that direction.
            EXPECT_EQ(channel.ProcDataIn_List.has_value(),
                      bool(entries[std::size_t(j)]->ProcessDataIn));
            EXPECT_EQ(channel.ProcDataOut_List.has_value(),
                      bool(entries[std::size_t(j)]->ProcessDataOut));
            // The two lists together must take at least one byte, so each condition places some
            // data.
            EXPECT_GT(expectCompact(channel.ProcDataIn_List, 0) +
                          expectCompact(channel.ProcDataOut_List, 0),
                      0);
        }
    }
}

} // namespace
