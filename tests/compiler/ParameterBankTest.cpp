/*
 * Checks bank1, the 2048-byte parameter block the compiler builds from ParGen.xml. documentedBlock
 * writes the expected block independently of the compiler. Tests compare whole blocks, single
 * fields at fixed offsets, or the checksum in the last four bytes, which is the byte sum of
 * everything before offset 0x7FC. A value that its field cannot hold stops the compile with a
 * message naming ParGen.xml. Values of features switched off are ignored.
 */
#include "compiler/ParameterBlock.h"

#include "CompilerTestSupport.h"

#include <QString>

#include <vector>

using namespace CompilerTest;

namespace {

// The block as documented, written out independently of the compiler: the reserved contents,
// the addresses of the banks and the web-page image, and the fields given.
QByteArray documentedBlock(const char* ip, const char* mask, const char* gateway, bool version)
{
    // Starts from 2048 zero bytes. put overwrites bytes in place, so the size never changes.
    QByteArray block(2048, '\0');
    const auto put = [&block](int offset, const QByteArray& bytes) {
        block.replace(offset, bytes.size(), bytes);
    };
    put(0x000, hex("90 D0 03 00 90 D0 03 00 00 00 00 00 80 25 00 00"));
    put(0x028, hex(ip));
    put(0x02C, hex(mask));
    put(0x030, hex(gateway));
    put(0x034, hex("10 27 11 27 11 27"));
    put(0x1B4, hex("08 08 08 08 08 08 08 08"));
    put(0x590, hex("00 00 0A 00"));
    put(0x5F8, hex("00 00 08 00"));
    // The bytes at 0x66C are set only in the blocks expected when ParGen.xml exists; without it
    // they stay zero.
    if (version)
        put(0x66C, hex("31 2E 30 30 34 00 00 00"));
    put(0x70C, hex("00 00 0C 00"));
    // Sums the unsigned values of the 2044 bytes before 0x7FC, wrapping at 2^32, and stores the
    // sum in the block's last four bytes.
    quint32 sum = 0;
    for (int i = 0; i < 0x7FC; ++i)
        sum += quint8(block[i]);
    put(0x7FC, le32(sum));
    return block;
}

TEST(ParameterBank, WithoutAnyFileTheBlockKeepsItsResetValuesAndChecksum3488)
{
    const Banks banks = compile(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_EQ(banks.bank1.size(), 2048);
    EXPECT_EQ(shown(at(banks.bank1, 0x7FC, 4)), shown(hex("A0 0D 00 00"))); // 3488
    // Without ParGen.xml, two IP octets differ from those of an empty ParGen.xml, and the 0x66C
    // bytes stay zero.
    EXPECT_EQ(shown(banks.bank1),
              shown(documentedBlock("C0 A8 02 CD", "FF FF FF 00", "FF FF FF FF", false)));
}

TEST(ParameterBank, ARootWithoutElementsTakesEveryDefaultAndChecksum3534)
{
    // An empty Par_Gen and a differently named root with a declaration and a comment give the same
    // block, so the root's name is not checked.
    for (const char* file : {"<Par_Gen/>", "<?xml version=\"1.0\"?><!-- c --><Other></Other>"}) {
        const Banks banks = compile(utf8(file), std::nullopt, std::nullopt);
        // 3534 - 3488 = 46: the two lower IP octets drop by 2 and 195, and the bytes at 0x66C add
        // 243.
        EXPECT_EQ(u32(banks.bank1, 0x7FC), 3534u) << file;
        EXPECT_EQ(shown(banks.bank1),
                  shown(documentedBlock("C0 A8 00 0A", "FF FF FF 00", "FF FF FF FF", true)))
            << file;
    }
}

// One ParGen.xml body and the bytes expected at one offset of bank1.
struct FieldCase {
    const char* name;
    const char* parGen; // children of the root
    int offset;
    const char* bytes;
};

// A disabled gateway reads FF FF FF FF and disabled DNS reads zeros, whatever octets are given.
// "01" switches on. An empty or missing octet takes its default. Names are stored one byte per
// character and padded with zeros. The cable and WiFi DHCP switches add 1 and 2. MQTT values leave
// the device name field empty.
const FieldCase fieldCases[] = {
    {"gateway disabled",
     "<Ethernet_EN_GAT>0</Ethernet_EN_GAT><Ethernet_GAT1>10</Ethernet_GAT1>"
     "<Ethernet_GAT2>0</Ethernet_GAT2><Ethernet_GAT3>0</Ethernet_GAT3>"
     "<Ethernet_GAT4>1</Ethernet_GAT4>",
     0x030, "FF FF FF FF"},
    {"gateway enabled",
     "<Ethernet_EN_GAT>1</Ethernet_EN_GAT><Ethernet_GAT1>10</Ethernet_GAT1>"
     "<Ethernet_GAT2>0</Ethernet_GAT2><Ethernet_GAT3>0</Ethernet_GAT3>"
     "<Ethernet_GAT4>1</Ethernet_GAT4>",
     0x030, "0A 00 00 01"},
    {"gateway enable 01 is on", "<Ethernet_EN_GAT>01</Ethernet_EN_GAT>", 0x030, "C0 A8 00 01"},
    {"gateway defaults", "<Ethernet_EN_GAT>1</Ethernet_EN_GAT>", 0x030, "C0 A8 00 01"},
    {"DNS disabled keeps zeros",
     "<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS><Eth_Conn_Primary_DNS1>1</Eth_Conn_Primary_DNS1>"
     "<Eth_Conn_Secondary_DNS1>9</Eth_Conn_Secondary_DNS1>",
     0x53C, "00 00 00 00"},
    {"DNS disabled keeps zeros (primary)",
     "<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS><Eth_Conn_Primary_DNS1>1</Eth_Conn_Primary_DNS1>",
     0x58C, "00 00 00 00"},
    {"DNS enabled, primary",
     "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>"
     "<Eth_Conn_Primary_DNS1>1</Eth_Conn_Primary_DNS1>"
     "<Eth_Conn_Primary_DNS4></Eth_Conn_Primary_DNS4>",
     0x58C, "01 08 08 08"},
    {"DNS enabled, secondary defaults", "<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS>", 0x53C,
     "08 08 04 04"},
    {"octets at their limits and empty",
     "<Ethernet_IP1>255</Ethernet_IP1><Ethernet_IP2>0</Ethernet_IP2>"
     "<Ethernet_IP3>007</Ethernet_IP3><Ethernet_IP4></Ethernet_IP4>",
     0x028, "FF 00 07 0A"},
    {"subnet mask",
     "<Ethernet_SM1>255</Ethernet_SM1><Ethernet_SM2>255</Ethernet_SM2>"
     "<Ethernet_SM3>0</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4>",
     0x02C, "FF FF 00 00"},
    {"DHCP cable and WiFi",
     "<Eth_Conn_DHCP_Cable>1</Eth_Conn_DHCP_Cable>"
     "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>",
     0x4E8, "03 00"},
    {"DHCP WiFi only",
     "<Eth_Conn_DHCP_Cable>0</Eth_Conn_DHCP_Cable>"
     "<Eth_Conn_DHCP_WiFi>01</Eth_Conn_DHCP_WiFi>",
     0x4E8, "02 00"},
    {"31-character name ends with a zero byte",
     "<Eth_Conn_Device_Name>abcdefghijklmnopqrstuvwxyz01234</Eth_Conn_Device_Name>", 0x514,
     "61 62 63 64 65 66 67 68 69 6A 6B 6C 6D 6E 6F 70 71 72 73 74 75 76 77 78 79 7A 30 31 32 33 34"
     " 00 00 00 00 00 00 00 00 00"},
    {"e acute and y diaeresis", "<Eth_Conn_Device_Name>\xc3\xa9-\xc3\xbf</Eth_Conn_Device_Name>",
     0x514, "E9 2D FF 00"},
    {"web user and password",
     "<WebServer_Username>admin</WebServer_Username><WebServer_Password>1234567</"
     "WebServer_Password>",
     0x724, "61 64 6D 69 6E 00 00 00 31 32 33 34 35 36 37 00 00"},
    {"MQTT values stay out of the block", "<MQTT_Server_URL>broker</MQTT_Server_URL>", 0x514,
     "00 00 00 00"},
};

TEST(ParameterBank, FieldsTakeTheirValuesAndDefaults)
{
    for (const FieldCase& c : fieldCases) {
        const QByteArray file = QByteArray("<Par_Gen>") + c.parGen + "</Par_Gen>";
        // Each case compiles alone, so defaults fill every other field.
        const Banks banks = compile(file, std::nullopt, std::nullopt);
        const QByteArray expected = hex(c.bytes);
        EXPECT_EQ(shown(at(banks.bank1, c.offset, expected.size())), shown(expected)) << c.name;
        // The stored checksum must match ParameterBlock::checksumOf over all 2048 bytes.
        EXPECT_EQ(u32(banks.bank1, 0x7FC),
                  ParameterBlock::checksumOf(std::span<const quint8>(
                      reinterpret_cast<const quint8*>(banks.bank1.data()), 2048)))
            << c.name;
    }
}

// A value its field cannot hold exactly stops the compile, named with its file and limit: a
// field that received it cut, wrapped or defaulted would send the converter another value.
TEST(ParameterBank, AValueTheFieldCannotHoldIsRefused)
{
    // Length limits count characters, and characters above U+00FF are refused. Octets refuse
    // leading blanks, text and values outside 0 to 255, though 007 is accepted elsewhere. Switches
    // take only 1, 0 or empty.
    const struct {
        const char* parGen;
        const char* message;
    } cases[] = {
        {"<Eth_Conn_Device_Name>abcdefghijklmnopqrstuvwxyz0123456789A</Eth_Conn_Device_Name>",
         "the value Eth_Conn_Device_Name is \"abcdefghijklmnopqrstuvwxyz0123456789A\", but the "
         "converter's field holds at most 31 characters"},
        {"<Eth_Conn_Device_Name>\xc4\x80lpha</Eth_Conn_Device_Name>",
         "only the characters U+0001 to U+00FF fit"},
        {"<Eth_Conn_Device_Name>\xe2\x82\xac</Eth_Conn_Device_Name>", "U+00FF"},
        {"<WebServer_Username>administrator</WebServer_Username>",
         "the value WebServer_Username is \"administrator\", but the converter's field holds at "
         "most 7 characters"},
        {"<WebServer_Password>Sup3rSecretPW</WebServer_Password>", "WebServer_Password"},
        {"<Ethernet_IP1>300</Ethernet_IP1>",
         "the value Ethernet_IP1 is \"300\", but it must be a whole number from 0 to 255"},
        {"<Ethernet_IP2> 7</Ethernet_IP2>", "Ethernet_IP2 is \" 7\""},
        {"<Ethernet_SM3>abc</Ethernet_SM3>", "Ethernet_SM3"},
        {"<Ethernet_EN_GAT>1</Ethernet_EN_GAT><Ethernet_GAT4>-1</Ethernet_GAT4>", "Ethernet_GAT4"},
        {"<Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS><Eth_Conn_Secondary_DNS1>x"
         "</Eth_Conn_Secondary_DNS1>",
         "Eth_Conn_Secondary_DNS1"},
        {"<Ethernet_EN_GAT>true</Ethernet_EN_GAT>",
         "the value Ethernet_EN_GAT is \"true\", but it must be 1 (on), or 0 or empty (off)"},
        {"<Eth_Conn_DHCP_WiFi>2</Eth_Conn_DHCP_WiFi>", "Eth_Conn_DHCP_WiFi"},
    };
    for (const auto& c : cases) {
        const QString error = compileError(QByteArray("<Par_Gen>") + c.parGen + "</Par_Gen>",
                                           std::nullopt, std::nullopt);
        // Every refusal begins with the same sentence naming ParGen.xml.
        EXPECT_TRUE(error.startsWith(u"The file \"ParGen.xml\" cannot be compiled: "))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.message))) << error.toStdString();
    }
    // Values the compile does not take are not judged: a gateway or DNS servers switched off.
    for (const char* unused : {"<Ethernet_GAT1>abc</Ethernet_GAT1>",
                               "<Eth_Conn_Primary_DNS1>300</Eth_Conn_Primary_DNS1>"})
        EXPECT_EQ(
            compile(QByteArray("<Par_Gen>") + unused + "</Par_Gen>", std::nullopt, std::nullopt)
                .bank1.size(),
            2048)
            << unused;
}

TEST(ParameterBank, ChangingOneByteChangesTheChecksumByItsDifference)
{
    // The two files differ only in the last IP octet, so the byte sums differ by 250 - 10 = 240.
    const Banks low = compile(utf8("<Par_Gen><Ethernet_IP4>10</Ethernet_IP4></Par_Gen>"),
                              std::nullopt, std::nullopt);
    const Banks high = compile(utf8("<Par_Gen><Ethernet_IP4>250</Ethernet_IP4></Par_Gen>"),
                               std::nullopt, std::nullopt);
    EXPECT_EQ(u32(high.bank1, 0x7FC) - u32(low.bank1, 0x7FC), 240u);
}

} // namespace
