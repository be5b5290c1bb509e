// The application started under a German locale must still read and write numbers with ".",
// as the files need them. This test starts the application the way main does.
#include "common/NumericLocale.h"

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <pugixml.hpp>

#include <gtest/gtest.h>

namespace {

bool germanLocaleActive = false;

std::string formatted(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

std::string pugiText(double value)
{
    pugi::xml_document document;
    pugi::xml_node node = document.append_child("v");
    node.text().set(value);
    return node.child_value();
}

class NumericLocale : public testing::Test {
protected:
    void SetUp() override
    {
        if (!germanLocaleActive)
            GTEST_SKIP() << "the de_DE.UTF-8 locale is not generated on this machine "
                            "(scripts/setup generates it)";
    }
};

TEST_F(NumericLocale, TheUsersLocaleWouldWriteCommas)
{
    // Shows that the test can see the fault: with the user's numeric locale, "," appears.
    std::setlocale(LC_NUMERIC, "");
    EXPECT_EQ(formatted(2.25), "2,25");
    useCNumericLocale();
}

TEST_F(NumericLocale, NumbersAreReadAndWrittenWithADot)
{
    EXPECT_EQ(formatted(2.25), "2.25");
    EXPECT_DOUBLE_EQ(std::strtod("1.5", nullptr), 1.5);
    EXPECT_EQ(pugiText(2.25), "2.25");
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string("<v>1.5</v>"));
    EXPECT_DOUBLE_EQ(document.child("v").text().as_double(), 1.5);
    EXPECT_EQ(std::to_string(0.5), "0.500000");
}

TEST_F(NumericLocale, TheUsersDecimalSeparatorIsStillKnown)
{
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const char* numeric = std::setlocale(LC_NUMERIC, nullptr);
    germanLocaleActive = numeric && std::string(numeric).starts_with("de_DE");
    useCNumericLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
