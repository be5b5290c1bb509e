#include "common/NumericLocale.h"

#include <QApplication>

#include <gtest/gtest.h>

// Window tests run without a display: ctest sets the offscreen platform, and so does this main
// when the binary is started by hand or listed by gtest_discover_tests.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    useCNumericLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
