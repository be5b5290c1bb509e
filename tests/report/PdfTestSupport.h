#pragma once

// Reading a PDF back: its page count from its own page tree on every platform, and through the
// poppler tools where they are installed (under Wine those of the Linux machine around it).

#include "support/HostProcess.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>

#define KT_REQUIRE_TOOL(name)                                                                      \
    if (TestSupport::hostProgram(QString::fromLatin1(name)).isEmpty())                             \
    GTEST_SKIP() << name " (poppler-utils) is not installed"

namespace PdfTest {

// The /Count of the PDF's page tree, read without any tool.
inline int declaredPages(const QByteArray& pdf)
{
    static const QRegularExpression tree(
        QStringLiteral(R"(/Type\s*/Pages\b(?:(?!>>).)*?/Count\s+(\d+))"),
        QRegularExpression::DotMatchesEverythingOption);
    int pages = 0;
    for (const QRegularExpressionMatch& match : tree.globalMatch(QString::fromLatin1(pdf)))
        pages = std::max(pages, match.captured(1).toInt());
    return pages;
}

// A poppler tool's standard output; a failure is a test failure. Files among the arguments are
// given by TestSupport::hostFileName.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    const TestSupport::HostRun run = TestSupport::runHost(program, arguments);
    EXPECT_EQ(run.status, 0) << run.errors.toStdString();
    return QString::fromUtf8(run.output);
}

// The page count pdfinfo reads.
inline int pdfinfoPages(const QString& path)
{
    static const QRegularExpression line(QStringLiteral(R"(^Pages:\s*(\d+)$)"),
                                         QRegularExpression::MultilineOption);
    return line.match(runTool(QStringLiteral("pdfinfo"), {TestSupport::hostFileName(path)}))
        .captured(1)
        .toInt();
}

} // namespace PdfTest
