// units.csv as people write it: the dialects that are read and the faults that are refused
// with their row and column.

#include "fleet/FleetSheet.h"
#include "parameters/ParameterKey.h"
#include "texts/TextTable.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Feeds byte strings to FleetSheet::parse and compares the outcome either with the rows it yields
// or with one exact refusal. The read cases go through SheetDialects, which requires no refusal,
// renders each FleetRow as text with shown and also checks whether the sheet was taken as
// Windows-1252. The fault cases go through SheetFaults, which requires an Error refusal with the
// expected text and an empty row list, so a refused sheet yields no rows at all. Each
// parameterised case carries its own name, which gtest uses as the test's name.
FleetSheet::Result parse(const QByteArray& bytes)
{
    // Every case is parsed under the name units.csv, which is why each expected refusal message
    // begins with that name.
    return FleetSheet::parse(bytes, u"units.csv"_s, TestSupport::defaultTexts());
}

// A row as a test names it: "name|KEY=value|...|TopicPrefix=value".
QString shown(const FleetRow& row)
{
    // Parameters are written as the integer value of their ParameterKey, in the order
    // row.parameters yields them, so expected strings are built from ip4 and clientId below rather
    // than from the column titles.
    QString text = row.name;
    for (const auto& [key, value] : row.parameters)
        text += u'|' + QString::number(int(key)) + u'=' + value;
    // The prefix is shown only when the row has one; a row whose TopicPrefix cell is empty shows
    // none, as P2 in EmptyCellsAndBlankRows ends after its address.
    if (row.topicPrefix)
        text += u"|TopicPrefix="_s + *row.topicPrefix;
    return text;
}

// The key numbers in the form shown writes them, so expectations follow each key's value and not
// its spelling in a header.
const QString ip4 = QString::number(int(ParameterKey::Ethernet_IP4));
const QString clientId = QString::number(int(ParameterKey::MQTT_Client_ID));

// One sheet that must be read: its bytes, the rows it must yield in shown's form and in order, and
// whether it must be taken as Windows-1252 rather than UTF-8.
struct ReadCase {
    const char* name;
    QByteArray bytes;
    QStringList rows;
    bool windows1252;
};

class SheetDialects : public testing::TestWithParam<ReadCase> {};

TEST_P(SheetDialects, AreReadAsWritten)
{
    const FleetSheet::Result result = parse(GetParam().bytes);
    // The streamed message is evaluated only when the assertion fails, that is when refusal is
    // set, so the dereference is reached only with a value.
    ASSERT_FALSE(result.refusal) << result.refusal->text.toStdString();
    QStringList rows;
    for (const FleetRow& row : result.rows)
        rows.append(shown(row));
    EXPECT_EQ(rows, GetParam().rows);
    // Checked for every case, so UTF-8 with or without a byte-order mark must report false and
    // only the Windows1252 case true.
    EXPECT_EQ(result.windows1252, GetParam().windows1252);
}

// The two rows expected from the first four cases.
const QString p1 = u"P1|"_s + ip4 + u"=21|"_s + clientId + u"=press1|TopicPrefix=line1"_s;
const QString p2 = u"P2|"_s + ip4 + u"=22|"_s + clientId + u"=press2|TopicPrefix=line2"_s;

// The first three cases differ only in separator, line ends, byte-order mark and final line break
// and must yield the same rows; the quoted case keeps a separator, a doubled quote and a CRLF
// inside one cell.
INSTANTIATE_TEST_SUITE_P(
    FleetSheet, SheetDialects,
    testing::Values(
        ReadCase{"Comma_LF",
                 "Unit,Ethernet_IP4,MQTT_Client_ID,TopicPrefix\nP1,21,press1,line1\nP2,22,press2,"
                 "line2\n",
                 {p1, p2},
                 false},
        ReadCase{"Semicolon_CRLF",
                 "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\nP1;21;press1;line1\r\nP2;22;"
                 "press2;line2\r\n",
                 {p1, p2},
                 false},
        ReadCase{"BomAndNoFinalLineBreak",
                 "\xEF\xBB\xBFUnit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\nP1;21;press1;line1",
                 {p1},
                 false},
        // Commas inside quotes do not count for the separator; semicolons decide.
        ReadCase{"QuotedHeaderWithCommas",
                 "\"Unit, name\";Ethernet_IP4;MQTT_Client_ID;TopicPrefix\nP1;21;press1;line1\n",
                 {p1},
                 false},
        ReadCase{"QuotesDoubledSeparatorAndLineBreakInside",
                 "Unit;MQTT_Client_ID\r\n\"P;1\";\"a \"\"b\"\"\r\nc\"\r\nP2;x\r\n",
                 {u"P;1|"_s + clientId + u"=a \"b\"\r\nc"_s, u"P2|"_s + clientId + u"=x"_s},
                 false},
        ReadCase{"Windows1252",
                 "Unit;MQTT_Client_ID\r\nPresse-\xC4;Gr\xFC\xDF\x80\r\n",
                 {u"Presse-\u00C4|"_s + clientId + u"=Gr\u00FC\u00DF\u20AC"_s},
                 true},
        ReadCase{"Utf8WithoutBom",
                 "Unit;MQTT_Client_ID\nPresse-\xC3\x84;Gr\xC3\xBC\xC3\x9F\n",
                 {u"Presse-\u00C4|"_s + clientId + u"=Gr\u00FC\u00DF"_s},
                 false},
        // An empty cell keeps the template's value; blank lines and emptied rows are no units.
        ReadCase{"EmptyCellsAndBlankRows",
                 "Unit;Ethernet_IP4;TopicPrefix\n\nP1;;\n;;\nP2;22;\n",
                 {u"P1"_s, u"P2|"_s + ip4 + u"=22"_s},
                 false},
        ReadCase{"HeaderCellsPadded",
                 "Unit; Ethernet_IP4 \nP1;21\n",
                 {u"P1|"_s + ip4 + u"=21"_s},
                 false},
        ReadCase{"NameColumnOnly", "Unit\nP1\nP2\n", {u"P1"_s, u"P2"_s}, false}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// One sheet that must be refused, and the exact text the refusal must carry.
struct RefusalCase {
    const char* name;
    QByteArray bytes;
    const char* message;
};

class SheetFaults : public testing::TestWithParam<RefusalCase> {};

TEST_P(SheetFaults, AreRefusedWithRowAndColumnAndNoRows)
{
    const FleetSheet::Result result = parse(GetParam().bytes);
    // Every fault refuses, and the row list must then be empty even when earlier rows were valid,
    // as row 2 of RowWithMoreCells is.
    ASSERT_TRUE(result.refusal);
    EXPECT_EQ(result.refusal->kind, Message::Kind::Error);
    EXPECT_EQ(result.refusal->text.toStdString(), GetParam().message);
    EXPECT_TRUE(result.rows.isEmpty());
}

// Rows count from 1 with the header as row 1, and columns count from 1. A short row is reported at
// its first missing column (2 cells against 3 gives column 3), a long one at its first extra cell.
// Repeated names and names differing only in letter case point back to the earlier row, and header
// keys must match in case. An empty sheet has no row or column in its message.
INSTANTIATE_TEST_SUITE_P(
    FleetSheet, SheetFaults,
    testing::Values(
        RefusalCase{"UnknownColumn", "Unit;Ethernet_IP4;Colour\nP1;21;red\n",
                    "units.csv, row 1, column 3: the column \"Colour\" is neither a parameter of "
                    "ParGen.xml nor TopicPrefix."},
        RefusalCase{"KeyInOtherLetterCase", "Unit;ethernet_ip4\nP1;21\n",
                    "units.csv, row 1, column 2: the column \"ethernet_ip4\" is neither a "
                    "parameter of ParGen.xml nor TopicPrefix."},
        RefusalCase{"DuplicatedColumn", "Unit;Ethernet_IP4;MQTT_Client_ID;Ethernet_IP4\nP1;1;a;2\n",
                    "units.csv, row 1, column 4: the column \"Ethernet_IP4\" is there twice (also "
                    "column 2)."},
        RefusalCase{"ColumnWrittenWithItsDefault", "Unit;Eth_Conn_DHCP_WiFi\nP1;1\n",
                    "units.csv, row 1, column 2: the parameter \"Eth_Conn_DHCP_WiFi\" is always "
                    "written with its default; a sheet cannot set it."},
        RefusalCase{"RowWithMoreCells", "Unit;Ethernet_IP4\nP1;21\nP2;22;x\n",
                    "units.csv, row 3, column 3: the row has 3 cells, the header line 2."},
        RefusalCase{"RowWithFewerCells", "Unit;Ethernet_IP4;MQTT_Client_ID\r\nP1;21\r\n",
                    "units.csv, row 2, column 3: the row has 2 cells, the header line 3."},
        RefusalCase{"EmptyName", "Unit;Ethernet_IP4\nP1;21\n;22\n",
                    "units.csv, row 3, column 1: the unit's name is empty."},
        RefusalCase{"NamesDifferingInCase", "Unit\nPress\nOther\npress\n",
                    "units.csv, row 4, column 1: the unit name \"press\" differs from \"Press\" "
                    "of row 2 only in letter case; Windows takes the two for one folder."},
        RefusalCase{"NameTwice", "Unit\nPress\nPress\n",
                    "units.csv, row 3, column 1: the unit \"Press\" is named twice (also row 2)."},
        RefusalCase{"ReservedWindowsName", "Unit\nP1\nCOM1.old\n",
                    "units.csv, row 3, column 1: the unit name \"COM1.old\" cannot be a folder on "
                    "Windows: the name is a device name that Windows reserves (COM1)"},
        RefusalCase{"NameWithSlash", "Unit\n\"a/b\"\n",
                    "units.csv, row 2, column 1: the unit name \"a/b\" cannot be a folder on "
                    "Windows: the name holds the character /, which Windows does not allow in a "
                    "file name"},
        RefusalCase{"NameWithTrailingDot", "Unit\n..\n",
                    "units.csv, row 2, column 1: the unit name \"..\" cannot be a folder on "
                    "Windows: the name ends in a dot or a blank, which Windows does not keep"},
        RefusalCase{"UnterminatedQuote", "Unit;MQTT_Client_ID\nP1;\"open\nP2;b\n",
                    "units.csv, row 2, column 2: a quoted field is not closed before the end of "
                    "the sheet."},
        RefusalCase{"UndefinedWindows1252Byte", "Unit;MQTT_Client_ID\nP1;ok\nP2;a\x81\n",
                    "units.csv, row 3, column 2: the bytes are neither UTF-8 nor Windows-1252 "
                    "text."},
        RefusalCase{"BadUtf8AfterBom", "\xEF\xBB\xBFUnit;MQTT_Client_ID\nP1;\xC3\n",
                    "units.csv, row 2, column 2: the bytes are neither UTF-8 nor Windows-1252 "
                    "text."},
        RefusalCase{"ControlCharacter", "Unit;MQTT_Client_ID\nP1;a\x01z\n",
                    "units.csv, row 2, column 2: the bytes are neither UTF-8 nor Windows-1252 "
                    "text."},
        RefusalCase{"TopicPrefixOfTwoLevels", "Unit;TopicPrefix\nP1;plant/line1\n",
                    "units.csv, row 2, column 2: the topic prefix \"plant/line1\" is not one "
                    "topic level: it must not hold /, + or #."},
        RefusalCase{"Empty", "", "units.csv holds no header line."}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

} // namespace
