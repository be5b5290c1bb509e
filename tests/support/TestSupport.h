#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace TestSupport {

// A fixture file we wrote, under tests/data.
QString dataPath(const QString& relativePath);

// The real files under ../shared (IODD files, texts). Empty when ../shared is absent.
QString sharedPath(const QString& relativePath);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

} // namespace TestSupport

// Skips the current test with a clear message when a file of ../shared is not there;
// relativePath is a UTF-8 string literal.
#define KT_REQUIRE_SHARED(relativePath)                                                            \
    do {                                                                                           \
        if (TestSupport::sharedPath(QString::fromUtf8(relativePath)).isEmpty())                    \
            GTEST_SKIP() << "../shared/" << (relativePath) << " is absent; the test needs it";     \
    } while (false)
