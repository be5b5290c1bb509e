#include "common/TextFormat.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <limits>

namespace {

// C's own printf is the reference for every whole-number directive the text table may hold.
TEST(TextFormat, WholeNumbersMatchCPrintf)
{
    const char* patterns[] = {"%d",      "%.2d",   "%4d", "%-4d|", "%04d",   "%.0d",    "%6.3d",
                              "%-6.3d|", "%06.3d", "%i",  "%u",    "#%.2d!", "[0..%4d]"};
    const qint64 values[] = {0,
                             3,
                             7,
                             10,
                             99,
                             1438,
                             1439,
                             100000,
                             -1,
                             -5,
                             -128,
                             -32768,
                             std::numeric_limits<qint64>::max(),
                             std::numeric_limits<qint64>::min()};
    for (const char* pattern : patterns) {
        // The same directive with C's 64-bit length modifier.
        std::string cPattern = pattern;
        const std::size_t conversion = cPattern.find_first_of("diu", cPattern.find('%'));
        cPattern.insert(conversion, "ll");
        for (const qint64 value : values) {
            if (std::string(pattern).find('u') != std::string::npos && value < 0)
                continue; // %u of a negative value is not a text-table case
            char expected[128];
            std::snprintf(expected, sizeof expected, cPattern.c_str(),
                          static_cast<long long>(value));
            EXPECT_EQ(TextFormat::printf(QString::fromLatin1(pattern), value),
                      QString::fromLatin1(expected))
                << pattern << " of " << value;
        }
    }
}

struct Case {
    QString pattern;
    QString expected;
};

TEST(TextFormat, FillsTheTextTableFormats)
{
    const QString entry1286 = QStringLiteral(
        "Error in Channel #%.2d!! ProcessData In Index %s and SubIndex %s Position must be a "
        "valid value [0..%4d]");
    EXPECT_EQ(TextFormat::printf(entry1286, 3, QStringLiteral("V_PdIn"), QStringLiteral(""), 1438),
              QStringLiteral("Error in Channel #03!! ProcessData In Index V_PdIn and SubIndex  "
                             "Position must be a valid value [0..1438]"));
    EXPECT_EQ(TextFormat::printf(QStringLiteral("Channel #%.2d of %.2d"), 12, 5),
              QStringLiteral("Channel #12 of 05"));
    EXPECT_EQ(TextFormat::printf(QStringLiteral("%s, %5s|%-5s|%.2s"), QStringLiteral("ab"),
                                 QStringLiteral("cd"), QStringLiteral("ef"),
                                 QStringLiteral("ghij")),
              QStringLiteral("ab,    cd|ef   |gh"));
}

TEST(TextFormat, OddDirectivesAndArgumentsStayReadable)
{
    const Case cases[] = {
        // %% is a percent sign and takes no argument.
        {TextFormat::printf(QStringLiteral("100%% of %d"), 7), QStringLiteral("100% of 7")},
        // A directive without an argument stays as written.
        {TextFormat::printf(QStringLiteral("%d and %.2d"), 1), QStringLiteral("1 and %.2d")},
        // A conversion we do not fill stays as written, and uses no argument.
        {TextFormat::printf(QStringLiteral("%x %d"), 5), QStringLiteral("%x 5")},
        {TextFormat::printf(QStringLiteral("end %")), QStringLiteral("end %")},
        // Texts where numbers are expected, and numbers where texts are.
        {TextFormat::printf(QStringLiteral("#%.2d %s"), QStringLiteral("abc"), 42),
         QStringLiteral("#abc 42")},
        {TextFormat::printf(QStringLiteral("\u00e8 %s \u00e8"), QStringLiteral("\u00fc")),
         QStringLiteral("\u00e8 \u00fc \u00e8")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.pattern, c.expected);
}

} // namespace
