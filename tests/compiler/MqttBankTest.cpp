/*
 * Checks the third bank the compiler builds from the MQTT settings of ParGen.xml and from the
 * publish and subscribe lists of MQTT_Set_Topic.xml. Each test calls compile or compileError from
 * the shared test support, passing up to three optional files. It then reads bank3 at fixed
 * offsets and compares hex renderings, so a mismatch shows up readably. The bank is a fixed header
 * closed by a zero byte, 213 bytes in all, and texts and row tables are appended after it. The
 * tests pin that layout, the defaults taken for missing or empty values, and the messages that
 * stop a compile.
 */
#include "CompilerTestSupport.h"

#include <QString>

#include <vector>

using namespace CompilerTest;

namespace {

// Returns count zero bytes; it spells out the unset stretches of an expected bank.
QByteArray zeros(int count)
{
    return QByteArray(count, '\0');
}

// Builds an MQTT_Set_Topic.xml body whose two lists wrap the given row markup unchanged, so a case
// passes only its rows. Two empty strings give both lists with no rows.
QByteArray topics(const char* publish, const char* subscribe)
{
    return QByteArray("<MQTT_Set_Topic><MQTT_Publish>") + publish +
           "</MQTT_Publish><MQTT_Subscribe>" + subscribe + "</MQTT_Subscribe></MQTT_Set_Topic>";
}

// The four bytes that each of six fields of the empty bank holds. A field that is given text, such
// as the server at offset 8, holds other bytes instead.
const QByteArray emptyPointer = hex("D4 00 0A 00");

TEST(MqttBank, WithoutFilesTheBankIsTheHeaderAndOneZeroByte)
{
    // Written in field order so that a shifted field shows up as a differing run; the parts add up
    // to 35 + 62 + 24 + 52 + 40 = 213.
    QByteArray expected;
    expected += zeros(8) + emptyPointer + zeros(2) + "MQTC" + zeros(4) + hex("04") + zeros(12);
    expected += zeros(4) + "MQTW" + zeros(4) + zeros(24) + zeros(2) + zeros(24);
    expected +=
        zeros(4) + hex("00 00 0A 00 00 00 0A 00 00 00 0A 00") + zeros(4) + hex("00 00 0A 00");
    expected += zeros(8) + emptyPointer + zeros(8) + emptyPointer + zeros(4) + emptyPointer +
                zeros(8) + emptyPointer + emptyPointer + zeros(4);
    expected += zeros(1) + zeros(24) + zeros(2) + zeros(12) + zeros(1);
    ASSERT_EQ(expected.size(), 213);

    // No files at all, and a topic file whose lists are empty, must give byte-identical banks.
    EXPECT_EQ(shown(compile(std::nullopt, std::nullopt, std::nullopt).bank3), shown(expected));
    // A topic file with empty lists adds nothing.
    EXPECT_EQ(shown(compile(std::nullopt, std::nullopt, topics("", "")).bank3), shown(expected));
}

TEST(MqttBank, ASixCharacterServerFollowsTheHeader)
{
    const QByteArray bank3 =
        compile(utf8("<Par_Gen><MQTT_Server_URL>broker</MQTT_Server_URL></Par_Gen>"), std::nullopt,
                std::nullopt)
            .bank3;
    // The 213 bytes of the empty bank, plus the six letters of broker and their terminating zero,
    // give 220.
    ASSERT_EQ(bank3.size(), 220);
    EXPECT_EQ(shown(at(bank3, 8, 4)), shown(hex("D5 00 0A 00")));
    // Reading from 212 takes the header's closing zero, then the text appended at 213 with its own
    // zero.
    EXPECT_EQ(at(bank3, 212, 8), QByteArray("\0broker\0", 8));
    // The other five fields holding emptyPointer keep it, because only the server was given.
    for (const int plain : {129, 141, 149, 161, 165})
        EXPECT_EQ(shown(at(bank3, plain, 4)), shown(emptyPointer)) << plain;
    // ParGen.xml present: mode 2 and the defaults of the numbers.
    EXPECT_EQ(shown(at(bank3, 0, 8)), shown(hex("02 00 00 00 0A 00 00 00")));
    // Offset 12 holds the two-byte port. The empty bank leaves it zero; with ParGen.xml present it
    // takes a default.
    EXPECT_EQ(shown(at(bank3, 12, 2)), shown(hex("5B 07")));
    // Offset 169 is zero in the empty bank, but with ParGen.xml present it also takes a default.
    EXPECT_EQ(shown(at(bank3, 169, 4)), shown(hex("E8 03 00 00")));
}

TEST(MqttBank, BrokerFieldsOfParGen)
{
    // One ParGen.xml sets every broker field checked below. Numbers appear in the bank in
    // little-endian order.
    const QByteArray bank3 =
        compile(
            utf8("<Par_Gen><MQTT_ASync_Send_Time></MQTT_ASync_Send_Time>"
                 "<MQTT_Server_Port>65535</MQTT_Server_Port><MQTT_Keep_Alive>60</MQTT_Keep_Alive>"
                 "<MQTT_Clean_Session>1</MQTT_Clean_Session><MQTT_WillFlag>01</MQTT_WillFlag>"
                 "<MQTT_Will_Retained>1</MQTT_Will_Retained><MQTT_Will_QoS>2</MQTT_Will_QoS>"
                 "<TLS_Enable>1</TLS_Enable><TLS_En_Server_Auth>01</TLS_En_Server_Auth>"
                 "<TLS_En_Client_Auth>1</TLS_En_Client_Auth>"
                 "<TLS_Server_Auth_Certificate>A\r\nB</TLS_Server_Auth_Certificate>"
                 "<NTP_Poll_Time>60</NTP_Poll_Time>"
                 "<MQTT_PublishTopicConnection>1</MQTT_PublishTopicConnection>"
                 "<MQTT_Connection_Retained>1</MQTT_Connection_Retained></Par_Gen>"),
            std::nullopt, std::nullopt)
            .bank3;
    // An empty MQTT_ASync_Send_Time gives the same four bytes that ParGen.xml alone gives, so
    // empty means default here.
    EXPECT_EQ(shown(at(bank3, 4, 4)), shown(hex("0A 00 00 00")));
    // Port 65535, the upper limit, fills both bytes.
    EXPECT_EQ(shown(at(bank3, 12, 2)), shown(hex("FF FF")));
    // Keep-alive 60 becomes 3C 00, followed by two switch bytes set to 01.
    EXPECT_EQ(shown(at(bank3, 35, 4)), shown(hex("3C 00 01 01")));
    // Byte 72 is the Will QoS, here 2; the byte before it is a switch set to 1.
    EXPECT_EQ(shown(at(bank3, 71, 2)), shown(hex("01 02")));
    EXPECT_EQ(shown(at(bank3, 121, 8)), shown(hex("01 00 00 00 01 00 00 00")));
    EXPECT_EQ(shown(at(bank3, 137, 4)), shown(hex("01 00 00 00")));
    // Certificates keep their line breaks (pugixml gives "\n" for CR LF), with their length.
    EXPECT_EQ(shown(at(bank3, 129, 8)), shown(hex("D5 00 0A 00 03 00 00 00")));
    // The certificate is the only text given, so it starts right after the header, with a
    // terminating zero.
    EXPECT_EQ(at(bank3, 213, 4), QByteArray("A\nB\0", 4));
    // NTP_Poll_Time 60 fills the four bytes at 169 where the default sat; a switch byte set to 01
    // follows.
    EXPECT_EQ(shown(at(bank3, 169, 5)), shown(hex("3C 00 00 00 01")));
    EXPECT_EQ(shown(at(bank3, 198, 2)), shown(hex("01 00")));
}

// A number its field cannot hold, or a switch that is neither on nor off, stops the compile:
// cut to the field, it would reach the converter as another value.
TEST(MqttBank, BrokerValuesTheFieldCannotHoldAreRefused)
{
    // Each case wraps one or two elements in ParGen.xml and names a part of the expected message.
    // 65566 exceeds the two-byte keep-alive. The Will QoS cases turn the Will on so that the QoS
    // is judged.
    const struct {
        const char* parGen;
        const char* message;
    } cases[] = {
        {"<MQTT_Server_Port>70000</MQTT_Server_Port>",
         "the value MQTT_Server_Port is \"70000\", but it must be a whole number from 1 to 65535"},
        {"<MQTT_Server_Port>0</MQTT_Server_Port>", "MQTT_Server_Port is \"0\""},
        {"<MQTT_Keep_Alive>65566</MQTT_Keep_Alive>", "from 0 to 65535"},
        {"<MQTT_WillFlag>1</MQTT_WillFlag><MQTT_Will_QoS>7</MQTT_Will_QoS>",
         "MQTT_Will_QoS is \"7\", but it must be a whole number from 0 to 2"},
        {"<MQTT_WillFlag>1</MQTT_WillFlag><MQTT_Will_QoS>-1</MQTT_Will_QoS>",
         "MQTT_Will_QoS is \"-1\""},
        {"<MQTT_ASync_Send_Time>-5</MQTT_ASync_Send_Time>", "from 0 to 4294967295"},
        {"<NTP_Poll_Time>10000001</NTP_Poll_Time>", "from 0 to 10000000"},
        {"<NTP_Poll_Time>x</NTP_Poll_Time>", "NTP_Poll_Time is \"x\""},
        {"<TLS_Enable>true</TLS_Enable>", "TLS_Enable is \"true\", but it must be 1 (on)"},
        {"<MQTT_Connection_Retained>Y</MQTT_Connection_Retained>", "MQTT_Connection_Retained"},
    };
    // The message must name the file as well as the value and its allowed range.
    for (const auto& c : cases) {
        const QString error = compileError(QByteArray("<Par_Gen>") + c.parGen + "</Par_Gen>",
                                           std::nullopt, std::nullopt);
        EXPECT_TRUE(error.contains(u"ParGen.xml") && error.contains(QString::fromUtf8(c.message)))
            << c.parGen << ": " << error.toStdString();
    }
}

// Without the Will its options are not used: the QoS the window saves when none is chosen
// compiles as 0, not as 255.
TEST(MqttBank, TheWillsQoSIsZeroWithTheWillOff)
{
    // The valid 2 still compiles to 0, and -1, 7 and x raise no error: with the Will off, the QoS
    // is neither checked nor taken.
    for (const char* qos : {"-1", "7", "2", "x"}) {
        const QByteArray bank3 =
            compile(QByteArray("<Par_Gen><MQTT_WillFlag>0</MQTT_WillFlag><MQTT_Will_QoS>") + qos +
                        "</MQTT_Will_QoS></Par_Gen>",
                    std::nullopt, std::nullopt)
                .bank3;
        EXPECT_EQ(shown(at(bank3, 72, 1)), shown(hex("00"))) << qos;
    }
}

// One subscription and one publication, every byte after the header.
TEST(MqttBank, TablesAndTextsFollowInLayoutOrder)
{
    // The server and client ID give the first two texts. The publication row sets every attribute;
    // the subscription row leaves Dimension and Mnemonic empty and has a template with a line
    // break.
    const QByteArray bank3 =
        compile(
            utf8("<Par_Gen><MQTT_Server_URL>srv</MQTT_Server_URL>"
                 "<MQTT_Client_ID>id</MQTT_Client_ID></Par_Gen>"),
            std::nullopt,
            topics("<row Topic=\"t/1\" Retained=\"y\" QoS=\"1\" DataType=\"Int\" Dimension=\"2\" "
                   "Position=\"5\" Template=\"v\" OnChange=\"Y\" OnTimer=\"N\" Time=\"9\" "
                   "Mnemonic=\"m\"/>",
                   "<row Topic=\"s\" QoS=\"2\" DataType=\"Float\" Dimension=\"\" "
                   "Position=\"7\" Template=\"x&#10;y\" Mnemonic=\"\"/>"))
            .bank3;
    // 213 header bytes plus the 113 tail bytes built below.
    ASSERT_EQ(bank3.size(), 326);
    EXPECT_EQ(shown(at(bank3, 8, 4)), shown(hex("D5 00 0A 00")));
    EXPECT_EQ(shown(at(bank3, 23, 12)), shown(hex("D9 00 0A 00 02 00 00 00 D9 00 0A 00")));
    // With one row in each list, the 24 bytes from 97 no longer match the empty bank; the words at
    // 97 and 113 read 1 where it has 0.
    EXPECT_EQ(shown(at(bank3, 97, 24)), shown(hex("01 00 00 00 DC 00 0A 00 EA 00 0A 00 EE 00 0A 00"
                                                  "01 00 00 00 0D 01 0A 00")));
    // Expected bytes from 213 onward: server and client ID texts, then the subscription's entry,
    // topic, values and template, then the publication's entry, values and texts.
    QByteArray tail;
    tail += QByteArray("srv\0id\0", 7);
    tail += hex("E8 00 0A 00 01 00 00 00 E8 00 0A 00") + QByteArray("s\0", 2);
    tail += hex("02 00 00 00");
    tail += hex("07 00 00 00 04 00 00 00 02 00 00 00 09 01 0A 00 D4 00 0A 00 00 00 00 00 00 00 00");
    // The subscription template keeps its line break, because &#10; in the attribute is a line
    // feed.
    tail += QByteArray("x\ny\0", 4);
    tail += hex("3E 01 0A 00 40 01 0A 00 03 00 00 00 40 01 0A 00 01 01 00 00 00 D4 00 0A 00"
                "44 01 0A 00 00 00 00 00 05 00 00 00 02 00 01 00 00 00 00 00 01 00 00 00");
    // The publication's texts come last: its mnemonic, topic and template, each ending in a zero.
    tail += QByteArray("m\0t/1\0v\0", 8);
    EXPECT_EQ(shown(bank3.mid(213)), shown(tail));
}

// One topic file's two lists, and the bytes expected at given offsets of bank3, given as offset
// and bytes pairs.
struct RowCase {
    const char* name;
    const char* publish;
    const char* subscribe;
    std::vector<std::pair<int, QByteArray>> expected; // offset, bytes
};

// Single publication without ParGen.xml: its entry at 213, its first text at 262.
// Single subscription: filter descriptor at 213, its text at 225.
std::vector<RowCase> rowCases()
{
    // Topic lengths count bytes after CR LF is dropped: a/b gives 3 and ü gives 2. An empty topic
    // leaves zeros after its first word. The Time is stored only when OnTimer, with blanks
    // trimmed, is Y or y, and an empty Time stores 0. The word after it reads 04 for the timer
    // alone and 05 with OnChange too. A missing Dimension reads 4, and a publication QoS of -1 is
    // stored as FF FF FF FF. Retained counts only Y or y, so Yes is off. Publication templates
    // lose their line breaks and subscription templates keep them.
    return {
        {"topic with CR LF",
         "<row Topic=\"a/b&#13;&#10;\" QoS=\"0\"/>",
         "",
         {{217, hex("06 01 0A 00 03 00 00 00 06 01 0A 00")}, {262, QByteArray("a/b\0", 4)}}},
        {"u umlaut topic",
         "<row Topic=\"\xc3\xbc\" QoS=\"0\"/>",
         "",
         {{217, hex("06 01 0A 00 02 00 00 00 06 01 0A 00")}, {262, hex("C3 BC 00")}}},
        {"empty topic",
         "<row Topic=\"\" QoS=\"0\" Mnemonic=\"d\"/>",
         "",
         {{213, hex("06 01 0A 00") + zeros(12)}}},
        {"OnTimer N with Time 500",
         "<row Topic=\"t\" QoS=\"0\" OnTimer=\"N\" Time=\"500\"/>",
         "",
         {{254, hex("00 00 00 00 00 00 00 00")}}},
        {"OnTimer y with blanks around 500",
         "<row Topic=\"t\" QoS=\"0\" OnTimer=\"y\" Time=\" 500 \"/>",
         "",
         {{254, hex("F4 01 00 00 04 00 00 00")}}},
        {"OnTimer and OnChange with blanks, as the topic check reads them",
         "<row Topic=\"t\" QoS=\"0\" OnChange=\" y\" OnTimer=\"Y \" Time=\"5\"/>",
         "",
         {{254, hex("05 00 00 00 05 00 00 00")}}},
        {"OnChange and OnTimer, Time empty",
         "<row Topic=\"t\" QoS=\"0\" OnChange=\"y\" OnTimer=\"Y\" Time=\"\"/>",
         "",
         {{254, hex("00 00 00 00 05 00 00 00")}}},
        {"Dimension missing", "<row Topic=\"t\" QoS=\"0\"/>", "", {{250, hex("04 00 00 00")}}},
        {"Dimension, Position, DataType",
         "<row Topic=\"t\" QoS=\"0\" Dimension=\"65535\" "
         "Position=\"9\" DataType=\" float \"/>",
         "",
         {{246, hex("09 00 00 00 FF FF 02 00")}}},
        {"Retained lower case, QoS -1",
         "<row Topic=\"t\" QoS=\"-1\" Retained=\"y\"/>",
         "",
         {{229, hex("01 FF FF FF FF")}}},
        {"Retained with blanks",
         "<row Topic=\"t\" QoS=\"2\" Retained=\" Y \"/>",
         "",
         {{229, hex("01 02 00 00 00")}}},
        {"Retained other text",
         "<row Topic=\"t\" QoS=\"2\" Retained=\"Yes\"/>",
         "",
         {{229, hex("00 02 00 00 00")}}},
        {"publication template loses line breaks",
         "<row Topic=\"t\" QoS=\"0\" Template=\"{&#13;&#10;$VALUE$}\"/>",
         "",
         {{234, hex("D4 00 0A 00 08 01 0A 00")}, {262, QByteArray("t\0{$VALUE$}\0", 12)}}},
        {"subscription template keeps line breaks",
         "",
         "<row Topic=\"s\" QoS=\"1\" Template=\"a&#10;b\"/>",
         {{243, hex("02 01 0A 00 D4 00 0A 00") + zeros(7) + QByteArray("a\nb\0", 4)}}},
        {"subscription defaults",
         "",
         "<row Topic=\"s&#10;\" QoS=\"1\" DataType=\"BASE64\"/>",
         {{213, hex("E1 00 0A 00 01 00 00 00 E1 00 0A 00") + QByteArray("s\0", 2) +
                    hex("01 00 00 00 00 00 00 00 04 00 00 00 03 00 00 00")}}},
        {"rows are any element, in order",
         "",
         "<a Topic=\"1\" QoS=\"0\"/><b Topic=\"2\" QoS=\"1\"/>",
         {{213, hex("ED 00 0A 00 01 00 00 00 ED 00 0A 00 EF 00 0A 00 01 00 00 00 EF 00 0A 00") +
                    QByteArray("1\0002\0", 4) + hex("00 00 00 00 01 00 00 00")}}},
    };
}

TEST(MqttBank, RowsTakeTheirValuesAndDefaults)
{
    for (const RowCase& c : rowCases()) {
        // Each case compiles the topic file alone and compares only the listed ranges, not the
        // whole bank.
        const Banks banks = compile(std::nullopt, std::nullopt, topics(c.publish, c.subscribe));
        for (const auto& [offset, bytes] : c.expected)
            EXPECT_EQ(shown(at(banks.bank3, offset, bytes.size())), shown(bytes)) << c.name;
    }
}

TEST(MqttBank, AMissingOrBadQoSOrAMissingListStopsTheCompile)
{
    struct Case {
        QByteArray file;
        const char* message;
    };
    // Rows are counted from 1 within their list. A row without QoS is refused, as is a QoS that is
    // empty, padded with a blank or not a number. A row without Topic is not refused, so the error
    // names row 2.
    const Case cases[] = {
        {topics("<row Topic=\"t\"/>", ""), "row 1 of MQTT_Publish has no QoS"},
        {topics("<row Topic=\"t\" QoS=\"0\"/>", "<row QoS=\"1\"/><row Topic=\"u\" QoS=\"\"/>"),
         "the QoS \"\" of row 2 of MQTT_Subscribe is not a whole number"},
        {topics("<row Topic=\"t\" QoS=\" 1\"/>", ""), "the QoS \" 1\" of row 1 of MQTT_Publish"},
        {topics("<row Topic=\"t\" QoS=\"x\"/>", ""), "not a whole number"},
        {"<MQTT_Set_Topic><MQTT_Subscribe/></MQTT_Set_Topic>", "it has no element MQTT_Publish"},
        {"<MQTT_Set_Topic><MQTT_Publish/></MQTT_Set_Topic>", "it has no element MQTT_Subscribe"},
        {"<MQTT_Set_Topic><MQTT_Publish>", "is not well-formed XML"},
    };
    for (const Case& c : cases) {
        const QString message = compileError(std::nullopt, std::nullopt, c.file);
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
        // Every message also names the topic file that caused it.
        EXPECT_TRUE(message.contains(u"MQTT_Set_Topic.xml")) << message.toStdString();
    }
}

// The topic step reads and checks 1024 rows a list: the compiler sends no more.
TEST(MqttBank, ListsLongerThanTheTopicStepReadsAreRefused)
{
    // 1024 rows compile with no message. 1025 and 2000 rows are refused, and the message gives the
    // count.
    const QByteArray row = "<row Topic=\"t\" QoS=\"0\"/>";
    EXPECT_TRUE(compileError(std::nullopt, std::nullopt, topics(row.repeated(1024), "")).isEmpty());
    for (const auto& [file, message] :
         {std::pair{topics(row.repeated(1025), ""), "The list MQTT_Publish cannot be compiled: it "
                                                    "holds 1025 rows, but a list has at most 1024"},
          std::pair{topics("", row.repeated(2000)),
                    "The list MQTT_Subscribe cannot be compiled: it holds "
                    "2000 rows"}}) {
        const QString refusal = compileError(std::nullopt, std::nullopt, file);
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(message))) << refusal.toStdString();
    }
}

} // namespace
