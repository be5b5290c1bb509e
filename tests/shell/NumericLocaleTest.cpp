// The application started under a German locale must still read and write numbers with ".",
// as the files need them. This test starts the application the way main does. Linux gives a
// program the user's locale through the environment (Qt applies it); Windows only to a program
// that asks, so there the test asks for German by Windows' own name.
#include "common/NumericLocale.h"

#include <QApplication>
#include <QLocale>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <pugixml.hpp>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

namespace {

#ifdef Q_OS_WIN
constexpr const char* GermanLocale = "German_Germany.1252";
#else
constexpr const char* GermanLocale = "de_DE.UTF-8";
#endif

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
            GTEST_SKIP() << "the " << GermanLocale
                         << " locale is not there (scripts/setup generates it on Linux)";
    }
};

TEST_F(NumericLocale, TheUsersLocaleWouldWriteCommas)
{
    // Shows that the test can see the fault: with the user's numeric locale, "," appears.
    std::setlocale(LC_NUMERIC, GermanLocale);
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

// What the user's settings say: on Linux the German environment's ",", on Windows the user's
// own choice in the system's settings, which no C locale changes.
TEST_F(NumericLocale, TheUsersDecimalSeparatorIsStillKnown)
{
#ifdef Q_OS_WIN
    wchar_t separator[8] = {};
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, separator, 8), 0);
    EXPECT_EQ(QLocale::system().decimalPoint(), QString::fromWCharArray(separator));
#else
    EXPECT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","));
#endif
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("LC_ALL", "de_DE.UTF-8");
    qputenv("LANG", "de_DE.UTF-8");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
#ifdef Q_OS_WIN
    std::setlocale(LC_ALL, GermanLocale);
#endif
    germanLocaleActive = std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    useCNumericLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
