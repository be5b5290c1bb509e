// The channel record, its lookups, the port layout and the edits the window passes in.

#include "IoLinkTestSupport.h"

#include "parameters/ParGenFile.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterSet.h"
#include "texts/TextTable.h"

#include <optional>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

// The three numbers read as class A ports, class B ports and the total. Variant 8 gives {2, 4, 6},
// and the loop below shows its channels 5 and 6 as class A. A code that matches no variant gives
// eight class A ports, so no channel is hidden.
TEST(PortLayout, VariantPositionGivesTheClassesOfThePorts)
{
    struct Case {
        int position; // in the variant list; -1 for a text that is none of them
        PortLayout expected;
    };
    const Case cases[] = {
        {0, {4, 0, 4}}, {1, {2, 0, 2}}, {2, {2, 2, 4}},  {3, {0, 2, 2}},
        {4, {0, 4, 4}}, {5, {4, 4, 8}}, {6, {8, 0, 8}},  {7, {6, 0, 6}},
        {8, {2, 4, 6}}, {9, {4, 2, 6}}, {-1, {8, 0, 8}},
    };
    for (const Case& c : cases) {
        const QString code =
            c.position < 0 ? u"GW40512-A1-9Z"_s : ParameterKeys::variantCodes().at(c.position);
        EXPECT_EQ(PortLayout::fromVariantCode(code), c.expected) << code.toStdString();
    }
    // The suffix "-A1-2A-4B": class B first.
    const PortLayout mixed = PortLayout::fromVariantCode(ParameterKeys::variantCodes().at(8));
    // Class B ports take the low channel numbers and class A the rest.
    for (int channel = 1; channel <= 6; ++channel)
        EXPECT_EQ(mixed.isTypeA(channel), channel >= 5) << channel;
}

// The code is read as every reader of ParGen.xml reads it: letter case ignored, a missing or
// empty element the first variant. An unknown code, which the parameter check refuses, hides no
// channel.
TEST(PortLayout, ReadFromTheVariantCodeOfParGenAsEveryReaderReadsIt)
{
    const QByteArray sixPorts = ParameterKeys::variantCodes().at(8).toUtf8();
    // Wraps a code in the element that PortLayout::fromParGen reads.
    const auto withCode = [](const QByteArray& code) {
        return "<Par_Gen><IOLink_SelectDevice>" + code + "</IOLink_SelectDevice></Par_Gen>";
    };
    struct Case {
        const char* what;
        std::optional<QByteArray> file; // none: no ParGen.xml
        PortLayout expected;
    };
    // Leading blanks are not trimmed, so " code" counts as unknown and gives eight ports. An empty
    // or missing element gives the layout of variant 0. The root's name does not matter, and an
    // unreadable or missing file also gives eight ports.
    const Case cases[] = {
        {"exact code", withCode(sixPorts), {2, 4, 6}},
        {"declaration and comment first",
         "<?xml version=\"1.0\"?><!--c-->" + withCode(sixPorts).replace("Par_Gen", "Other"),
         {2, 4, 6}},
        {"other letter case", withCode(sixPorts.toLower()), {2, 4, 6}},
        {"blank before", withCode(" " + sixPorts), {8, 0, 8}},
        {"unknown code", withCode("GW40512-A1-9Z"), {8, 0, 8}},
        {"empty code", withCode(""), {4, 0, 4}},
        {"missing element", "<Par_Gen><DHCP>1</DHCP></Par_Gen>", {4, 0, 4}},
        {"not well-formed", "<Par_Gen><IOLink_SelectDevice>", {8, 0, 8}},
        {"missing file", std::nullopt, {8, 0, 8}},
    };
    for (const Case& c : cases) {
        // Each case gets its own folder, so the missing-file case finds no file left by an earlier
        // case.
        QTemporaryDir folder;
        const QString path = folder.filePath(u"ParGen.xml"_s);
        if (c.file)
            TestSupport::writeFile(path, *c.file);
        EXPECT_EQ(PortLayout::fromParGen(path), c.expected) << c.what;
    }

    // As the parameter window writes it.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"ParGen.xml"_s);
    // The same layout must come back from a file written by ParGenFile, not only from hand-made
    // XML.
    ParameterSet parameters;
    parameters.setValue(ParameterKey::IOLink_SelectDevice, ParameterKeys::variantCodes().at(8));
    ParGenFile::write(parameters, path);
    EXPECT_EQ(PortLayout::fromParGen(path), PortLayout({2, 4, 6}));
}

TEST(Channel, LookupsFindTheFirstExactMatchOrGiveTheirFallback)
{
    TChannel_IOLink channel;
    TVarObjValue head;
    head.Index = u"105"_s;
    // The item copies the head and so shares Index 105. The shadow repeats the item's key after
    // it, so the lookups below show that the first match wins.
    TVarObjValue item = head;
    item.SubIndex = u"1"_s;
    item.Value = u"7"_s;
    item.Position = u"600"_s;
    item.ReadPos = u"700"_s;
    item.ReadBit = u"3"_s;
    item.Enable = item.On_Timer = true;
    TVarObjValue shadow = item;
    shadow.Value = u"shadowed"_s;
    channel.Var_List = {head, item, shadow};
    EXPECT_EQ(channel.Get_Index(u"105"_s, u"1"_s), 1);
    // Keys are compared exactly: " 1" is not trimmed to "1".
    EXPECT_EQ(channel.Get_Index(u"105"_s, u" 1"_s), -1);
    // A null subindex matches the head row, whose SubIndex was never set.
    EXPECT_EQ(channel.Get_Index(u"105"_s, QString()), 0);
    EXPECT_EQ(channel.Get_Value(u"105"_s, u"1"_s), u"7");
    EXPECT_EQ(channel.Get_Read_Position(u"105"_s, u"1"_s), u"700");
    // Both spellings of the read-bit lookup must agree.
    EXPECT_EQ(channel.Get_Read_Bit(u"105"_s, u"1"_s), channel.Get_ReadBit(u"105"_s, u"1"_s));
    EXPECT_TRUE(channel.Get_Enable(u"105"_s, u"1"_s) && channel.Get_On_Timer(u"105"_s, u"1"_s));
    EXPECT_FALSE(channel.Get_On_CMD(u"105"_s, u"1"_s));
    // An unknown index falls back to false for flags and to an empty text for texts.
    EXPECT_FALSE(channel.Get_Enable(u"9"_s, u"1"_s));
    EXPECT_EQ(channel.Get_Position(u"9"_s, u"1"_s), QString());

    // Process data: an absent list finds nothing; fallbacks "1" and "0" for the scaling.
    EXPECT_EQ(channel.PD_Get_Index(true, u"PdIn"_s, QString()), -1);
    EXPECT_EQ(channel.PD_Get_Gradient(true, u"PdIn"_s, QString()), u"1");
    EXPECT_EQ(channel.PD_Get_Offset(true, u"PdIn"_s, QString()), u"0");
    EXPECT_EQ(channel.PD_Get_UnitCode(true, u"PdIn"_s, QString()), QString());
    EXPECT_EQ(channel.PD_Get_Position_Arr(true, 0), QString());
    TProcDataObjValue datum;
    datum.variableId = u"PdOut"_s;
    datum.SubIndex = u"2"_s;
    datum.position = u"12"_s;
    datum.bit = u"5"_s;
    datum.gradient = QString();
    channel.ProcDataOut_List.emplace({TProcDataObjValue(), datum});
    EXPECT_EQ(channel.PD_Get_Index(false, u"PdOut"_s, u"2"_s), 1);
    EXPECT_EQ(channel.PD_Get_Index(true, u"PdOut"_s, u"2"_s), -1);
    EXPECT_EQ(channel.PD_Get_Gradient(false, u"PdOut"_s, u"2"_s), QString());
    EXPECT_EQ(channel.PD_Get_Bit(false, u"PdOut"_s, u"2"_s), u"5");
    EXPECT_EQ(channel.PD_Get_Position_Arr(false, 1), u"12");
    // The position-based lookups give an empty text for indexes past either end.
    EXPECT_EQ(channel.PD_Get_Bit_Arr(false, 2), QString());
    EXPECT_EQ(channel.PD_Get_Bit_Arr(false, -1), QString());

    TEventObjValue event;
    event.RealCode = 36001;
    channel.Event_List = {TEventObjValue(), event};
    EXPECT_EQ(channel.Event_Get_Index(36001), 1);
    // The default event at index 0 is what a code of -1 finds.
    EXPECT_EQ(channel.Event_Get_Index(-1), 0);
    EXPECT_EQ(channel.Event_Get_Index(7), -1);

    // Erasing process data leaves both lists unset, not merely empty.
    channel.ProcessData_Erase();
    EXPECT_FALSE(channel.ProcDataIn_List || channel.ProcDataOut_List);
}

class Editing : public ConfigurationTest {};

TEST_F(Editing, HeadRowsOfRecordsCannotBeChosenButTheirItemsCan)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "CheckedVariables.xml");
    using Flag = IoLinkConfiguration::VariableFlag;
    // Record 105's head row refuses the Enable flag; the edit is refused and the flag stays false.
    EXPECT_FALSE(configuration->setVariableFlag(1, u"105"_s, QString(), Flag::Enable, true));
    EXPECT_FALSE(configuration->channel(1).Get_Enable(u"105"_s, QString()));
    EXPECT_TRUE(configuration->setVariableFlag(1, u"105"_s, u"2"_s, Flag::Enable, true));
    EXPECT_TRUE(configuration->channel(1).Get_Enable(u"105"_s, u"2"_s));
    // A simple variable's only row is its head row.
    EXPECT_TRUE(configuration->setVariableFlag(1, u"100"_s, QString(), Flag::Enable, true));
    EXPECT_TRUE(configuration->setVariableFlag(1, u"100"_s, QString(), Flag::On_Change, true));
    // Text edits are stored exactly as given, surrounding blanks included.
    EXPECT_TRUE(configuration->setVariableText(
        1, u"100"_s, QString(), IoLinkConfiguration::VariableText::ReadTime, u" 12 "_s));
    EXPECT_EQ(configuration->channel(1).Get_ReadTime(u"100"_s, QString()), u" 12 ");
    EXPECT_TRUE(configuration->channel(1).Get_On_Change(u"100"_s, QString()));
    // Variable 100 has no item "0", so an edit keyed by that subindex is refused.
    EXPECT_FALSE(configuration->setVariableText(1, u"100"_s, u"0"_s,
                                                IoLinkConfiguration::VariableText::Value, u"1"_s));
}

TEST_F(Editing, ClassBPortsCannotReadPinTwo)
{
    // "-A1-2A-2B": channels 1 and 2 are class B.
    const auto configuration =
        makeConfiguration(PortLayout::fromVariantCode(ParameterKeys::variantCodes().at(2)));
    using Pin = IoLinkConfiguration::PinText;
    EXPECT_FALSE(configuration->channel(2).TypeA);
    EXPECT_FALSE(configuration->setReadPin2(2, true));
    // On class B, pin 2 edits are refused while pin 4 edits go through.
    EXPECT_FALSE(configuration->setPinText(2, Pin::Pin2_Pos, u"4"_s));
    EXPECT_TRUE(configuration->setPinText(2, Pin::Pin4_Pos, u"4"_s));
    EXPECT_EQ(configuration->channel(2).ReadPin2, u"N");
    EXPECT_EQ(configuration->channel(2).Pin4_Pos, u"4");
    EXPECT_TRUE(configuration->setReadPin2(3, true));
    EXPECT_TRUE(configuration->setPinText(3, Pin::Pin2_In_Type, u"NPN (Pull UP)"_s));
    EXPECT_EQ(configuration->channel(3).ReadPin2, u"Y");
    EXPECT_EQ(configuration->channel(3).Pin2_In_Type, u"NPN (Pull UP)");
    TextTable texts;
    texts.Fill_Default_Texts();
    // Channel labels pad the number to two digits.
    EXPECT_EQ(IoLinkConfiguration::channelLabel(texts, 3), u"Channel #03");
}

// Process data edits are keyed by direction, variable id and subindex. A key that exists in one
// direction is refused in the other. Gradient texts such as "2,5" are stored unparsed.
TEST_F(Editing, ProcessDataAndEventsAreEditedByTheirKeys)
{
    const auto configuration = makeConfiguration();
    insert(*configuration, 1, "BooleanRecordIn.xml");
    insert(*configuration, 2, "Word16InThreeEvents.xml");
    using PD = IoLinkConfiguration::ProcessDataText;
    EXPECT_TRUE(
        configuration->setProcessDataText(1, true, u"PdIn"_s, u"3"_s, PD::Gradient, u"2,5"_s));
    EXPECT_FALSE(
        configuration->setProcessDataText(1, false, u"PdIn"_s, u"3"_s, PD::Gradient, u"2"_s));
    EXPECT_TRUE(
        configuration->setProcessDataText(1, false, u"PdOut"_s, QString(), PD::Position, u"9"_s));
    EXPECT_EQ(configuration->channel(1).PD_Get_Gradient(true, u"PdIn"_s, u"3"_s), u"2,5");
    EXPECT_EQ(configuration->channel(1).PD_Get_Position(false, u"PdOut"_s, QString()), u"9");
    using Event = IoLinkConfiguration::EventText;
    EXPECT_TRUE(configuration->setEventText(2, 2, Event::Mnemonic, u"overheat"_s));
    EXPECT_TRUE(configuration->setEventEnable(2, 2, true));
    EXPECT_FALSE(configuration->setEventText(2, 3, Event::Mnemonic, u"x"_s));
    // Channel 1 refuses an event edit at index 0, while channel 2 accepts one at index 2.
    EXPECT_FALSE(configuration->setEventEnable(1, 0, true));
    EXPECT_EQ(configuration->channel(2).Event_List[2].Mnemonic, u"overheat");
    EXPECT_TRUE(configuration->channel(2).Event_List[2].Enable);
}

} // namespace
