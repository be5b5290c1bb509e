/*
 * Builds IO-Link channel files in memory and checks the bytes that compiling them writes into bank
 * 2. It also checks the word at 0x5F4 of bank 1, which the tests show follows the number of bank 2
 * entries. Each active channel gets a 56-byte entry, and the entries come first in bank 2, so N
 * active channels take N × 56 bytes, followed by their lists. Every compile goes through compile
 * or compileError, which use the knownDevice source, so only "dev.xml" names a device the compiler
 * can find. compile also runs the dump verification on every bank it returns.
 */
#include "CompilerTestSupport.h"

#include <QString>

#include <vector>

using namespace CompilerTest;

namespace {

// The only device these tests know; any other IODD file name finds none.
const DevicePhysicalLayer::Source knownDevice = devices({{QStringLiteral("dev.xml"), {2, 2300}}});

QByteArray channel(const char* fileAttributes, const QByteArray& body = {})
{
    // Wraps the attributes in an IODD_File element, then adds the body (the channel's lists) after
    // it inside the Channel element.
    return QByteArray("<Channel><IODD_File ") + fileAttributes + "/>" + body + "</Channel>";
}

QByteArray ioLink(const QByteArray& channels)
{
    return "<IO-Link><IO-Link_Channels>" + channels + "</IO-Link_Channels></IO-Link>";
}

QByteArray repeated(const QByteArray& element, int count)
{
    QByteArray all;
    for (int i = 0; i < count; ++i)
        all += element;
    return all;
}

Banks compileChannels(const QByteArray& channels)
{
    // Leaves out ParGen and MQTT, so only the IO-Link file and the known device shape the banks.
    return compile(std::nullopt, ioLink(channels), std::nullopt, knownDevice);
}

TEST(IoLinkBank, WithoutTheFileBank2IsEmpty)
{
    // Without an IO-Link file, bank 2 is empty and the word at 0x5F4 of bank 1 is 0.
    const Banks banks = compile(std::nullopt, std::nullopt, std::nullopt, knownDevice);
    EXPECT_TRUE(banks.bank2.isEmpty());
    EXPECT_EQ(u32(banks.bank1, 0x5F4), 0u);
}

TEST(IoLinkBank, ChannelsOneAndThreeActiveGiveTwoEntries)
{
    // The second channel is disabled, so only channels 1 and 3 get entries, which gives 2 × 56 =
    // 112 bytes.
    const Banks banks = compileChannels(
        channel("FileName=\"dev.xml\" Pin4Mode=\"IO-Link\" ReadPin2=\"Y\" Pin2Pos=\"10\" "
                "Pin2Bit=\"3\" Pin2Inv=\"Y\" Pin2InType=\"NPN (Pull UP)\" Pin4Pos=\"11\" "
                "Pin4Bit=\"4\" Pin4Inv=\"N\" TimeOut=\"65000\"") +
        channel("FileName=\"dev.xml\" Pin4Mode=\"Disable\"") +
        channel("FileName=\"dev.xml\" Pin4Mode=\"IO-Link\" Pin2InType=\"PNP (Pull Down)\""));
    ASSERT_EQ(banks.bank2.size(), 112);
    EXPECT_EQ(shown(at(banks.bank2, 0, 56)),
              shown(hex("02 00 00 00 02 00 00 00 00 00 00 00 00 00 E8 FD FC 08 00 00"
                        "70 00 08 00 70 00 08 00 70 00 08 00 01 00 00 00 01 00 0A 00 0B 00"
                        "03 00 04 00 01 00 00 00 00 00 70 00 08 00")));
    // The word at offset 32 of an entry holds the channel's number, so the second entry reports 3,
    // not 2.
    EXPECT_EQ(u32(banks.bank2, 56 + 32), 3u);
    EXPECT_EQ(shown(at(banks.bank2, 56 + 4, 1)), shown(hex("01")));
    // Two entries give 2 at 0x5F4 of bank 1.
    EXPECT_EQ(u32(banks.bank1, 0x5F4), 2u);
}

TEST(IoLinkBank, DigitalChannelsKeepOnlyTheirPins)
{
    // The lists are given to both digital channels to show that they are dropped: every count
    // stays 0 and every list pointer stays the same.
    const QByteArray lists =
        "<Variables><Variable Enable=\"True\" Index=\"1\"/></Variables>"
        "<ProcessData><ProcessDataIn><PD_Record/></ProcessDataIn></ProcessData>"
        "<Events><Event Enable=\"True\" Code=\"1\"/></Events>";
    const Banks banks = compileChannels(
        channel("FileName=\"dev.xml\" Pin4Mode=\"DIn\" TimeOut=\"100\" Pin4Pos=\"2\"", lists) +
        channel("FileName=\"dev.xml\" Pin4Mode=\"DOut\" Pin4Pos=\"3\"", lists));
    ASSERT_EQ(banks.bank2.size(), 112);
    for (const int entry : {0, 56}) {
        // Counts, time-out, bit rate and cycle time 0; the four pointers equal.
        EXPECT_EQ(shown(at(banks.bank2, entry, 4)), shown(hex("00 00 00 00")));
        EXPECT_EQ(shown(at(banks.bank2, entry + 14, 6)), shown(hex("00 00 00 00 00 00")));
        EXPECT_EQ(shown(at(banks.bank2, entry + 20, 12)),
                  shown(hex("70 00 08 00 70 00 08 00 70 00 08 00")));
        EXPECT_EQ(shown(at(banks.bank2, entry + 48, 8)), shown(hex("00 00 00 00 70 00 08 00")));
    }
    EXPECT_EQ(shown(at(banks.bank2, 37, 3)), shown(hex("01 00 00")));
    // Pin4Pos lands at offset 40 of each entry: 2 for the DIn channel and 3 for the DOut channel.
    EXPECT_EQ(shown(at(banks.bank2, 40, 2)), shown(hex("02 00")));
    EXPECT_EQ(shown(at(banks.bank2, 56 + 37, 1)), shown(hex("02")));
    EXPECT_EQ(shown(at(banks.bank2, 56 + 40, 2)), shown(hex("03 00")));
}

struct ListCase {
    const char* name;
    QByteArray body;
    // Offsets below 56 check fields of the single entry itself: counts at 0, pointers at 20 and
    // event data at 48.
    int offset; // in bank 2, after the one entry
    QByteArray bytes;
};

// Each case is compiled as the only channel, so its first list item starts at offset 56 of bank 2.
std::vector<ListCase> listCases()
{
    return {
        {"every variable field",
         "<Variables><Variable Enable=\"True\" Index=\"300\" SubIndex=\"2\" Value=\"-1\" "
         "Position=\" 20 \" Bit=\"5\" Time=\"\" On_CMD=\"True\" On_Change=\"True\" "
         "On_Timer=\"False\" Length=\"16\" Access=\" read write \" ReadTime=\"1000\" "
         "ReadPos=\"30\" ReadBit=\"6\" Total_bit_length=\"32\" SubindexAccessSupported=\"1\" "
         "Bit_offset=\"8\" Name=\"n\" VarType=\"UIntegerT\"/></Variables>",
         56,
         hex("2C 01 02 0B FF FF FF FF 1E 00 06 05 14 00 10 00 E8 03 00 00 00 00 00 00"
             "20 00 00 00 01 00 E8 03 08 00 00 00")},
        {"disabled variables leave no trace, Time missing gives 0",
         "<Variables><Variable Enable=\"False\" Index=\"1\"/><Variable Enable=\"true\" "
         "Index=\"2\"/>"
         "<Variable Enable=\"True\" Index=\"3\" On_Timer=\"True\" Access=\"Write Only\"/>"
         "</Variables>",
         1, hex("01")},
        {"next enabled variable takes the place",
         "<Variables><Variable Enable=\"False\" Index=\"1\"/>"
         "<Variable Enable=\"True\" Index=\"3\" On_Timer=\"True\" Access=\"Write Only\"/>"
         "</Variables>",
         56, hex("03 00 00 0C 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00")},
        {"read only access leaves bit 3 clear",
         "<Variables><Variable Enable=\"True\" Access=\"Read Only\" Time=\"250\"/></Variables>", 56,
         hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 FA 00 00 00")},
        {"every process-data field",
         "<ProcessData><processDataCondition>0</processDataCondition><ProcessDataIn>"
         "<PD_Record VariableId=\"V\" SubIndex=\"1\" BitLength=\"\" Gradient=\"0,5\" "
         "Offset=\"-3\" UnitCode=\"-1\" Position=\"12\" Bit=\"7\" BitOffset=\"8\"/>"
         "</ProcessDataIn></ProcessData>",
         56, hex("00 00 00 3F FF FF 00 00 08 00 00 00 FD FF FF FF 01 00 00 00 0C 00 07 00")},
        {"gradient 0.1, empty and missing; BitLength missing",
         "<ProcessData><ProcessDataOut><PD_Record Gradient=\"0.1\"/><PD_Record Gradient=\"\"/>"
         "<PD_Record/></ProcessDataOut></ProcessData>",
         56,
         hex("CD CC CC 3D") + QByteArray(20, '\0') + hex("00 00 80 3F") + QByteArray(20, '\0') +
             QByteArray(24, '\0')},
        {"counts of the lists",
         "<Variables><Variable Enable=\"True\"/></Variables><ProcessData><ProcessDataIn>"
         "<PD_Record/><PD_Record/></ProcessDataIn><ProcessDataOut><PD_Record/></ProcessDataOut>"
         "</ProcessData><Events><Event Enable=\"True\"/><Event Enable=\"False\"/>"
         "<Event Enable=\"True\"/></Events>",
         0, hex("02 01 02 01")},
        {"pointers follow the lists",
         "<Variables><Variable Enable=\"True\"/><Variable Enable=\"True\"/></Variables>"
         "<ProcessData><ProcessDataIn><PD_Record/></ProcessDataIn></ProcessData>"
         "<Events><Event Enable=\"True\"/></Events>",
         20, hex("38 00 08 00 80 00 08 00 98 00 08 00")},
        {"events and their spare bytes",
         "<Events><Event Enable=\"True\" Code=\"36000\" TimeOut=\"100000\" Position=\"3\" "
         "Bit=\"2\" Mnemonic=\"m\" Name=\"n\"/><Event Enable=\"False\" Code=\"1\"/></Events>",
         48, hex("01 00 00 00 38 00 08 00 A0 86 01 00 A0 8C 03 00 02 00 00 00")},
    };
}

TEST(IoLinkBank, ListsTakeTheirValuesAndDefaults)
{
    for (const ListCase& c : listCases()) {
        // Uses a fresh compile for each case, so the cases cannot affect one another.
        const Banks banks =
            compileChannels(channel("FileName=\"dev.xml\" Pin4Mode=\"IO-Link\"", c.body));
        // The case name is printed with a failure, which tells the cases apart inside this one
        // test.
        EXPECT_EQ(shown(at(banks.bank2, c.offset, c.bytes.size())), shown(c.bytes)) << c.name;
    }
}

TEST(IoLinkBank, AChannelWhoseIoddIsMissingKeepsItsPinsAndTimeOut)
{
    // "absent.xml" is unknown to the device source and the second FileName is empty, yet both
    // channels still get entries, giving 112 bytes.
    const Banks banks = compileChannels(
        channel("FileName=\"absent.xml\" Pin4Mode=\"IO-Link\" TimeOut=\"7\" Pin2Pos=\"1\"",
                "<Variables><Variable Enable=\"True\"/></Variables>") +
        channel("FileName=\"\" Pin4Mode=\"IO-Link\" TimeOut=\"8\""));
    ASSERT_EQ(banks.bank2.size(), 112);
    // With no device, the counts and the device-derived fields are 0 even though a variable is
    // enabled; only the time-out 7 at offset 14 remains.
    EXPECT_EQ(shown(at(banks.bank2, 0, 20)),
              shown(hex("00 00 00 00 00 00 00 00 00 00 00 00 00 00 07 00 00 00 00 00")));
    // The channel's Pin2Pos 1 is kept at offset 38.
    EXPECT_EQ(shown(at(banks.bank2, 38, 2)), shown(hex("01 00")));
    EXPECT_EQ(shown(at(banks.bank2, 56 + 14, 2)), shown(hex("08 00")));
}

// Settings of a port the chosen variant lacks are refused, not sent; elements that hold nothing
// past the ports are inactive, as they always were, and the eighth port's entry is the last.
TEST(IoLinkBank, ChannelsPastTheVariantsPortsAreRefusedWhenTheyHoldSettings)
{
    // A channel whose attributes all hold defaults has no settings, so it can sit past the
    // variant's ports.
    const QByteArray empty = channel(
        R"(FileName="" Pin4Mode="Disable" ReadPin2="N" Pin2Pos="" Pin2Bit="" Pin2Inv="N" )"
        R"(Pin2InType="None" Pin2Mne="" Pin4Pos="" Pin4Bit="" Pin4Inv="N" Pin4Mne="" TimeOut="")");
    const QByteArray device = channel(R"(FileName="dev.xml" Pin4Mode="IO-Link")");
    // Chooses a variant with four ports; without this ParGen, eight ports are accepted.
    const QByteArray fourPorts = "<Par_Gen><IOLink_SelectDevice>GW40512-A1-4A"
                                 "</IOLink_SelectDevice></Par_Gen>";

    // Eight device channels fill the eight entries; the empty channel and the bare Channel after
    // them add nothing.
    Banks banks = compileChannels(repeated(device, 8) + empty + "<Channel/>");
    ASSERT_EQ(banks.bank2.size(), 8 * 56);
    // The eighth entry is the last one and holds channel number 8.
    EXPECT_EQ(u32(banks.bank2, 7 * 56 + 32), 8u);
    EXPECT_EQ(u32(banks.bank1, 0x5F4), 8u);
    // Four devices and four empty channels give four entries under the four-port variant.
    banks = compile(fourPorts, ioLink(repeated(device, 4) + repeated(empty, 4)), std::nullopt,
                    knownDevice);
    EXPECT_EQ(u32(banks.bank1, 0x5F4), 4u);

    // A ninth channel with settings is refused, and the error names it as #09.
    EXPECT_EQ(compileError(std::nullopt, ioLink(repeated(device, 9)), std::nullopt, knownDevice),
              u"The IO-Link channels #09 are not ports of the chosen converter variant but hold "
              u"settings; remove them in the IO-Link step or choose a variant with more ports");
    // Channels 5 and 7 are empty and pass; channel 6 holds a device and channel 8 holds a
    // time-out, so both are listed.
    EXPECT_TRUE(compileError(fourPorts,
                             ioLink(repeated(device, 4) + empty + device + empty +
                                    channel(R"(Pin4Mode="Disable" TimeOut="5")")),
                             std::nullopt, knownDevice)
                    .contains(u"channels #06, #08 are not ports"));
}

TEST(IoLinkBank, ChannelsWithoutDeviceElementOrModeStayInactive)
{
    // A Channel with no IODD_File element, a mode written as lowercase "dout" and a channel with
    // no Pin4Mode all stay inactive.
    const Banks banks =
        compileChannels("<Channel/>" + channel("FileName=\"dev.xml\" Pin4Mode=\"dout\"") +
                        channel("FileName=\"dev.xml\"") + channel("Pin4Mode=\"DIn\""));
    // Only the fourth channel, a DIn channel without a file name, is active, so there is one entry
    // with number 4.
    ASSERT_EQ(banks.bank2.size(), 56);
    EXPECT_EQ(u32(banks.bank2, 32), 4u);
}

TEST(IoLinkBank, CountsUpTo255FitAndMoreAreRefused)
{
    const QByteArray variable = "<Variable Enable=\"True\"/>";
    const QByteArray record = "<PD_Record/>";
    // 255 variables are the most that fit, and they give FF in the count byte at offset 1; 300
    // events also fit, since their count at offset 48 is a 32-bit word.
    const Banks banks =
        compileChannels(channel("FileName=\"dev.xml\" Pin4Mode=\"IO-Link\"",
                                "<Variables>" + repeated(variable, 255) + "</Variables><Events>" +
                                    repeated("<Event Enable=\"True\"/>", 300) + "</Events>"));
    EXPECT_EQ(shown(at(banks.bank2, 1, 1)), shown(hex("FF")));
    EXPECT_EQ(u32(banks.bank2, 48), 300u);

    struct Case {
        QByteArray body;
        const char* message;
    };
    // One list over its limit per case: 256 variables, 256 process-data-in records or 300
    // process-data-out records.
    const Case cases[] = {
        {"<Variables>" + repeated(variable, 256) + "</Variables>", "256 parameters"},
        {"<ProcessData><ProcessDataIn>" + repeated(record, 256) + "</ProcessDataIn></ProcessData>",
         "256 process-data-in items"},
        {"<ProcessData><ProcessDataOut>" + repeated(record, 300) +
             "</ProcessDataOut></ProcessData>",
         "300 process-data-out items"},
    };
    for (const Case& c : cases) {
        // The bare first channel makes the refused channel the second, and the message must name
        // it as channel 2.
        const QString message = compileError(
            std::nullopt,
            ioLink("<Channel/>" + channel("FileName=\"dev.xml\" Pin4Mode=\"IO-Link\"", c.body)),
            std::nullopt, knownDevice);
        EXPECT_TRUE(message.startsWith(u"Channel 2 cannot be compiled")) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
    }
}

TEST(IoLinkBank, UnreadableChannelFilesStopTheCompile)
{
    struct Case {
        QByteArray file;
        const char* message;
    };
    // A wrong root element, an IODD name with a path in it (forward or back slash) and a truncated
    // file are each refused.
    const Case cases[] = {
        {"<IO-Link><Channels/></IO-Link>", "it has no element IO-Link_Channels"},
        {ioLink(channel("FileName=\"../dev.xml\" Pin4Mode=\"IO-Link\"")),
         "channel 1 names the IODD \"../dev.xml\", which is not a plain file name"},
        {ioLink(channel("FileName=\"sub\\dev.xml\" Pin4Mode=\"IO-Link\"")), "not a plain file"},
        {"<IO-Link><IO-Link_Channels>", "is not well-formed XML"},
    };
    for (const Case& c : cases) {
        const QString message = compileError(std::nullopt, c.file, std::nullopt, knownDevice);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        // Every such error names IOLink_SetAccess.xml, so the user knows which file to fix.
        EXPECT_TRUE(message.contains(u"IOLink_SetAccess.xml")) << message.toStdString();
    }
}

} // namespace
