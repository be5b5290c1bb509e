// IOLink_SetAccess.xml: the written layout byte for byte, and every rule of reading it back.

#include "IoLinkTestSupport.h"

#include "parameters/ParameterKeys.h"

#include <QDir>
#include <QFile>

#include <functional>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

// These are the exact bytes of a channel with no device and every setting at its default. The
// attributes come in a fixed order and there are no child lists.
const QByteArray EmptyChannel =
    R"(<Channel><IODD_File FileName="" Pin4Mode="Disable" ReadPin2="N" Pin2Pos="" Pin2Bit="" )"
    R"(Pin2Inv="N" Pin2InType="None" Pin2Mne="" Pin4Pos="" Pin4Bit="" Pin4Inv="N" Pin4Mne="" )"
    R"(TimeOut=""/></Channel>)";

// The root and channel-list elements plus the trailing comment, with no declaration or whitespace.
// This matches what fileBytes writes, byte for byte.
QByteArray fileOf(const QByteArray& channels)
{
    return "<IO-Link><IO-Link_Channels>" + channels +
           "</IO-Link_Channels></IO-Link><!--SW_VERSION = 1.004-->";
}

} // namespace

// googletest uses this to print ExtraRow values readably when an expectation on them fails.
void PrintTo(const IoLinkConfiguration::ExtraRow& row, std::ostream* out)
{
    *out << "channel " << row.channel << ", list " << int(row.list) << ", row " << row.row << ", "
         << row.name.toStdString() << ' ' << row.key.toStdString() << '/'
         << row.subKey.toStdString();
}

namespace {

class SetAccessFile : public ConfigurationTest {
protected:
    // The text of a file, as loadDocument reads it.
    IoLinkConfiguration::LoadOutcome load(IoLinkConfiguration& configuration,
                                          const QByteArray& text)
    {
        // The set-access file is overwritten with the text before each load, so every load starts
        // from exactly these bytes.
        TestSupport::writeFile(setAccessFile(), text);
        return configuration.Load_Configuration(setAccessFile());
    }
    // Channels of a file with a device in channel 1 (its copy in the IODD folder).
    QByteArray withDevice(const char* fixture, const QByteArray& inside,
                          const QByteArray& fileAttributes = {})
    {
        // Saving a configuration that holds the device leaves its copy in the IODD folder. A file
        // naming that copy can then be loaded, and load overwrites the saved file with the
        // caller's text.
        const auto source = makeConfiguration();
        insert(*source, 1, fixture);
        source->Save_Configuration(setAccessFile()); // leaves the copy in the folder
        return fileOf("<Channel><IODD_File FileName=\"" + QByteArray(fixture) + "\" " +
                      fileAttributes + "/>" + inside + "</Channel>");
    }
};

TEST_F(SetAccessFile, FreshChannelsAreWrittenWithoutIndentationOrDeclaration)
{
    // The first variant gives four channels, none with a device.
    const auto configuration =
        makeConfiguration(PortLayout::fromVariantCode(ParameterKeys::variantCodes().at(0)));
    EXPECT_EQ(configuration->fileBytes(), fileOf(EmptyChannel.repeated(4)));
    // Saved atomically through SafeFile, the same bytes.
    configuration->Save_Configuration(setAccessFile());
    // The file on disk holds the same bytes as fileBytes returns.
    EXPECT_EQ(TestSupport::readFile(setAccessFile()), configuration->fileBytes());
}

TEST_F(SetAccessFile, ADeviceChannelHoldsItsItemsInTheirAttributeOrder)
{
    // This layout gives two channels, so the expected file holds the device channel and one empty
    // channel.
    const auto configuration = makeConfiguration(PortLayout{2, 0, 2});
    insert(*configuration, 1, "Word16InThreeEvents.xml");
    configuration->setPin4Mode(1, TChannel_IOLink::IOLink);
    configuration->setEventText(1, 1, IoLinkConfiguration::EventText::Mnemonic, u"h\u00e9at"_s);
    configuration->Add_Name_to_Configuration();
    // Data in fills bytes 0 and 1, the channel's pins take byte 2 (Pin4 at bit 1), and the three
    // events fill bits 0 to 2 of byte 3. The mnemonic set above is written as its UTF-8 bytes.
    const QByteArray channel =
        R"(<Channel><IODD_File FileName="Word16InThreeEvents.xml" Pin4Mode="IO-Link" ReadPin2="N" )"
        R"(Pin2Pos="2" Pin2Bit="0" Pin2Inv="N" Pin2InType="None" Pin2Mne="" Pin4Pos="2" )"
        R"(Pin4Bit="1" Pin4Inv="N" Pin4Mne="" TimeOut=""/><Variables/><ProcessData>)"
        R"(<processDataCondition>0</processDataCondition><ProcessDataIn><PD_Record )"
        R"(VariableId="PdIn" SubIndex="" BitLength="16" Gradient="1" Offset="0" UnitCode="-1" )"
        R"(Position="0" Bit="0" BitOffset="0" Name="Input" VarType="UIntegerT"/></ProcessDataIn>)"
        R"(</ProcessData><Events><Event Enable="False" Code="36000" TimeOut="0" Position="3" )"
        R"(Bit="0" Mnemonic="" Name="Device event"/><Event Enable="False" Code="36001" )"
        R"(TimeOut="0" Position="3" Bit="1" Mnemonic="h)"
        "\xc3\xa9"
        R"(at" Name=""/><Event Enable="False" Code="36002" TimeOut="0" Position="3" )"
        R"(Bit="2" Mnemonic="" Name=""/></Events></Channel>)";
    // Comparing std::string gives a readable difference when the bytes differ.
    EXPECT_EQ(configuration->fileBytes().toStdString(),
              fileOf(channel + EmptyChannel).toStdString());
}

TEST_F(SetAccessFile, VariableRecordsCarryNamesAndTypesOfTheirItems)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "CheckedVariables.xml");
    configuration->Add_Name_to_Configuration();
    using Row = std::tuple<QString, QString, QString, QString>;
    std::vector<Row> rows;
    // Only four indices are kept. A record or array gives a head row and then one row per part:
    // record parts count from 1, array elements from 0, and unnamed array rows have an empty Name.
    for (const TVarObjValue& item : configuration->channel(1).Var_List) {
        if (item.Index == u"36" || item.Index == u"100" || item.Index == u"105" ||
            item.Index == u"106")
            rows.emplace_back(item.Index, item.SubIndex, item.Name, item.VarType);
    }
    EXPECT_EQ(rows, (std::vector<Row>{
                        {u"36"_s, QString(), u"Device Status"_s, u"UIntegerT"_s},
                        {u"100"_s, QString(), u"Small number"_s, u"UIntegerT"_s},
                        {u"105"_s, QString(), u"Pair"_s, u"RecordT"_s},
                        {u"105"_s, u"1"_s, u"Low part"_s, u"UIntegerT"_s},
                        {u"105"_s, u"2"_s, u"High flag"_s, u"BooleanT"_s},
                        {u"106"_s, QString(), QString(), u"ArrayT"_s},
                        {u"106"_s, u"0"_s, QString(), u"UIntegerT"_s},
                        {u"106"_s, u"1"_s, QString(), u"UIntegerT"_s},
                        {u"106"_s, u"2"_s, QString(), u"UIntegerT"_s},
                    }));
}

TEST_F(SetAccessFile, ReadingASavedFileAndSavingItAgainGivesTheSameBytes)
{
    // Several devices and one edit of each kind make every attribute go through writing, reading
    // and writing again.
    const auto original = makeConfiguration();
    insert(*original, 1, "CheckedVariables.xml");
    insert(*original, 2, "BooleanRecordIn.xml");
    insert(*original, 3, "ThreeConditions.xml");
    insert(*original, 5, "TenBooleanArray.xml");
    ASSERT_TRUE(original->changeProcessDataCondition(3, 2));
    using Flag = IoLinkConfiguration::VariableFlag;
    using Text = IoLinkConfiguration::VariableText;
    original->setVariableFlag(1, u"105"_s, u"1"_s, Flag::Enable, true);
    original->setVariableFlag(1, u"105"_s, u"1"_s, Flag::On_CMD, true);
    original->setVariableText(1, u"105"_s, u"1"_s, Text::Value, u"12"_s);
    original->setVariableText(1, u"105"_s, u"1"_s, Text::ReadPos, u"900"_s);
    // The gradient is stored as the text given, comma included.
    original->setProcessDataText(2, false, u"PdOut"_s, QString(),
                                 IoLinkConfiguration::ProcessDataText::Gradient, u"0,5"_s);
    original->setEventEnable(1, 1, true);
    original->setEventText(1, 0, IoLinkConfiguration::EventText::TimeOut, u"250"_s);
    original->setPin4Mode(4, TChannel_IOLink::DIn);
    // Characters XML must escape, to check they come back unchanged.
    original->setPinText(4, IoLinkConfiguration::PinText::Pin4_Mne, u"<&\"'>"_s);
    original->setReadPin2(4, true);
    original->setTimeOut(2, u"17"_s);
    original->Add_Name_to_Configuration();
    original->Save_Configuration(setAccessFile());
    const QByteArray saved = TestSupport::readFile(setAccessFile());

    const auto reread = makeConfiguration();
    const IoLinkConfiguration::LoadOutcome outcome = reread->Load_Configuration(setAccessFile());
    EXPECT_TRUE(outcome.fileRead);
    EXPECT_TRUE(outcome.unreadableCopies.isEmpty());
    reread->Add_Name_to_Configuration();
    // Both the bytes and each of the eight channels must match the original.
    EXPECT_EQ(reread->fileBytes(), saved);
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(reread->channel(k), original->channel(k)) << "channel " << k;
}

TEST_F(SetAccessFile, ProcessDataInIsReadByOrderAndOutByKey)
{
    const auto configuration = makeConfiguration();
    // The device's data in is a record. In-records are matched to items by their order alone, so
    // their VariableId and SubIndex are ignored. Out-records are matched by key, so the "Other"
    // one takes nothing and the PdOut one fills PdOut.
    const QByteArray file = withDevice(
        "BooleanRecordIn.xml",
        R"(<ProcessData><processDataCondition>0</processDataCondition><ProcessDataIn>)"
        R"(<PD_Record VariableId="Other" SubIndex="9" Gradient="2" Offset="3" UnitCode="4" Position="50" Bit="5"/>)"
        R"(<PD_Record Position="51"/>)"
        R"(<PD_Record/><PD_Record/><PD_Record Position="99"/></ProcessDataIn><ProcessDataOut>)"
        R"(<PD_Record VariableId="Other" Position="70"/>)"
        R"(<PD_Record VariableId="PdOut" SubIndex="" Gradient="0.1" Position="60" Bit="1"/>)"
        R"(</ProcessDataOut></ProcessData>)");
    load(*configuration, file);
    const auto& in = *configuration->channel(1).ProcDataIn_List;
    using Fields = std::tuple<QString, QString, QString, QString, QString>;
    const auto fields = [](const TProcDataObjValue& item) {
        return Fields(item.gradient, item.offset, item.unitCode, item.position, item.bit);
    };
    // Keys are not looked at; a missing attribute empties the field; the fifth record is
    // beyond the list.
    EXPECT_EQ(fields(in[0]), Fields(u"2"_s, u"3"_s, u"4"_s, u"50"_s, u"5"_s));
    // An attribute missing from a matched record empties the field; the value the builder gave is
    // not kept.
    EXPECT_EQ(fields(in[1]), Fields(QString(), QString(), QString(), u"51"_s, QString()));
    EXPECT_EQ(in[0].variableId, u"PdIn");
    // The list keeps the device's four items; the fifth record creates none.
    EXPECT_EQ(in.size(), 4u);
    const auto& out = *configuration->channel(1).ProcDataOut_List;
    EXPECT_EQ(fields(out[0]), Fields(u"0.1"_s, QString(), QString(), u"60"_s, u"1"_s));
}

TEST_F(SetAccessFile, StoredConditionChoosesTheListsAndABadOneGivesZero)
{
    struct Case {
        QByteArray condition;
        int expected;
        std::size_t inItems;
    };
    // The device has three conditions, 0 to 2. Out of range, negative, not a number or missing all
    // give 0, and the in list is built for the condition actually chosen: two items for 2, one
    // otherwise.
    const Case cases[] = {
        {"<processDataCondition>2</processDataCondition>", 2, 2},
        {"<processDataCondition>1</processDataCondition>", 1, 1},
        {"<processDataCondition>3</processDataCondition>", 0, 1},
        {"<processDataCondition>-1</processDataCondition>", 0, 1},
        {"<processDataCondition>x</processDataCondition>", 0, 1},
        {"", 0, 1},
    };
    for (const Case& c : cases) {
        const auto configuration = makeConfiguration();
        load(*configuration,
             withDevice("ThreeConditions.xml", "<ProcessData>" + c.condition + "</ProcessData>"));
        const TChannel_IOLink& channel = configuration->channel(1);
        EXPECT_EQ(channel.ProcDataCondition, c.expected) << c.condition.constData();
        EXPECT_EQ(channel.ProcDataIn_List->size(), c.inItems) << c.condition.constData();
    }
}

TEST_F(SetAccessFile, EventRecordsDefaultToAThousandAndZeros)
{
    const auto configuration = makeConfiguration();
    // Events are matched by Code. Code 1 and the record without a Code match no event, and any
    // attribute a matched record omits takes its default.
    load(*configuration,
         withDevice(
             "Word16InThreeEvents.xml",
             R"(<Events><Event Code="36000" Enable="True"/>)"
             R"(<Event Code="36001" Enable="true" TimeOut="5" Position="40" Bit="6" Mnemonic="m"/>)"
             R"(<Event Code="1" Enable="True"/><Event Enable="True"/></Events>)"));
    using Fields = std::tuple<bool, QString, QString, QString, QString>;
    const auto fields = [](const TEventObjValue& event) {
        return Fields(event.Enable, event.TimeOut, event.Position, event.Bit, event.Mnemonic);
    };
    const auto& events = configuration->channel(1).Event_List;
    // A matched record's missing TimeOut gives 1000, and its missing Position, Bit and Mnemonic
    // give "0".
    EXPECT_EQ(fields(events[0]), Fields(true, u"1000"_s, u"0"_s, u"0"_s, u"0"_s));
    // "true" is not "True".
    EXPECT_EQ(fields(events[1]), Fields(false, u"5"_s, u"40"_s, u"6"_s, u"m"_s));
    // No record: as the builder placed it (after the list's first free places).
    EXPECT_EQ(fields(events[2]), Fields(false, u"0"_s, u"3"_s, u"2"_s, QString()));
}

TEST_F(SetAccessFile, VariableRecordsUpdateTheItemTheyName)
{
    const auto configuration = makeConfiguration();
    // Variables are matched by Index and SubIndex. SubIndex 7 names no row, so its record is
    // ignored. On_Timer="yes" is not "True", so it leaves the flag off, and Length and Access are
    // not taken from the file.
    load(*configuration,
         withDevice("CheckedVariables.xml",
                    R"(<Variables><Variable Enable="True" Index="105" SubIndex="2" Value="1" )"
                    R"(Position="600" Bit="3" Time="9" On_CMD="True" On_Change="False" )"
                    R"(On_Timer="yes" ReadTime="8" ReadPos="700" ReadBit="4" Length="999" )"
                    R"(Access="Write Only"/><Variable Index="105" SubIndex="7" Enable="True"/>)"
                    R"(<Variable Index="100" Value="5"/></Variables>)"));
    const TChannel_IOLink& channel = configuration->channel(1);
    // Get_Index gives the row of 105/2 in Var_List.
    const TVarObjValue& item = channel.Var_List[std::size_t(channel.Get_Index(u"105"_s, u"2"_s))];
    EXPECT_TRUE(item.Enable && item.On_CMD);
    EXPECT_FALSE(item.On_Change || item.On_Timer);
    EXPECT_EQ((QStringList{item.Value, item.Position, item.Bit, item.Time, item.ReadTime,
                           item.ReadPos, item.ReadBit}),
              (QStringList{u"1"_s, u"600"_s, u"3"_s, u"9"_s, u"8"_s, u"700"_s, u"4"_s}));
    // Lengths and access rights come from the IODD.
    EXPECT_EQ(item.Dimension, u"1");
    EXPECT_EQ(item.Access, u"Read Write");
    // A record without SubIndex names the head row.
    EXPECT_EQ(channel.Get_Value(u"100"_s, QString()), u"5");
}

TEST_F(SetAccessFile, ChannelAttributesTakeTheirDefaultsAndPinFourModeIsNormalised)
{
    struct Case {
        QByteArray attributes;
        QString pin4Mode;
    };
    // Pin4Mode keeps only an exact known spelling. A different case, a trailing space or no
    // attribute gives Disable, and every other field takes the value of a fresh channel.
    const Case cases[] = {
        {R"(Pin4Mode="dout")", u"Disable"_s},
        {R"(Pin4Mode="DOut")", u"DOut"_s},
        {R"(Pin4Mode="IO-Link")", u"IO-Link"_s},
        {R"(Pin4Mode="DIn ")", u"Disable"_s},
        {"", u"Disable"_s},
    };
    for (const Case& c : cases) {
        const auto configuration = makeConfiguration();
        load(*configuration, fileOf("<Channel><IODD_File " + c.attributes + "/></Channel>"));
        TChannel_IOLink expected;
        expected.Pin4Mode = c.pin4Mode;
        EXPECT_EQ(configuration->channel(1), expected) << c.attributes.constData();
    }
    const auto configuration = makeConfiguration();
    // Every other channel attribute is taken as written, untrimmed, as the " 9" timeout shows.
    load(*configuration,
         fileOf(R"(<Channel><IODD_File ReadPin2="Y" Pin2Pos="7" Pin2Bit="1" Pin2Inv="Y" )"
                R"x(Pin2InType="PNP (Pull Down)" Pin2Mne="a" Pin4Pos="8" Pin4Bit="2" Pin4Inv="Y" )x"
                R"(Pin4Mne="b" TimeOut=" 9"/></Channel>)"));
    const TChannel_IOLink& channel = configuration->channel(1);
    EXPECT_EQ((QStringList{channel.ReadPin2, channel.Pin2_Pos, channel.Pin2_Bit, channel.Pin2_Inv,
                           channel.Pin2_In_Type, channel.Pin2_Mne, channel.Pin4_Pos,
                           channel.Pin4_Bit, channel.Pin4_Inv, channel.Pin4_Mne, channel.TimeOut}),
              (QStringList{u"Y"_s, u"7"_s, u"1"_s, u"Y"_s, u"PNP (Pull Down)"_s, u"a"_s, u"8"_s,
                           u"2"_s, u"Y"_s, u"b"_s, u" 9"_s}));
}

TEST_F(SetAccessFile, ChannelsBeyondThePortsAreNotReadAndMissingOnesStayFresh)
{
    QByteArray channels;
    // Each channel gets its own Pin4Pos, to show which of them were read.
    for (int k = 1; k <= 8; ++k)
        channels += R"(<Channel><IODD_File Pin4Mode="DIn" Pin4Pos=")" + QByteArray::number(k) +
                    R"("/></Channel>)";
    // With four ports, channels 5 to 8 are not read into channels but are listed as extra, since
    // they hold settings.
    const auto four = makeConfiguration(PortLayout{4, 0, 4});
    load(*four, fileOf(channels));
    EXPECT_EQ(four->channel(4).Pin4_Pos, u"4");
    EXPECT_EQ(four->extraChannels(), QList<int>({5, 6, 7, 8}));

    const auto eight = makeConfiguration();
    // The root element's name is not checked; the channel list is found under another root.
    // Channels the file lacks keep a fresh state.
    load(*eight, "<Root><Other/><IO-Link_Channels><Channel><IODD_File Pin4Mode=\"DIn\"/>"
                 "</Channel></IO-Link_Channels></Root>");
    EXPECT_EQ(eight->channel(1).Pin4Mode, u"DIn");
    EXPECT_EQ(eight->channel(2), TChannel_IOLink());
}

TEST_F(SetAccessFile, UnreadableOrMissingFilesLeaveFreshChannels)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "Word16InThreeEvents.xml");
    // Even a missing file resets the channels, so channel 1 loses the device inserted before.
    EXPECT_FALSE(configuration->Load_Configuration(setAccessFile()).fileRead);
    EXPECT_EQ(configuration->channel(1), TChannel_IOLink());

    const IoLinkConfiguration::LoadOutcome broken =
        load(*configuration, "<IO-Link><IO-Link_Channels><Channel>");
    EXPECT_FALSE(broken.fileRead);
    EXPECT_TRUE(broken.fileError.startsWith(u"The file \""_s +
                                            QDir::toNativeSeparators(setAccessFile()) +
                                            u"\" is not well-formed XML"_s))
        << broken.fileError.toStdString();
    EXPECT_EQ(configuration->channel(1), TChannel_IOLink());

    // A well-formed file without a channel list counts as read and leaves every channel fresh.
    EXPECT_TRUE(load(*configuration, "<IO-Link/>").fileRead);
    EXPECT_EQ(configuration->channel(1), TChannel_IOLink());
}

// A FileName that is not a plain file name is never read, even when a file lies there; nor is
// a missing copy. The channel keeps its name and pins, each is reported, and saving writes back
// the items the file holds for the channel, exactly as they were.
TEST_F(SetAccessFile, NamesOutsideTheIoddFolderAndMissingCopiesGiveNoDeviceButKeepTheirItems)
{
    // Real copies lie outside the IODD folder and in a subfolder of it, so refusing them depends
    // on the name alone.
    const QByteArray device =
        TestSupport::readFile(TestSupport::dataPath(u"iolink/Word16InThreeEvents.xml"_s));
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(u"IODD/sub"_s));
    TestSupport::writeFile(m_folder.filePath(u"Outside.xml"_s), device);
    TestSupport::writeFile(m_folder.filePath(u"IODD/sub/Inside.xml"_s), device);
    using Cause = IoLinkConfiguration::UnreadableCopy::Cause;
    // A name with either kind of separator, a dot name or an absolute path is not a file name. A
    // plain name with no copy behind it is Missing.
    const std::pair<const char*, Cause> names[] = {{"../Outside.xml", Cause::NotAFileName},
                                                   {"sub/Inside.xml", Cause::NotAFileName},
                                                   {"sub\\Inside.xml", Cause::NotAFileName},
                                                   {"..", Cause::NotAFileName},
                                                   {".", Cause::NotAFileName},
                                                   {"Missing.xml", Cause::Missing},
                                                   {"/etc/passwd", Cause::NotAFileName}};
    const QByteArray items =
        R"(<Variables><Variable Index="1" Enable="True"/></Variables>)"
        R"(<ProcessData><processDataCondition>2</processDataCondition></ProcessData>)"
        R"(<Events><Event Code="36000"/></Events>)";
    for (const auto& [name, cause] : names) {
        SCOPED_TRACE(name);
        const auto configuration = makeConfiguration(PortLayout{1, 0, 1});
        const QByteArray file =
            fileOf(R"(<Channel><IODD_File FileName=")" + QByteArray(name) +
                   R"(" Pin4Mode="IO-Link" Pin2Pos="3"/>)" + items + "</Channel>");
        // Each name gives exactly one report for channel 1, holding the name as written and its
        // cause.
        const IoLinkConfiguration::LoadOutcome outcome = load(*configuration, file);
        ASSERT_EQ(outcome.unreadableCopies.size(), 1);
        EXPECT_EQ(outcome.unreadableCopies.front().channel, 1);
        EXPECT_EQ(outcome.unreadableCopies.front().fileName, QString::fromUtf8(name));
        EXPECT_EQ(outcome.unreadableCopies.front().cause, cause);
        const TChannel_IOLink& channel = configuration->channel(1);
        EXPECT_EQ(configuration->iodd(1), nullptr);
        EXPECT_EQ(channel.IODD_File, QString::fromUtf8(name));
        EXPECT_EQ(channel.Pin2_Pos, u"3");
        EXPECT_TRUE(channel.Var_List.empty() && channel.Event_List.empty());
        EXPECT_FALSE(channel.ProcDataIn_List.has_value());
        // The channel's lists come back byte for byte right after its IODD_File element, even
        // though none was read into the channel.
        EXPECT_TRUE(configuration->fileBytes().contains(R"(TimeOut=""/>)" + items + "</Channel>"))
            << configuration->fileBytes().toStdString();
    }
}

// Whatever made the copy unreadable, the channel's items survive a save unchanged, and are
// read again once the copy is back.
TEST_F(SetAccessFile, AChannelWhoseCopyCannotBeReadKeepsItsItemsThroughASave)
{
    using Cause = IoLinkConfiguration::UnreadableCopy::Cause;
    // The copy both channels use, which each case damages in its own way after the save.
    const QString copy = m_folder.filePath(u"IODD/Word16InThreeEvents.xml"_s);
    const struct {
        const char* damage;
        std::function<void()> apply;
        Cause cause;
    } cases[] = {
        {"deleted", [&] { QFile::remove(copy); }, Cause::Missing},
        {"cut short", [&] { TestSupport::writeFile(copy, "<IODevice><Profile"); },
         Cause::Unreadable},
        {"emptied", [&] { TestSupport::writeFile(copy, ""); }, Cause::Unreadable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const auto original = makeConfiguration(PortLayout{4, 0, 4});
        insert(*original, 2, "Word16InThreeEvents.xml");
        insert(*original, 3, "Word16InThreeEvents.xml");
        original->setEventEnable(2, 1, true);
        original->setEventText(3, 0, IoLinkConfiguration::EventText::Mnemonic, u"kept"_s);
        original->Add_Name_to_Configuration();
        original->Save_Configuration(setAccessFile());
        const QByteArray saved = TestSupport::readFile(setAccessFile());
        const QByteArray device = TestSupport::readFile(copy);

        c.apply();
        const auto damaged = makeConfiguration(PortLayout{4, 0, 4});
        const IoLinkConfiguration::LoadOutcome outcome =
            damaged->Load_Configuration(setAccessFile());
        // Both channels that name the copy are reported, in channel order.
        ASSERT_EQ(outcome.unreadableCopies.size(), 2);
        EXPECT_EQ(outcome.unreadableCopies[0].channel, 2);
        EXPECT_EQ(outcome.unreadableCopies[1].channel, 3);
        EXPECT_EQ(outcome.unreadableCopies[0].cause, c.cause);
        if (c.cause == Cause::Unreadable) {
            // For a copy that cannot be parsed, the reader's error names the file.
            EXPECT_TRUE(outcome.unreadableCopies[0].readerError.contains(u"Word16InThreeEvents"));
        }
        // Editing channel 1 makes the save rewrite the file. Setting its timeout back must give
        // the first bytes, so the damaged channels lose nothing.
        damaged->setTimeOut(1, u"5"_s); // an edit elsewhere, then the save
        damaged->Add_Name_to_Configuration();
        damaged->Save_Configuration(setAccessFile());
        const QByteArray resaved = TestSupport::readFile(setAccessFile());
        EXPECT_EQ(QByteArray(resaved).replace(R"(TimeOut="5")", R"(TimeOut="")"), saved);

        // With the copy's bytes restored, the kept items load into the channels again.
        TestSupport::writeFile(copy, device);
        const auto repaired = makeConfiguration(PortLayout{4, 0, 4});
        EXPECT_TRUE(repaired->Load_Configuration(setAccessFile()).unreadableCopies.isEmpty());
        EXPECT_TRUE(repaired->channel(2).Event_List[1].Enable);
        EXPECT_EQ(repaired->channel(3).Event_List[0].Mnemonic, u"kept");
    }
}

// Inserting a device or removing it ends what was kept for the channel.
TEST_F(SetAccessFile, InsertingOrRemovingADeviceEndsTheKeptItems)
{
    const auto original = makeConfiguration(PortLayout{2, 0, 2});
    insert(*original, 1, "Word16InThreeEvents.xml");
    insert(*original, 2, "Word16InThreeEvents.xml");
    original->Save_Configuration(setAccessFile());
    // Without the shared copy, both channels load as unreadable and keep their items.
    QFile::remove(m_folder.filePath(u"IODD/Word16InThreeEvents.xml"_s));

    const auto configuration = makeConfiguration(PortLayout{2, 0, 2});
    ASSERT_EQ(configuration->Load_Configuration(setAccessFile()).unreadableCopies.size(), 2);
    // The new device in channel 1 and the removal in channel 2 end what was kept, so only the new
    // device's lists are written, once each.
    insert(*configuration, 1, "ThreeConditions.xml");
    ASSERT_TRUE(configuration->removeDevice(2));
    const QByteArray bytes = configuration->fileBytes();
    EXPECT_EQ(bytes.count("<Variables>"), 1) << bytes.toStdString();
    EXPECT_EQ(bytes.count("<Events>"), 1);
    EXPECT_TRUE(bytes.contains(R"(<PD_Record VariableId="PdIn0")"));
}

// A file written for more ports than the chosen variant has: the channels past the ports that
// hold settings are neither read into channels nor lost; those holding nothing are let go.
TEST_F(SetAccessFile, ChannelsPastThePortsAreKeptUntilDropped)
{
    // Channel 6 names a device and channel 8 sets pin 4, so both hold settings. Channels 5 and 7
    // are empty and are let go.
    const QByteArray deviceChannel =
        R"(<Channel><IODD_File FileName="Gone.xml" Pin4Mode="IO-Link"/><Variables/></Channel>)";
    const QByteArray pinChannel =
        R"(<Channel><IODD_File FileName="" Pin4Mode="DIn" Pin4Pos="7" Pin4Bit="1"/></Channel>)";
    const QByteArray file =
        fileOf(EmptyChannel.repeated(4) + EmptyChannel + deviceChannel + EmptyChannel + pinChannel);
    const auto configuration = makeConfiguration(PortLayout{4, 0, 4});
    const IoLinkConfiguration::LoadOutcome outcome = load(*configuration, file);
    EXPECT_TRUE(outcome.unreadableCopies.isEmpty()) << "a channel past the ports is not read";
    EXPECT_EQ(configuration->extraChannels(), QList<int>({6, 8}));
    // The kept channels are written after the four ports in their order, without the empty ones.
    EXPECT_EQ(configuration->fileBytes(),
              fileOf(EmptyChannel.repeated(4) + deviceChannel + pinChannel));

    // dropExtraChannels returns the channels it dropped, and the file then holds only the ports.
    EXPECT_EQ(configuration->dropExtraChannels(), QList<int>({6, 8}));
    EXPECT_TRUE(configuration->extraChannels().isEmpty());
    EXPECT_EQ(configuration->fileBytes(), fileOf(EmptyChannel.repeated(4)));
}

// Rows no item takes are compiled all the same: they are kept as they stand, written back in
// their lists, and gone only when dropped.
TEST_F(SetAccessFile, RowsTheDeviceDoesNotDefineAreKeptUntilDropped)
{
    using List = IoLinkConfiguration::ExtraRow::List;
    // One Variable row has an index the device lacks, and one element is not a Variable at all.
    const QByteArray variables = R"(<Variables><Variable Enable="True" Index="999" SubIndex=""/>)"
                                 R"(<Note Enable="True"/></Variables>)";
    // The fifth in-record lies past the four-item list. The second PdOut record repeats a key
    // already taken.
    const QByteArray processData =
        R"(<ProcessData><processDataCondition>0</processDataCondition><ProcessDataIn>)"
        R"(<PD_Record/><PD_Record/><PD_Record/><PD_Record/>)"
        R"(<PD_Record Position="60000" BitLength="64"/></ProcessDataIn>)"
        R"(<ProcessDataOut><PD_Record VariableId="PdOut" SubIndex="" Position="2"/>)"
        R"(<PD_Record VariableId="PdOut" SubIndex="" Position="3"/></ProcessDataOut></ProcessData>)";
    const QByteArray events = R"(<Events><Event Enable="True" Code="1"/></Events>)";
    const auto configuration = makeConfiguration();
    load(*configuration, withDevice("BooleanRecordIn.xml", variables + processData + events));

    // Each row gives its channel, list, position counted from 1 within that list, element name,
    // key and subkey.
    const QList<IoLinkConfiguration::ExtraRow> expected{
        {1, List::Variables, 1, u"Variable"_s, u"999"_s, QString()},
        {1, List::Variables, 2, u"Note"_s, QString(), QString()},
        {1, List::ProcessDataIn, 5, u"PD_Record"_s, QString(), QString()},
        {1, List::ProcessDataOut, 2, u"PD_Record"_s, u"PdOut"_s, QString()},
        {1, List::Events, 1, u"Event"_s, u"1"_s, QString()},
    };
    // The record list has four items: the fifth row is past its end.
    ASSERT_EQ(configuration->channel(1).ProcDataIn_List->size(), 4u);
    EXPECT_EQ(configuration->extraRows(), expected);
    EXPECT_EQ(configuration->channel(1).ProcDataOut_List->at(0).position, u"2"_s)
        << "the first row for an item takes it";
    const QByteArray saved = configuration->fileBytes();
    // Each kept row is written back in place, at the end of its own list.
    for (const char* row :
         {R"(<Variable Enable="True" Index="999" SubIndex=""/><Note Enable="True"/></Variables>)",
          R"(<PD_Record Position="60000" BitLength="64"/></ProcessDataIn>)",
          R"(<PD_Record VariableId="PdOut" SubIndex="" Position="3"/></ProcessDataOut>)",
          R"(<Event Enable="True" Code="1"/></Events>)"})
        EXPECT_TRUE(saved.contains(row)) << row;

    // dropExtraRows returns what it dropped, and their text leaves the file.
    EXPECT_EQ(configuration->dropExtraRows(), expected);
    EXPECT_TRUE(configuration->extraRows().isEmpty());
    const QByteArray dropped = configuration->fileBytes();
    EXPECT_FALSE(dropped.contains("60000"));
    EXPECT_FALSE(dropped.contains("Note"));
    EXPECT_FALSE(dropped.contains(R"(Code="1")"));
}

TEST_F(SetAccessFile, RowsForADeviceWithoutTheListAreExtraAndGoWithTheDevice)
{
    const auto configuration = makeConfiguration();
    // The device defines no process data in, so the record matches no list and is extra.
    load(*configuration,
         withDevice("NoProcessData.xml",
                    R"(<ProcessData><processDataCondition>0</processDataCondition><ProcessDataIn>)"
                    R"(<PD_Record VariableId="PDIn" SubIndex="" BitLength="16" Position="0"/>)"
                    R"(</ProcessDataIn></ProcessData>)"));
    ASSERT_EQ(configuration->extraRows().size(), 1);
    EXPECT_FALSE(configuration->channel(1).ProcDataIn_List.has_value());
    EXPECT_TRUE(configuration->fileBytes().contains(
        R"(<ProcessDataIn><PD_Record VariableId="PDIn" SubIndex="" BitLength="16" Position="0"/></ProcessDataIn>)"));
    // They belonged to the device the channel had.
    ASSERT_TRUE(configuration->removeDevice(1));
    // Removing the device also removes the extra rows read for it.
    EXPECT_TRUE(configuration->extraRows().isEmpty());
}

// A channel set back to a state taken before a change gets back what the file held for it: the
// items of a copy that cannot be read, the rows its device does not define, in channel order.
TEST_F(SetAccessFile, AChannelSetBackGetsBackWhatTheFileHeldForIt)
{
    // Each change must be undone by setting both channels back to states taken before it.
    const struct {
        const char* name;
        std::function<void(IoLinkConfiguration&)> change;
    } cases[] = {
        {"devices removed",
         [](IoLinkConfiguration& c) {
             ASSERT_TRUE(c.removeDevice(3));
             ASSERT_TRUE(c.removeDevice(1));
         }},
        {"devices replaced",
         [](IoLinkConfiguration& c) {
             insert(c, 3, "ThreeConditions.xml");
             insert(c, 1, "NoProcessData.xml");
         }},
        {"rows dropped", [](IoLinkConfiguration& c) { c.dropExtraRows(); }},
    };
    // Channel 1 with an event row its device does not define, 3 naming a copy that is gone.
    const auto source = makeConfiguration(PortLayout{4, 0, 4});
    insert(*source, 1, "EightEvents.xml");
    insert(*source, 3, "Word16InThreeEvents.xml");
    source->setEventText(3, 0, IoLinkConfiguration::EventText::Mnemonic, u"kept"_s);
    source->Add_Name_to_Configuration();
    source->Save_Configuration(setAccessFile());
    QFile::remove(m_folder.filePath(u"IODD/Word16InThreeEvents.xml"_s));
    QByteArray file = TestSupport::readFile(setAccessFile());
    // The first "</Events>" (nine characters) belongs to channel 1, which is written first, so the
    // extra event row goes into channel 1.
    file.replace(file.indexOf("</Events>"), 9, R"(<Event Enable="True" Code="1"/></Events>)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto configuration = makeConfiguration(PortLayout{4, 0, 4});
        ASSERT_EQ(load(*configuration, file).unreadableCopies.size(), 1);
        ASSERT_EQ(configuration->extraRows().size(), 1);
        const QByteArray before = configuration->fileBytes();
        ASSERT_TRUE(before.contains(R"(Mnemonic="kept")"));
        // States are taken after the load, while the unreadable copy and the extra row are still
        // held.
        const IoLinkConfiguration::ChannelState first = configuration->channelState(1);
        const IoLinkConfiguration::ChannelState third = configuration->channelState(3);
        c.change(*configuration);
        ASSERT_NE(configuration->fileBytes(), before);

        // Channel 3 is set back before channel 1, yet the file, the unreadable copy and the extra
        // row all come back as they were.
        configuration->setChannelState(third);
        configuration->setChannelState(first);
        EXPECT_EQ(configuration->fileBytes(), before);
        ASSERT_EQ(configuration->unreadableCopies().size(), 1);
        EXPECT_EQ(configuration->unreadableCopies().front().channel, 3);
        ASSERT_EQ(configuration->extraRows().size(), 1);
        EXPECT_EQ(configuration->extraRows().front().key, u"1"_s);
    }
}

// A device inserted again from the catalog under its own name, then set back: the save keeps the
// configuration's copy the channel was built from.
TEST_F(SetAccessFile, AChannelSetBackBeforeAnInsertionKeepsTheCopyItWasBuiltFrom)
{
    const QString copy = m_folder.filePath(u"IODD/Word16InThreeEvents.xml"_s);
    const auto source = makeConfiguration();
    insert(*source, 1, "Word16InThreeEvents.xml");
    source->Add_Name_to_Configuration();
    source->Save_Configuration(setAccessFile());
    // The copy differs from the catalog's file in bytes only.
    const QByteArray copied = TestSupport::readFile(copy) + "\n<!-- copied -->\n";
    TestSupport::writeFile(copy, copied);

    const auto configuration = makeConfiguration();
    configuration->Load_Configuration(setAccessFile());
    const IoLinkConfiguration::ChannelState before = configuration->channelState(1);
    // Inserting under the same name stages a new copy to write on the next save.
    insert(*configuration, 1, "Word16InThreeEvents.xml");
    const IoLinkConfiguration::ChannelState after = configuration->channelState(1);
    ASSERT_TRUE(after.staged.has_value());
    // The earlier state has nothing staged, so the save leaves the changed copy as it is.
    configuration->setChannelState(before);
    configuration->Save_Configuration(setAccessFile());
    EXPECT_EQ(TestSupport::readFile(copy), copied);

    // Setting the state after the insertion back stages the catalog's file again, and the save
    // writes it over the copy.
    configuration->setChannelState(after);
    configuration->Save_Configuration(setAccessFile());
    EXPECT_NE(TestSupport::readFile(copy), copied) << "the insertion set forth again stages it";
}

} // namespace
