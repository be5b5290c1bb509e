// Inserting devices and allocating places: the packing rules and what insertion leaves alone.

#include "IoLinkTestSupport.h"

#include "common/KtError.h"
#include "iodd/TIODD.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

// Gives this suite's tests the ConfigurationTest fixture under the name Allocation.
class Allocation : public ConfigurationTest {};

// Builds the expected places for count consecutive one-bit entries, starting at bit firstBit of
// byte position and carrying into the next byte after bit 7. For example, run(3, 6, 3) gives
// (3,6), (3,7) and (4,0).
std::vector<Place> run(int position, int firstBit, int count)
{
    std::vector<Place> result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(position + (firstBit + i) / 8, (firstBit + i) % 8);
    return result;
}

// Two identical devices, one after the other. Channel 1's 16-bit datum sits at byte 0 and so
// covers bytes 0 and 1. Its pins take byte 2 and its three events take bits 0 to 2 of byte 3, so
// channel 2 starts at byte 4.
TEST_F(Allocation, WordDatumPinsAndThreeEventsThenTheNextChannelStartsAtFour)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "Word16InThreeEvents.xml");
    insert(*configuration, 2, "Word16InThreeEvents.xml");

    const TChannel_IOLink& first = configuration->channel(1);
    EXPECT_EQ(places(first.ProcDataIn_List), (std::vector<Place>{{0, 0}}));
    EXPECT_EQ(first.ProcDataIn_List->front().BitLength, u"16");
    // The device has no output datum, so the output list stays unset rather than becoming an empty
    // list.
    EXPECT_FALSE(first.ProcDataOut_List.has_value());
    // Both pins share byte 2: pin 2 takes bit 0 and pin 4 takes bit 1.
    EXPECT_EQ(std::tuple(first.Pin2_Pos, first.Pin2_Bit, first.Pin4_Pos, first.Pin4_Bit),
              std::tuple(QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("2"),
                         QStringLiteral("1")));
    EXPECT_EQ(places(first.Event_List), run(3, 0, 3));

    const TChannel_IOLink& second = configuration->channel(2);
    // Channel 2 repeats the same layout shifted by four bytes: datum at 4, pins at 6, events in
    // byte 7.
    EXPECT_EQ(places(second.ProcDataIn_List), (std::vector<Place>{{4, 0}}));
    EXPECT_EQ(second.Pin2_Pos, u"6");
    EXPECT_EQ(places(second.Event_List), run(7, 0, 3));
    // The copy the channel reads is written to the configuration's IODD folder by the save.
    const QString copy = m_folder.filePath(QStringLiteral("IODD/Word16InThreeEvents.xml"));
    // Inserting a device writes nothing into the configuration's folder; the copy appears only
    // after Save_Configuration.
    EXPECT_FALSE(QFileInfo::exists(copy));
    configuration->Save_Configuration(setAccessFile());
    EXPECT_TRUE(QFileInfo::exists(copy));
}

// The layout expected for one fixture placed in channel 2, after channel 1 has already taken byte
// 0 of both areas.
struct PackingCase {
    const char* fixture;
    std::vector<Place> in;
    std::vector<Place> out;
    // Both Pin2_Pos and Pin4_Pos are compared with this single byte.
    int pins; // position of both pin levels
    std::vector<Place> events;
    // nextIn and nextOut are what Find_First_Address_Data_Free(2) should return once the device is
    // placed.
    int nextIn; // first free input place after the channel
    int nextOut;
};

// Channel 1 has no device but drives pin 4 as a digital output: it takes the input byte 0 for
// its pins and the output byte 0, so every device in channel 2 starts at 1 in both areas.
TEST_F(Allocation, PackingRulesFromAStartOfOne)
{
    // Worked cases: Word16InThreeEvents puts its datum at 1, covering bytes 1 and 2, its pins at 3
    // and its events in byte 4, so the next free input is 5. With no output datum, the next free
    // output stays at 1. NineEvents has no process data, so its pins sit at 1. Its nine events
    // fill byte 2 and spill one bit into byte 3, which makes the next free input 4.
    const PackingCase cases[] = {
        {"BooleanRecordIn.xml", {{1, 0}, {1, 1}, {2, 0}, {3, 0}}, {{1, 0}}, 4, {}, 5, 3},
        {"NineBooleanRecord.xml", run(1, 0, 9), {}, 3, {}, 4, 1},
        {"TenBooleanArray.xml", run(1, 0, 10), {}, 3, {}, 4, 1},
        {"Word16InThreeEvents.xml", {{1, 0}}, {}, 3, run(4, 0, 3), 5, 1},
        {"NineEvents.xml", {}, {}, 1, run(2, 0, 9), 4, 1},
        {"EightEvents.xml", {}, {}, 1, run(2, 0, 8), 3, 1},
        {"NoProcessData.xml", {}, {}, 1, run(2, 0, 2), 3, 1},
    };
    for (const PackingCase& c : cases) {
        // All cases share one test, so each failure is tagged with its fixture name.
        SCOPED_TRACE(c.fixture);
        // Each case gets a fresh configuration, so one case's allocations cannot shift the next
        // case's places.
        const auto configuration = makeConfiguration();
        // With no device in channel 1, driving its pin 4 as a digital output is what reserves byte
        // 0 in both areas. The two checks that follow confirm that the free places then start at
        // 1.
        configuration->setPin4Mode(1, TChannel_IOLink::DOut);
        EXPECT_EQ(configuration->Find_First_Address_Data_Free(1).in, 1);
        EXPECT_EQ(configuration->Find_First_Address_Data_Free(1).out, 1);
        insert(*configuration, 2, c.fixture);
        const TChannel_IOLink& channel = configuration->channel(2);
        EXPECT_EQ(places(channel.ProcDataIn_List), c.in);
        EXPECT_EQ(places(channel.ProcDataOut_List), c.out);
        EXPECT_EQ(channel.Pin2_Pos.toInt(), c.pins);
        EXPECT_EQ(channel.Pin4_Pos.toInt(), c.pins);
        EXPECT_EQ(places(channel.Event_List), c.events);
        const ChannelLists::FreePlaces next = configuration->Find_First_Address_Data_Free(2);
        EXPECT_EQ(next.in, c.nextIn);
        EXPECT_EQ(next.out, c.nextOut);
    }
}

// Without process data, the pins take byte 0 and the two events start at byte 1. Both data lists
// stay unset rather than empty.
TEST_F(Allocation, ADeviceWithoutProcessDataBuildsNoLists)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "NoProcessData.xml");
    const TChannel_IOLink& channel = configuration->channel(1);
    EXPECT_FALSE(channel.ProcDataIn_List.has_value());
    EXPECT_FALSE(channel.ProcDataOut_List.has_value());
    EXPECT_EQ(channel.Pin2_Pos, u"0");
    EXPECT_EQ(channel.Pin4_Pos, u"0");
    EXPECT_EQ(places(channel.Event_List), run(1, 0, 2));
}

// Inserting a device allocates places only for the target channel. Channels already placed keep
// their places even when the new device now overlaps them.
TEST_F(Allocation, InsertingIntoChannelOneLeavesChannelTwoWhereItWas)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 2, "Word16InThreeEvents.xml");
    // A copy is taken here so it can be compared whole, through TChannel_IOLink equality, after
    // the second insertion.
    const TChannel_IOLink before = configuration->channel(2);
    EXPECT_EQ(places(before.ProcDataIn_List), (std::vector<Place>{{1, 0}}));

    insert(*configuration, 1, "NineBooleanRecord.xml");
    // Channel 1 now reaches byte 2 and its pins byte 2: channel 2 overlaps and is not moved.
    EXPECT_EQ(configuration->channel(1).Pin2_Pos, u"2");
    EXPECT_EQ(configuration->channel(2), before);
}

// Reinserting into a channel replaces what came from the old device: the file name, variables,
// events and names. The pin mode, the read-pin-2 flag, the time-out and the pin mnemonic set by
// the user all survive.
TEST_F(Allocation, ReinsertingKeepsThePinUseAndReplacesTheDevicesItems)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "CheckedVariables.xml");
    configuration->setPin4Mode(1, TChannel_IOLink::IOLink);
    configuration->setReadPin2(1, true);
    configuration->setTimeOut(1, QStringLiteral("30"));
    configuration->setPinText(1, IoLinkConfiguration::PinText::Pin2_Mne, QStringLiteral("door"));
    // Enabling variable 100 gives the old device some variable state. The new device declares no
    // variables of its own, so Var_List ends up empty.
    ASSERT_TRUE(configuration->setVariableFlag(1, QStringLiteral("100"), QString(),
                                               IoLinkConfiguration::VariableFlag::Enable, true));

    insert(*configuration, 1, "Word16InThreeEvents.xml");
    const TChannel_IOLink& channel = configuration->channel(1);
    EXPECT_EQ(channel.IODD_File, u"Word16InThreeEvents.xml");
    EXPECT_TRUE(channel.Var_List.empty());
    EXPECT_EQ(channel.Event_List.size(), 3u);
    // setReadPin2 with true is stored as the text "Y".
    EXPECT_EQ(std::tuple(channel.Pin4Mode, channel.ReadPin2, channel.TimeOut, channel.Pin2_Mne),
              std::tuple(TChannel_IOLink::IOLink, QStringLiteral("Y"), QStringLiteral("30"),
                         QStringLiteral("door")));
    // The device and vendor names are now taken from the newly inserted file.
    EXPECT_EQ(configuration->deviceName(1), u"Word Device");
    EXPECT_EQ(configuration->vendorName(1), u"Test Maker");
}

// Channel 3 comes after two Word16 channels of four bytes each, so its input starts at byte 8. Its
// output starts at 0 because neither earlier channel has an output.
TEST_F(Allocation, ConditionChangeRebuildsProcessDataAtZero)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "Word16InThreeEvents.xml");
    insert(*configuration, 2, "Word16InThreeEvents.xml");
    insert(*configuration, 3, "ThreeConditions.xml");
    const TChannel_IOLink before = configuration->channel(3);
    EXPECT_EQ(places(before.ProcDataIn_List), (std::vector<Place>{{8, 0}}));
    EXPECT_EQ(places(before.ProcDataOut_List), (std::vector<Place>{{0, 0}}));

    // Choosing entry 2 of the channel's condition list rebuilds both data lists from byte 0 rather
    // than from the channel's start. The input items land at 0 and 2, and a single 24-bit output
    // lands at 0.
    ASSERT_TRUE(configuration->changeProcessDataCondition(3, 2));
    const TChannel_IOLink& after = configuration->channel(3);
    EXPECT_EQ(after.ProcDataCondition, 2);
    EXPECT_EQ(places(after.ProcDataIn_List), (std::vector<Place>{{0, 0}, {2, 0}}));
    EXPECT_EQ(places(after.ProcDataOut_List), (std::vector<Place>{{0, 0}}));
    EXPECT_EQ(after.ProcDataOut_List->front().BitLength, u"24");
    // Pins and events keep their places.
    EXPECT_EQ(after.Pin2_Pos, before.Pin2_Pos);
    EXPECT_EQ(after.Event_List, before.Event_List);

    // Entry 1 has no output datum, so after this change the output list is unset again.
    ASSERT_TRUE(configuration->changeProcessDataCondition(3, 1));
    EXPECT_FALSE(configuration->channel(3).ProcDataOut_List.has_value());

    // No entry 3, and no device in channel 4: nothing changes.
    const TChannel_IOLink unchanged = configuration->channel(3);
    // The condition list has three entries, indexed 0 to 2, so 3 and -1 are out of range. Channel
    // 4 has no device. Each of these calls returns false and leaves channel 3 equal to its
    // snapshot.
    EXPECT_FALSE(configuration->changeProcessDataCondition(3, 3));
    EXPECT_FALSE(configuration->changeProcessDataCondition(3, -1));
    EXPECT_FALSE(configuration->changeProcessDataCondition(4, 0));
    EXPECT_EQ(configuration->channel(3), unchanged);

    // Choosing the entry the channel has leaves its places and scaling as the user gave them.
    const TProcDataObjValue& first = configuration->channel(3).ProcDataIn_List->front();
    // Moving the first input item to position "9" makes the channel differ from what a rebuild
    // would produce.
    ASSERT_TRUE(configuration->setProcessDataText(3, true, first.variableId, first.SubIndex,
                                                  IoLinkConfiguration::ProcessDataText::Position,
                                                  u"9"_s));
    const TChannel_IOLink edited = configuration->channel(3);
    // Choosing entry 1 again, the one already in force, returns false and keeps the edited
    // position; a rebuild happens only when the entry actually changes.
    EXPECT_FALSE(configuration->changeProcessDataCondition(3, 1));
    EXPECT_EQ(configuration->channel(3), edited);
}

// Windows holds one file for names that differ only in letter case, and none for some names.
TEST_F(Allocation, CopiesWhoseNamesWindowsCannotTellApartAreRefused)
{
#ifdef Q_OS_WIN
    // On Windows the test's own catalog folder cannot hold both spellings or the name AUX.xml, so
    // the test is skipped there.
    GTEST_SKIP() << "a Windows catalog cannot hold such names in the first place";
#endif
    QTemporaryDir catalog;
    const QByteArray device =
        TestSupport::readFile(TestSupport::dataPath(u"iolink/Word16InThreeEvents.xml"_s));
    // The same device content is written under three names: one that differs only in letter case
    // from another, and one reserved name.
    for (const QString& name : {u"Word16.xml"_s, u"WORD16.xml"_s, u"AUX.xml"_s})
        TestSupport::writeFile(catalog.filePath(name), device);
    IoLinkConfiguration configuration(
        {}, {m_folder.path(), catalog.path(), TestSupport::dataPath(u"iodd/stddef/"_s)});
    ASSERT_EQ(configuration.Insert_IODD_File(1, u"Word16.xml"_s),
              IoLinkConfiguration::InsertResult::Inserted);
    // Once channel 1 holds a copy named Word16.xml, another channel cannot take WORD16.xml, and
    // AUX.xml is refused outright. Both attempts throw KtError and leave channel 2 without a
    // device.
    EXPECT_THROW(configuration.Insert_IODD_File(2, u"WORD16.xml"_s), KtError);
    EXPECT_THROW(configuration.Insert_IODD_File(3, u"AUX.xml"_s), KtError);
    EXPECT_FALSE(configuration.channel(2).hasDevice());
    // The channel itself may take the other spelling: the earlier copy goes at the save.
    ASSERT_EQ(configuration.Insert_IODD_File(1, u"Word16.xml"_s),
              IoLinkConfiguration::InsertResult::Inserted);
    configuration.Save_Configuration(setAccessFile());
    // The same channel may switch to the other spelling. After the final save, the IODD folder
    // holds only WORD16.xml.
    ASSERT_EQ(configuration.Insert_IODD_File(1, u"WORD16.xml"_s),
              IoLinkConfiguration::InsertResult::Inserted);
    configuration.Save_Configuration(setAccessFile());
    EXPECT_EQ(QDir(m_folder.filePath(u"IODD"_s)).entryList(QDir::Files),
              QStringList{u"WORD16.xml"_s});
}

TEST_F(Allocation, ConditionListNamesTheDevicesVariable)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "ThreeConditions.xml");
    // The first two entries name the device's variable by its text and give its subindex and
    // value; the third entry is shown as the test expects it here.
    EXPECT_EQ(configuration->conditionTexts(1),
              (QStringList{QStringLiteral("Var Name : Operating mode, SubIndex : 0, Value : 0"),
                           QStringLiteral("Var Name : Operating mode, SubIndex : 0, Value : 1"),
                           QStringLiteral("V_Elsewhere 2 3")}));
    // A channel without a device has no condition texts.
    EXPECT_TRUE(configuration->conditionTexts(2).isEmpty());
}

// Removing a device clears everything taken from it but keeps the pins, the time-out and the
// chosen condition. The copy written by the earlier save stays on disk.
TEST_F(Allocation, RemovingADeviceKeepsPinsTimeOutConditionAndTheCopy)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "ThreeConditions.xml");
    configuration->Save_Configuration(setAccessFile());
    // The condition and time-out are changed first, so that the check after removal shows that
    // user choices survive.
    ASSERT_TRUE(configuration->changeProcessDataCondition(1, 1));
    configuration->setTimeOut(1, QStringLiteral("12"));
    const TChannel_IOLink before = configuration->channel(1);

    ASSERT_TRUE(configuration->removeDevice(1));
    const TChannel_IOLink& after = configuration->channel(1);
    EXPECT_EQ(configuration->iodd(1), nullptr);
    EXPECT_TRUE(after.IODD_File.isEmpty());
    EXPECT_TRUE(after.Var_List.empty());
    EXPECT_TRUE(after.Event_List.empty());
    EXPECT_FALSE(after.ProcDataIn_List.has_value());
    EXPECT_FALSE(after.ProcDataOut_List.has_value());
    EXPECT_EQ(std::tuple(after.Pin2_Pos, after.Pin4_Pos, after.TimeOut, after.ProcDataCondition),
              std::tuple(before.Pin2_Pos, before.Pin4_Pos, before.TimeOut, 1));
    configuration->Save_Configuration(setAccessFile());
    EXPECT_TRUE(QFileInfo::exists(m_folder.filePath(QStringLiteral("IODD/ThreeConditions.xml"))));
    // Removing again from a channel that is now empty returns false.
    EXPECT_FALSE(configuration->removeDevice(1));

    // A device inserted and removed again before the save writes no copy.
    insert(*configuration, 2, "Word16InThreeEvents.xml");
    ASSERT_TRUE(configuration->removeDevice(2));
    configuration->Save_Configuration(setAccessFile());
    EXPECT_FALSE(
        QFileInfo::exists(m_folder.filePath(QStringLiteral("IODD/Word16InThreeEvents.xml"))));
}

TEST_F(Allocation, NamesOutsideTheCatalogInsertNothing)
{
    const auto configuration = makeConfiguration();
    // Every name here is either empty, just "." or "..", or climbs out of the catalog, so each one
    // is refused with NotInCatalog.
    for (const char* name : {"Missing.xml", "../iolink/Word16InThreeEvents.xml", "..", "", "."}) {
        EXPECT_EQ(configuration->Insert_IODD_File(1, QString::fromLatin1(name)),
                  IoLinkConfiguration::InsertResult::NotInCatalog)
            << name;
    }
    // Channel 9 is outside the port layout and gets the same NotInCatalog result.
    EXPECT_EQ(configuration->Insert_IODD_File(9, QStringLiteral("Word16InThreeEvents.xml")),
              IoLinkConfiguration::InsertResult::NotInCatalog);
    EXPECT_EQ(configuration->channel(1), TChannel_IOLink());
    // None of the refused calls changes the channel or creates the IODD folder.
    EXPECT_FALSE(QFileInfo::exists(m_folder.filePath(QStringLiteral("IODD"))));
}

// Broken XML, and a well-formed file whose root is not IODevice, both throw a KtError whose text
// names the file. The channel keeps its default state with no IODD attached.
TEST_F(Allocation, ABrokenCatalogFileLeavesTheChannelAsItWas)
{
    QTemporaryDir catalog;
    TestSupport::writeFile(catalog.filePath(QStringLiteral("Broken.xml")), "<IODevice><");
    TestSupport::writeFile(catalog.filePath(QStringLiteral("Language.xml")),
                           "<ExternalTextDocument/>");
    IoLinkConfiguration::Folders folders = fixtureFolders(m_folder.path());
    folders.IODD_Catalog_Folder = catalog.path();
    IoLinkConfiguration configuration(PortLayout{}, folders);
    for (const char* name : {"Broken.xml", "Language.xml"}) {
        try {
            configuration.Insert_IODD_File(1, QString::fromLatin1(name));
            ADD_FAILURE() << name << " was inserted";
        } catch (const KtError& error) {
            EXPECT_TRUE(error.text().contains(QString::fromLatin1(name))) << error.what();
        }
        EXPECT_EQ(configuration.channel(1), TChannel_IOLink());
        EXPECT_EQ(configuration.iodd(1), nullptr);
    }
}

// Other channels use the same copy: it is replaced only by a save, whole, and a new file that
// cannot be read or a copy that cannot be written leaves the old copy as it was.
TEST_F(Allocation, TheCopyIsReplacedWholeOnlyBySaving)
{
    QTemporaryDir catalog;
    const QString source = catalog.filePath(u"Device.xml"_s);
    const QString copy = m_folder.filePath(u"IODD/Device.xml"_s);
    const QByteArray original =
        TestSupport::readFile(TestSupport::dataPath(u"iolink/Word16InThreeEvents.xml"_s));
    const QByteArray other =
        TestSupport::readFile(TestSupport::dataPath(u"iolink/ThreeConditions.xml"_s));
    IoLinkConfiguration::Folders folders = fixtureFolders(m_folder.path());
    folders.IODD_Catalog_Folder = catalog.path();
    // Starts each scenario from the same known state: writes the original content into the
    // catalog, inserts it into channel 1, saves, and confirms that the copy on disk matches.
    const auto withDeviceInChannelOne = [&] {
        TestSupport::writeFile(source, original);
        auto configuration = std::make_unique<IoLinkConfiguration>(PortLayout{}, folders);
        EXPECT_EQ(configuration->Insert_IODD_File(1, u"Device.xml"_s),
                  IoLinkConfiguration::InsertResult::Inserted);
        configuration->Save_Configuration(setAccessFile());
        EXPECT_EQ(TestSupport::readFile(copy), original);
        return configuration;
    };
    const auto onlyTheCopyIsInTheIoddFolder = [&] {
        EXPECT_EQ(QDir(m_folder.filePath(u"IODD"_s)).entryList(QDir::Files | QDir::Hidden),
                  QStringList{u"Device.xml"_s});
    };

    {
        SCOPED_TRACE("a new file that is not an IODD");
        const auto configuration = withDeviceInChannelOne();
        // The catalog file is broken after the first save. Inserting it into channel 2 throws, and
        // the next save keeps the original copy byte for byte.
        TestSupport::writeFile(source, "<IODevice><");
        EXPECT_THROW(configuration->Insert_IODD_File(2, u"Device.xml"_s), KtError);
        EXPECT_EQ(configuration->channel(2), TChannel_IOLink());
        configuration->Save_Configuration(setAccessFile());
        EXPECT_EQ(TestSupport::readFile(copy), original);
    }
    {
        SCOPED_TRACE("discarded edits");
        // The returned configuration is dropped right away. A second configuration loads the saved
        // state and inserts the changed file, but it is never saved, so the copy stays the
        // original.
        withDeviceInChannelOne();
        TestSupport::writeFile(source, other);
        IoLinkConfiguration configuration(PortLayout{}, folders);
        configuration.Load_Configuration(setAccessFile());
        ASSERT_EQ(configuration.Insert_IODD_File(2, u"Device.xml"_s),
                  IoLinkConfiguration::InsertResult::Inserted);
        EXPECT_EQ(TestSupport::readFile(copy), original);
    }
    // The last case needs a stand-in for a full disk.
    KT_REQUIRE_FILE_SIZE_LIMIT();
    {
        SCOPED_TRACE("a copy that cannot be written");
        const auto configuration = withDeviceInChannelOne();
        // The saved access file is kept here to show that a failed save leaves it unchanged as
        // well.
        const QByteArray setAccess = TestSupport::readFile(setAccessFile());
        TestSupport::writeFile(source, other);
        ASSERT_EQ(configuration->Insert_IODD_File(2, u"Device.xml"_s),
                  IoLinkConfiguration::InsertResult::Inserted);
        try {
            // While fullDisk exists, writes are capped at half the size of the new content, so the
            // new copy cannot be written whole and the save must throw.
            const TestSupport::FileSizeLimit fullDisk(other.size() / 2);
            configuration->Save_Configuration(setAccessFile());
            ADD_FAILURE() << "the save was reported as done";
        } catch (const KtError& error) {
            EXPECT_TRUE(error.text().contains(u"Device.xml")) << error.what();
        }
        // After the failed save, the old copy and the access file are unchanged. Listing hidden
        // files as well shows that no partial file is left beside the copy.
        EXPECT_EQ(TestSupport::readFile(copy), original);
        EXPECT_EQ(TestSupport::readFile(setAccessFile()), setAccess);
        onlyTheCopyIsInTheIoddFolder();

        // With the cap released, the staged new content is written by the next save and replaces
        // the copy.
        configuration->Save_Configuration(setAccessFile());
        EXPECT_EQ(TestSupport::readFile(copy), other);
        onlyTheCopyIsInTheIoddFolder();
    }
}

TEST_F(Allocation, VariableItemsFollowTheirTypes)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "CheckedVariables.xml");
    // One expected row per variable item, as text, matched in order against Var_List.
    struct Row {
        const char* index;
        const char* subIndex;
        const char* dimension;
        const char* access;
        const char* totalBitLength;
        const char* bitOffset;
        bool accessStated; // SubindexAccSupPresent
        bool hasItems;     // SubIndex_Present
    };
    // The standard variable first; then the device's own in order. subindexAccessSupported is
    // "0" everywhere: the record and the array state "false", which is known and not supported.
    const Row expected[] = {
        {"36", "", "8", "Read Only", "8", "", false, false},
        {"100", "", "8", "Read Write", "8", "", false, false},
        {"101", "", "8", "Read Write", "8", "", false, false},
        {"102", "", "1", "Write Only", "1", "", false, false},
        {"103", "", "32", "Read Write", "32", "", false, false},
        {"104", "", "64", "Read Write", "64", "", false, false},
        {"105", "", "16", "Read Write", "16", "", true, true},
        {"105", "1", "8", "Read Write", "16", "8", true, false},
        {"105", "2", "1", "Read Write", "16", "0", true, false},
        {"106", "", "", "Read Write", "", "", true, true},
        {"106", "0", "4", "Read Write", "", "0", true, false},
        {"106", "1", "4", "Read Write", "", "0", true, false},
        {"106", "2", "4", "Read Write", "", "0", true, false},
        {"107", "", "8", "Read Only", "8", "", false, false},
        {"108", "", "64", "Read Write", "64", "", false, false},
        {"109", "", "", "Read Write", "", "", false, false},
    };
    // A record or array adds a parent row with an empty SubIndex and SubIndex_Present set,
    // followed by one row per item. Index 105 gets items 1 and 2, and index 106 gets items 0 to 2.
    const auto& items = configuration->channel(1).Var_List;
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Row& row = expected[i];
        const TVarObjValue& item = items[i];
        SCOPED_TRACE(std::string(row.index) + "/" + row.subIndex);
        EXPECT_EQ(item.Index, QString::fromLatin1(row.index));
        EXPECT_EQ(item.SubIndex, QString::fromLatin1(row.subIndex));
        EXPECT_EQ(item.Dimension, QString::fromLatin1(row.dimension));
        EXPECT_EQ(item.Access, QString::fromLatin1(row.access));
        EXPECT_EQ(item.total_bit_length, QString::fromLatin1(row.totalBitLength));
        EXPECT_EQ(item.subindexAccessSupported, u"0");
        EXPECT_EQ(item.bit_offset, QString::fromLatin1(row.bitOffset));
        EXPECT_EQ(item.SubindexAccSupPresent, row.accessStated);
        EXPECT_EQ(item.SubIndex_Present, row.hasItems);
        // Newly inserted items start disabled, with no value and no position.
        EXPECT_FALSE(item.Enable);
        EXPECT_TRUE(item.Value.isEmpty() && item.Position.isEmpty());
    }
}

TEST_F(Allocation, ScalingComesFromTheFirstMenuEntryThatSaysSomething)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "BooleanRecordIn.xml");
    insert(*configuration, 2, "TenBooleanArray.xml");
    using Scaling = std::tuple<QString, QString, QString>;
    // Gives the gradient, offset and unit code of an item as one comparable triple.
    const auto scaling = [](const TProcDataObjValue& item) {
        return Scaling(item.gradient, item.offset, item.unitCode);
    };
    const auto& record = *configuration->channel(1).ProcDataIn_List;
    // Item 3: the first reference with a gradient or offset wins; one with a unit code only
    // does not count for record items.
    EXPECT_EQ(scaling(record[2]), Scaling(u"0.5"_s, u"-4"_s, u"1010"_s));
    // The remaining record items keep the neutral scaling: gradient 1, offset 0 and no unit.
    for (const std::size_t i : {0, 1, 3})
        EXPECT_EQ(scaling(record[i]), Scaling(u"1"_s, u"0"_s, QString()));
    // A simple datum keeps its initial scaling, menus or not.
    EXPECT_EQ(scaling(configuration->channel(1).ProcDataOut_List->front()),
              Scaling(u"1"_s, u"0"_s, u"-1"_s));
    // For an array a unit code alone counts; what the entry leaves out is neutral.
    for (const TProcDataObjValue& element : *configuration->channel(2).ProcDataIn_List)
        EXPECT_EQ(scaling(element), Scaling(u"1"_s, u"0"_s, u"1001"_s));
}

TEST_F(Allocation, EventsTakeCodesNamesAndTypes)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "EightEvents.xml");
    const auto& events = configuration->channel(1).Event_List;
    ASSERT_EQ(events.size(), 8u);
    // The standard event comes first with the standard definitions' text.
    EXPECT_EQ(std::tuple(events[0].RealCode, events[0].Code_, events[0].Name, events[0].EventType),
              std::tuple(20496, u"20496"_s, u"Component malfunction"_s, u"Error"_s));
    // The second event takes real code 36000 and time-out "0", has no mnemonic, and starts
    // disabled.
    EXPECT_EQ(
        std::tuple(events[1].RealCode, events[1].TimeOut, events[1].Mnemonic, events[1].Enable),
        std::tuple(36000, u"0"_s, QString(), false));
}

// The reader never states "not supported" (see VariableItemsFollowTheirTypes); a model that
// states it either way passes the statement to every item.
TEST(InsertVariable, StatedSubindexAccessReachesEveryItem)
{
    // The model is built by hand, so a default TIODD is enough. Both values of the stated flag are
    // tried.
    const TIODD iodd;
    for (const bool supported : {false, true}) {
        TVariable variable;
        variable.Index = 70;
        variable.DataType = std::make_unique<TDataType>();
        variable.DataType->IsSimpleDataType = false;
        auto complex = std::make_unique<TComplexDataType>();
        complex->ActualComplexDataType = acdtArrayT;
        // An array of two 8-bit unsigned elements, so Insert_Variable writes a parent row and two
        // element rows, three items in all.
        complex->Count = 2;
        complex->SubIndexAccessSupPresent = true;
        complex->SubIndexAccessSup = supported;
        TSimpleDataType element;
        element.ActualSimpleDataType = asdtUIntegerT;
        element.BitLength = 8;
        complex->Arr_RecItem.emplace_back(std::move(element));
        variable.DataType->ComplexDataType = std::move(complex);

        TChannel_IOLink channel;
        ChannelLists::Insert_Variable(channel, variable, iodd, false);
        ASSERT_EQ(channel.Var_List.size(), 3u);
        for (const TVarObjValue& item : channel.Var_List) {
            EXPECT_TRUE(item.SubindexAccSupPresent);
            // The stated flag reaches the parent and every element alike, as "1" or "0".
            EXPECT_EQ(item.subindexAccessSupported, supported ? u"1" : u"0");
            EXPECT_EQ(item.Index, u"70");
        }
        // The parent row comes first, so the second element carries subindex 1; the elements count
        // from 0.
        EXPECT_EQ(channel.Var_List[2].SubIndex, u"1");
    }
}

} // namespace

// Inserting a device stages the pictures it names that the catalog holds; the save writes them
// beside the copy. A missing picture is passed over, and nothing is written before the save.
TEST_F(Allocation, TheSaveCopiesTheDevicesPicturesBesideIt)
{
    QTemporaryDir catalog;
    QByteArray device =
        TestSupport::readFile(TestSupport::dataPath(u"iolink/Word16InThreeEvents.xml"_s));
    // Adds a vendor logo and two variants that name pictures: pic.png is not in the catalog, and
    // ../outside.png points outside it.
    device.replace("<DeviceName textId=\"T_Device\"/>",
                   "<VendorLogo name=\"logo.png\"/><DeviceName textId=\"T_Device\"/>"
                   "<DeviceVariantCollection><DeviceVariant deviceSymbol=\"pic.png\" "
                   "deviceIcon=\"icon.png\"/><DeviceVariant deviceIcon=\"../outside.png\"/>"
                   "</DeviceVariantCollection>");
    TestSupport::writeFile(catalog.filePath(u"Device.xml"_s), device);
    TestSupport::writeFile(catalog.filePath(u"logo.png"_s), "logo");
    TestSupport::writeFile(catalog.filePath(u"icon.png"_s), "icon");
    // unrelated.png is in the catalog but named by nothing, so it must not be copied.
    TestSupport::writeFile(catalog.filePath(u"unrelated.png"_s), "unrelated");
    IoLinkConfiguration::Folders folders = fixtureFolders(m_folder.path());
    folders.IODD_Catalog_Folder = catalog.path();
    IoLinkConfiguration configuration(PortLayout{}, folders);
    ASSERT_EQ(configuration.Insert_IODD_File(1, u"Device.xml"_s),
              IoLinkConfiguration::InsertResult::Inserted);
    const QDir ioddFolder(m_folder.filePath(u"IODD"_s));
    // Inserting the device stages the pictures but writes nothing yet.
    EXPECT_TRUE(ioddFolder.entryList(QDir::Files).isEmpty());
    configuration.Save_Configuration(setAccessFile());
    // After the save, the folder holds the device file plus only those named pictures the catalog
    // has, sorted by name.
    EXPECT_EQ(ioddFolder.entryList(QDir::Files, QDir::Name),
              (QStringList{u"Device.xml"_s, u"icon.png"_s, u"logo.png"_s}));
    EXPECT_EQ(TestSupport::readFile(ioddFolder.filePath(u"icon.png"_s)), "icon");
}
