#pragma once

#include "common/NumericLocale.h"

#include <QApplication>

#include <gtest/gtest.h>

// Runs a window test program without a display: ctest sets the offscreen platform, and so does
// this when the binary is started by hand or listed by gtest_discover_tests; a platform already
// chosen (by a test's own main) is kept.
inline int runWindowTests(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#ifdef KT_TEST_FONT_DIR
    // Qt's offscreen platform on Windows reads fonts only from a folder (Wine passes no QT_*
    // variable on): the build machine's fonts, so that texts have their real widths.
    qputenv("QT_QPA_FONTDIR", KT_TEST_FONT_DIR);
#endif
    QApplication app(argc, argv);
    useCNumericLocale();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
