/*
 * Checks the encoders that turn configuration texts into bank bytes: strict whole-number reading,
 * reading a single-precision float from text under any locale, enumeration codes, line-break
 * removal, fixed-size byte text, and the string and MQTT descriptors written through ByteWriter.
 * Float and whole-number fields have to either reach their field exactly or throw KtError with a
 * message that names the field, its row and channel, the value and the allowed range. Expected
 * bytes are given as hex text and compared through shown().
 */
#include "compiler/BankEncoders.h"
#include "common/KtError.h"
#include "compiler/ByteWriter.h"
#include "compiler/FieldValue.h"

#include "CompilerTestSupport.h"

#include <array>
#include <clocale>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

using namespace BankEncoders;
using CompilerTest::hex;
using CompilerTest::shown;

namespace {

// Passes one float through ByteWriter::putF32, so a case can be compared with the bytes a bank
// field would hold.
QByteArray floatBytes(float value)
{
    ByteWriter writer;
    writer.putF32(value);
    return writer.bytes();
}

// readWhole accepts a sign and leading zeros, but no blank, fraction, hex prefix or non-ASCII
// digit.
TEST(FieldValue, ReadsDecimalWholeNumbersOnly)
{
    struct Case {
        const char* text;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"300", 300},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1.5", std::nullopt},
        {"-", std::nullopt},
        {"0x10", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit is no decimal digit here
    };
    for (const Case& c : cases)
        EXPECT_EQ(FieldValue::readWhole(c.text), c.expected) << '"' << c.text << '"';
}

struct SingleCase {
    const char* text;
    // A null here means FieldValue::single must throw.
    const char* bytes; // null: refused
};

// Either separator, rounded to the nearest float; beyond the float range, a non-zero number that
// would become 0, or no number at all is refused. Empty takes the default (here 1.0).
const SingleCase singleCases[] = {
    {"0.1", "CD CC CC 3D"},
    {"0,1", "CD CC CC 3D"},
    {"0,5", "00 00 00 3F"},
    {"0.5", "00 00 00 3F"},
    {" 2.25 ", "00 00 10 40"},
    {"-1", "00 00 80 BF"},
    {"1e-3", "6F 12 83 3A"},
    {"1,5E2", "00 00 16 43"},
    {"5.", "00 00 A0 40"},
    {",5", "00 00 00 3F"},
    {"", "00 00 80 3F"},
    {"  ", "00 00 80 3F"},
    {"0", "00 00 00 00"},
    {"-0e-50", "00 00 00 80"},
    {"3.4028235e38", "FF FF 7F 7F"},
    {"-3.4028235e38", "FF FF 7F FF"},
    {"1.4e-45", "01 00 00 00"},
    {"3.5e38", nullptr},
    {"-1e300", nullptr},
    {"1e-46", nullptr},
    {"abc", nullptr},
    {"1.000,5", nullptr},
    {"0.5.1", nullptr},
    {"1e", nullptr},
    {"1e99", nullptr},
    {"inf", nullptr},
    {"nan", nullptr},
    {".", nullptr},
    {"--1", nullptr},
};

// Shared by the plain and the locale test. Valid cases must give the listed bytes, with 1.0f as
// the default for empty or blank text. Refused cases must name Gradient, row 2 of ProcessDataIn
// and channel 3, quote the value, and mention the float limit 3.4028235e38.
void expectSingles()
{
    const QString file = QStringLiteral("IOLink_SetAccess.xml");
    const FieldName field{file, "Gradient", "ProcessDataIn", 2, 3};
    for (const SingleCase& c : singleCases) {
        SCOPED_TRACE(c.text);
        if (c.bytes) {
            EXPECT_EQ(shown(floatBytes(FieldValue::single(c.text, 1.0f, field))),
                      shown(hex(c.bytes)));
            continue;
        }
        try {
            FieldValue::single(c.text, 1.0f, field);
            ADD_FAILURE() << "not refused";
        } catch (const KtError& error) {
            EXPECT_TRUE(error.text().contains(
                u"the value Gradient of row 2 of ProcessDataIn of channel 3 is \""))
                << error.text().toStdString();
            EXPECT_TRUE(error.text().contains(u"3.4028235e38")) << error.text().toStdString();
        }
    }
}

TEST(FieldValue, AFloatReachesItsFieldAsTheNearestSingleOrIsRefused)
{
    expectSingles();
}

// Under a locale whose separator is "," the C library reads "0.1" as 0; the reader must not.
TEST(FieldValue, AFloatIsReadAlikeUnderEveryLocale)
{
    // The name is copied into a std::string because the next setlocale call may overwrite the
    // buffer it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    // Linux's names, then Windows' own.
    for (const char* name : {"de_DE.UTF-8", "it_IT.UTF-8", "de_DE.utf8", "it_IT.utf8",
                             "German_Germany.1252", "Italian_Italy.1252"}) {
        // The first locale name the system accepts is kept.
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    }
    if (!switched)
        GTEST_SKIP() << "no German or Italian locale is generated on this machine";
    // Confirms that the C library now really uses "," as its separator.
    EXPECT_EQ(std::strcmp(std::localeconv()->decimal_point, ","), 0);
    expectSingles();
    // The previous locale is restored even if an expectation failed, since EXPECT does not return
    // early.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// Pin4 mode names must match exactly, including case; data type names are trimmed of blanks and
// matched without regard to case.
TEST(BankEncoders, CodesOfPin4ModeAndDataType)
{
    EXPECT_EQ(Pin4_Mode_Code("IO-Link"), 0);
    EXPECT_EQ(Pin4_Mode_Code("DIn"), 1);
    EXPECT_EQ(Pin4_Mode_Code("DOut"), 2);
    for (const char* none : {"Disable", "", "dout", "IO-LINK", " DIn"})
        EXPECT_FALSE(Pin4_Mode_Code(none).has_value()) << none;

    struct Case {
        const char* text;
        std::optional<quint32> code;
    };
    const Case types[] = {{"STRING", 0},           {"Int", 1},
                          {" float ", 2},          {"Base64", 3},
                          {"\tINT\n", 1},          {"Xyz", std::nullopt},
                          {"", std::nullopt},      {"INTEGER", std::nullopt},
                          {"Double", std::nullopt}};
    for (const Case& c : types)
        EXPECT_EQ(Data_Type_Code(c.text), c.code) << '"' << c.text << '"';
}

// Only CR and LF are removed; a tab and a space stay.
TEST(BankEncoders, RemoveLineBreaksDeletesCarriageReturnsAndLineFeedsOnly)
{
    EXPECT_EQ(Remove_Line_Breaks("a/b\r\n"), QByteArray("a/b"));
    EXPECT_EQ(Remove_Line_Breaks("\na\rb\tc \n"), QByteArray("ab\tc "));
}

// The text is cut at the end of the span: the six inner bytes take E9 and AC from the two
// non-ASCII code units, then "Abcd", while the frame bytes on either side stay zero. A short text
// is padded with zeros.
TEST(BankEncoders, PutByteTextTakesTheLowByteOfEachCodeUnitAndStaysInItsField)
{
    std::array<quint8, 6> field{};
    std::array<quint8, 8> frame{};
    const std::span<quint8> inner = std::span<quint8>(frame).subspan(1, 6);
    Put_Byte_Text(inner, QStringView(u"\u00e9\u20acAbcdefg"));
    EXPECT_EQ(shown(QByteArray(reinterpret_cast<const char*>(frame.data()), 8)),
              shown(hex("00 E9 AC 41 62 63 64 00")));
    Put_Byte_Text(field, QStringView(u"ab"));
    EXPECT_EQ(shown(QByteArray(reinterpret_cast<const char*>(field.data()), 6)),
              shown(hex("61 62 00 00 00 00")));
}

// An empty string writes nothing, and a non-empty one writes its bytes and a zero. A descriptor
// for offset 0x120 over base 0xA0000 writes the address 0xA0120, the length 3 and the address
// again; a default descriptor writes twelve zero bytes.
TEST(BankEncoders, StringsAndDescriptors)
{
    ByteWriter writer;
    Put_UTF8_String(writer, QByteArray());
    EXPECT_EQ(writer.position(), 0);
    Put_UTF8_String(writer, QByteArray("\xc3\xbc"));
    TMQTTString text{QByteArray("abc"), 0x120, 3};
    Put_MQTTString(writer, text, 0xA0000);
    Put_MQTTString(writer, TMQTTString{}, 0xA0000);
    EXPECT_EQ(shown(writer.bytes()), shown(hex("C3 BC 00"
                                               "20 01 0A 00 03 00 00 00 20 01 0A 00"
                                               "00 00 00 00 00 00 00 00 00 00 00 00")));
}

// A missing or empty value takes the default 1883; the range 1 to 65535 is inclusive. A refusal
// names the field, the range and the text given.
TEST(FieldValue, AWholeNumberReachesItsFieldExactlyOrIsRefused)
{
    const QString file = QStringLiteral("conf/ParGen.xml");
    const FieldName field{file, "MQTT_Server_Port"};
    struct Case {
        const char* text;
        std::optional<qint64> expected; // none: refused
    };
    const Case cases[] = {
        {nullptr, 1883},
        {"", 1883},
        {"1", 1},
        {"65535", 65535},
        {"+80", 80},
        {"0080", 80},
        {"0", std::nullopt},
        {"65536", std::nullopt},
        {"70000", std::nullopt},
        {"-1", std::nullopt},
        {" 80", std::nullopt},
        {"80 ", std::nullopt},
        {"8O", std::nullopt},
        {"1e3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(missing)");
        if (c.expected) {
            EXPECT_EQ(FieldValue::whole(c.text, 1, 65535, 1883, field), *c.expected);
            continue;
        }
        try {
            FieldValue::whole(c.text, 1, 65535, 1883, field);
            ADD_FAILURE() << "not refused";
        } catch (const KtError& error) {
            EXPECT_TRUE(error.text().contains(QStringLiteral("MQTT_Server_Port")));
            EXPECT_TRUE(error.text().contains(QStringLiteral("from 1 to 65535")));
            EXPECT_TRUE(error.text().contains(QString::fromUtf8(c.text)));
        }
    }
}

// Both qint64 ends are read, and one step past either end is refused.
TEST(FieldValue, ReadsEverySixtyFourBitNumberAndNoMore)
{
    EXPECT_EQ(FieldValue::readWhole("9223372036854775807"), std::numeric_limits<qint64>::max());
    EXPECT_EQ(FieldValue::readWhole("-9223372036854775808"), std::numeric_limits<qint64>::min());
    EXPECT_EQ(FieldValue::readWhole("9223372036854775808"), std::nullopt);
    EXPECT_EQ(FieldValue::readWhole("-9223372036854775809"), std::nullopt);
    EXPECT_EQ(FieldValue::readWhole("-"), std::nullopt);
    EXPECT_EQ(FieldValue::readWhole(""), std::nullopt);
}

// The row appears only with a section, and the channel only when given, so row 0 with no section
// leaves both out.
TEST(FieldValue, TheRefusalNamesTheRowAndTheChannel)
{
    const QString file = QStringLiteral("MQTT_Set_Topic.xml");
    EXPECT_EQ(FieldName({file, "Dimension", "MQTT_Publish", 3}).text(),
              QStringLiteral("the value Dimension of row 3 of MQTT_Publish"));
    EXPECT_EQ(FieldName({file, "TimeOut", nullptr, 0, 2}).text(),
              QStringLiteral("the value TimeOut of channel 2"));
}

} // namespace
