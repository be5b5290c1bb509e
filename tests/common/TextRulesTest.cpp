/*
 * Table-driven checks of the shared text helpers: trimming of blanks and control characters,
 * strict decimal reading of whole numbers at the 32-bit and 64-bit limits, reading a decimal
 * number that may use any separator from a given set into C form, and case-insensitive comparison.
 * Each case streams its input when it fails, so a failing row can be found without a debugger. A
 * refused input is expected as an empty optional, never as zero.
 */
#include "common/TextRules.h"

#include <gtest/gtest.h>

namespace {

// One trimming case. An empty expected text also matches an empty result that is not null, because
// QString compares an empty string and a null one as equal.
struct TrimCase {
    QString input;
    QString expected;
};

TEST(TextRules, TrimmedRemovesBlanksAndControlCharactersOnly)
{
    // Trimming stops at the first character that is neither blank nor control, so inner blanks
    // stay and a pilcrow followed by a space loses only the space.
    const TrimCase cases[] = {
        {QStringLiteral("  Page  "), QStringLiteral("Page")},
        {QStringLiteral("\t\r\nPage\x01"), QStringLiteral("Page")},
        {QStringLiteral("a b"), QStringLiteral("a b")},
        {QStringLiteral("   "), QString()},
        {QString(), QString()},
        // A no-break space is text, not a blank.
        {QStringLiteral("\u00A0Page\u00A0"), QStringLiteral("\u00A0Page\u00A0")},
        {QStringLiteral("\u00B6Page \u00B6 "), QStringLiteral("\u00B6Page \u00B6")},
    };
    // The result of trimmed() is turned into a QString with toString() before the comparison.
    for (const TrimCase& c : cases)
        EXPECT_EQ(TextRules::trimmed(c.input).toString(), c.expected) << c.input.toStdString();
}

// The input is raw UTF-8 bytes; an empty optional means the reader must refuse it.
struct NumberCase {
    const char* input;
    std::optional<int> expected;
};

TEST(TextRules, ReadWholeNumberAcceptsDecimalOnly)
{
    // A sign and leading zeros are allowed, but one step past either end of int, any blank, a hex
    // or dollar prefix and a fraction are refused rather than wrapped or cut short.
    const NumberCase cases[] = {
        {"12", 12},
        {"0012", 12},
        {"-1", -1},
        {"+7", 7},
        {"0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<int>::min()},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 12", std::nullopt},
        {"12 ", std::nullopt},
        {"1 2", std::nullopt},
        {"$0C", std::nullopt},
        {"0x10", std::nullopt},
        {"1.5", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // Arabic-Indic digit three is not a decimal digit here
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(TextRules::readWholeNumber(QString::fromUtf8(c.input)), c.expected)
            << "input: " << c.input;
    }
}

// The same rules checked at the qint64 ends: for example "+0004294967296" combines a sign and
// leading zeros and gives 1 shifted left by 32, a value beyond 32 bits.
TEST(TextRules, ReadsWholeNumbersToTheEndsOfThe64BitRange)
{
    struct Case {
        const char* input;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"9223372036854775807", std::numeric_limits<qint64>::max()},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
        {"+0004294967296", qint64(1) << 32},
        {"-", std::nullopt},
        {"1e3", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextRules::readWholeNumber64(QString::fromUtf8(c.input)), c.expected)
            << "input: " << c.input;
    }
}

// cDecimal returns the number with its separator rewritten as '.', or nothing. Only characters in
// the second argument count as separators, so "0,5" is refused when only "." is given. Two
// separators, an exponent without digits, a lone separator, "nan" and hex are refused.
TEST(TextRules, DecimalNumbersTakeEitherSeparatorGiven)
{
    const struct {
        const char* text;
        const char* separators;
        std::optional<QByteArray> c;
    } cases[] = {
        {"0.1", ".,", "0.1"},         {"0,5", ".,", "0.5"},
        {"-12,5e3", ".,", "-12.5e3"}, {"+7", ".,", "7"},
        {"1.", ".,", "1."},           {".5", ".,", ".5"},
        {"0,5", ".", std::nullopt},   {"1.000,5", ".,", std::nullopt},
        {"1e", ".,", std::nullopt},   {" 1", ".,", std::nullopt},
        {"", ".,", std::nullopt},     {".", ".,", std::nullopt},
        {"nan", ".,", std::nullopt},  {"0x10", ".,", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextRules::cDecimal(QString::fromUtf8(c.text), QString::fromUtf8(c.separators)),
                  c.c)
            << c.text;
    }
}

// Only ASCII letters are folded; blanks and length still count.
TEST(TextRules, SameTextIgnoresCaseOfAsciiLettersOnly)
{
    EXPECT_TRUE(TextRules::sameTextIgnoringCase(u"Line4", u"LINE4"));
    EXPECT_TRUE(TextRules::sameTextIgnoringCase(u"", u""));
    EXPECT_FALSE(TextRules::sameTextIgnoringCase(u"Line4", u"Line 4"));
    EXPECT_FALSE(TextRules::sameTextIgnoringCase(u"Line4", u"Line"));
    // A lowercase and an uppercase non-ASCII letter stay different.
    EXPECT_FALSE(TextRules::sameTextIgnoringCase(u"\u00E4", u"\u00C4"));
}

} // namespace
