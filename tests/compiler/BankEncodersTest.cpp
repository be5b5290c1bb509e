#include "compiler/BankEncoders.h"
#include "compiler/ByteWriter.h"

#include "CompilerTestSupport.h"

#include <array>
#include <clocale>
#include <cstring>
#include <string>

using namespace BankEncoders;
using CompilerTest::hex;
using CompilerTest::shown;

namespace {

QByteArray floatBytes(float value)
{
    ByteWriter writer;
    writer.putF32(value);
    return writer.bytes();
}

TEST(BankEncoders, TextToIntReadsWholeNumbersOrGivesTheDefault)
{
    struct Case {
        const char* text;
        int expected;
    };
    const Case cases[] = {
        {"300", 300},
        {"-1", -1},
        {"+7", 7},
        {"007", 7},
        {"", 99},
        {"abc", 99},
        {" 5", 99},
        {"5 ", 99},
        {"1.5", 99},
        {"-", 99},
        {"2147483647", 2147483647},
        {"2147483648", 99},
        {"-2147483648", -2147483647 - 1},
        {"0x10", 99},
        {"\xd9\xa3", 99}, // an Arabic-Indic digit is no decimal digit here
    };
    for (const Case& c : cases)
        EXPECT_EQ(Text_To_Int(c.text, 99), c.expected) << '"' << c.text << '"';
}

struct SingleCase {
    const char* text;
    const char* bytes;
};

const SingleCase singleCases[] = {
    {"0.1", "CD CC CC 3D"},     {"0,1", "CD CC CC 3D"},    {"0,5", "00 00 00 3F"},
    {"0.5", "00 00 00 3F"},     {" 2.25 ", "00 00 10 40"}, {"-1", "00 00 80 BF"},
    {"1e-3", "6F 12 83 3A"},    {"1,5E2", "00 00 16 43"},  {"5.", "00 00 A0 40"},
    {",5", "00 00 00 3F"},      {"abc", "00 00 80 3F"},    {"", "00 00 80 3F"},
    {"1.000,5", "00 00 80 3F"}, {"0.5.1", "00 00 80 3F"},  {"1e", "00 00 80 3F"},
    {"1e99", "00 00 80 3F"},    {"inf", "00 00 80 3F"},    {"nan", "00 00 80 3F"},
    {".", "00 00 80 3F"},       {"--1", "00 00 80 3F"},
};

void expectSingles()
{
    for (const SingleCase& c : singleCases) {
        EXPECT_EQ(shown(floatBytes(Text_To_Single(c.text))), shown(hex(c.bytes)))
            << '"' << c.text << '"';
    }
}

TEST(BankEncoders, TextToSingleTakesCommaAndFullStopAlike)
{
    expectSingles();
}

// Under a locale whose separator is "," the C library reads "0.1" as 0; the encoder must not.
TEST(BankEncoders, TextToSingleIgnoresTheMachinesLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "it_IT.UTF-8", "de_DE.utf8", "it_IT.utf8"}) {
        if (std::setlocale(LC_NUMERIC, name)) {
            switched = true;
            break;
        }
    }
    if (!switched)
        GTEST_SKIP() << "no German or Italian locale is generated on this machine";
    EXPECT_EQ(std::strcmp(std::localeconv()->decimal_point, ","), 0);
    expectSingles();
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(BankEncoders, CodesOfPin4ModeAndDataType)
{
    EXPECT_EQ(Pin4_Mode_Code("IO-Link"), 0);
    EXPECT_EQ(Pin4_Mode_Code("DIn"), 1);
    EXPECT_EQ(Pin4_Mode_Code("DOut"), 2);
    for (const char* none : {"Disable", "", "dout", "IO-LINK", " DIn"})
        EXPECT_FALSE(Pin4_Mode_Code(none).has_value()) << none;

    struct Case {
        const char* text;
        quint32 code;
    };
    const Case types[] = {{"STRING", 0}, {"Int", 1}, {" float ", 2}, {"Base64", 3},
                          {"Xyz", 0},    {"", 0},    {"INTEGER", 0}, {"\tINT\n", 1}};
    for (const Case& c : types)
        EXPECT_EQ(Data_Type_Code(c.text), c.code) << '"' << c.text << '"';
}

TEST(BankEncoders, RemoveLineBreaksDeletesCarriageReturnsAndLineFeedsOnly)
{
    EXPECT_EQ(Remove_Line_Breaks("a/b\r\n"), QByteArray("a/b"));
    EXPECT_EQ(Remove_Line_Breaks("\na\rb\tc \n"), QByteArray("ab\tc "));
}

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

} // namespace
