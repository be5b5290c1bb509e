#include "common/FileNames.h"

#include <gtest/gtest.h>

namespace {

struct ReservedCase {
    QString name;
    int entry; // 0: Windows holds the name
};

// Every device name Windows reserves is refused, with or without an extension, in any letter
// case; names that only resemble one are not.
TEST(FileNames, WindowsDeviceNamesAreRefusedByTheOneRule)
{
    const ReservedCase cases[] = {
        {QStringLiteral("CON.xml"), 112},
        {QStringLiteral("conin$.xml"), 112},
        {QStringLiteral("CONIN$"), 112},
        {QStringLiteral("CONOUT$.xml"), 112},
        {QStringLiteral("Conout$.tar.gz"), 112},
        {QStringLiteral("COM\u00B9.xml"), 112},
        {QStringLiteral("com\u00B2.xml"), 112},
        {QStringLiteral("LPT\u00B3.xml"), 112},
        {QStringLiteral("COM9.xml"), 112},
        {QStringLiteral("COM\u2074.xml"), 0}, // superscript four: no port
        {QStringLiteral("COM0.xml"), 0},
        {QStringLiteral("CONIN.xml"), 0},
        {QStringLiteral("CONOUT$1.xml"), 0},
        {QStringLiteral("COM\u00B910.xml"), 0},
    };
    for (const ReservedCase& c : cases) {
        const FileNames::Problem problem = FileNames::windowsProblem(c.name);
        EXPECT_EQ(problem.entry, c.entry) << c.name.toStdString();
        if (c.entry != 0) {
            EXPECT_EQ(problem.detail, c.name.section(u'.', 0, 0)) << c.name.toStdString();
        }
    }
}

} // namespace

namespace {

// The files that belong to one temporary file share its target and random part; other names
// have none.
TEST(FileNames, TemporarySiblingsShareTargetAndRandomPart)
{
    const QString made =
        FileNames::temporaryName(QStringLiteral("ParGen.xml"), QLatin1StringView("recover"));
    const QString sibling = FileNames::temporarySibling(made, QLatin1StringView("recoverlock"));
    const std::optional<FileNames::TemporaryName> parts = FileNames::temporaryNameParts(sibling);
    ASSERT_TRUE(parts.has_value()) << sibling.toStdString();
    EXPECT_EQ(parts->target, QStringLiteral("ParGen.xml"));
    EXPECT_EQ(parts->kind, QStringLiteral("recoverlock"));
    EXPECT_EQ(sibling.right(8), made.right(8));
    EXPECT_EQ(FileNames::temporarySibling(QStringLiteral("ParGen.xml"), QLatin1StringView("lock")),
              QString());
}

} // namespace
