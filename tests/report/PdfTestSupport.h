#pragma once

// Reading a PDF back: its page count from its own page tree on every platform, and through the
// poppler tools where they are installed (under Wine those of the Linux machine around it).

#include "support/TestSupport.h"

#include <QByteArray>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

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
// given by TestSupport::hostFileName. The tool runs in a shell that notes its exit status once it
// has ended: Wine starts a Linux program without a handle to wait on or a pipe to read from.
inline QString runTool(const QString& program, const QStringList& arguments)
{
    QTemporaryDir folder;
    const QString output = folder.filePath(QStringLiteral("output"));
    const QString errors = folder.filePath(QStringLiteral("errors"));
    const QString status = folder.filePath(QStringLiteral("status"));
    const QString script =
        QStringLiteral(R"("$0" "$@" >'%1' 2>'%2'; echo $? >'%3.part' && mv '%3.part' '%3')")
            .arg(TestSupport::hostFileName(output), TestSupport::hostFileName(errors),
                 TestSupport::hostFileName(status));
    QProcess shell;
    shell.start(TestSupport::hostProgram(QStringLiteral("sh")),
                QStringList{QStringLiteral("-c"), script,
                            TestSupport::hostFileName(TestSupport::hostProgram(program))} +
                    arguments);
    shell.waitForFinished(60000);
    for (int waited = 0; !QFileInfo::exists(status) && waited < 60000; waited += 20)
        QThread::msleep(20);
    EXPECT_EQ(TestSupport::readFile(status).trimmed(), "0")
        << TestSupport::readFile(errors).toStdString();
    return QString::fromUtf8(TestSupport::readFile(output));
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
