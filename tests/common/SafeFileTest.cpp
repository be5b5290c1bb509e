/*
 * Tests SafeFile's whole-file replacement, both through writeAll and through write followed by
 * commit. Every failure is expected to leave the old contents and no temporary file behind. The
 * tests cover a symbolic link, a short write under a file size limit, a folder that cannot be
 * written to, a target that is a folder, and a writer destroyed without commit. Errors reach the
 * tests as KtError; saveError turns them into text, so that an empty string means writeAll
 * succeeded.
 */
#include "common/SafeFile.h"
#include "common/KtError.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::FileSizeLimit;
using TestSupport::readFile;
using TestSupport::writeFile;

// Hidden files are listed too, so a leftover temporary file would show up next to the target.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Returns the KtError text, or an empty string when the write went through.
QString saveError(const QString& path, const QByteArray& bytes)
{
    try {
        SafeFile::writeAll(path, bytes);
    } catch (const KtError& error) {
        return error.text();
    }
    return {};
}

// A save never writes through a link: its target, outside or not yet there, stays as it was.
TEST(SafeFile, ALinkIsRefusedAndItsTargetKept)
{
    QTemporaryDir dir;
    QDir().mkpath(dir.filePath(QStringLiteral("conf")));
    const QString outside = dir.filePath(QStringLiteral("precious.txt"));
    writeFile(outside, "precious");
    struct Case {
        const char* name;
        QString target;
    };
    // The first case links to a file that exists outside the folder; the second is a dangling link
    // whose target a write would create.
    for (const Case& c : {Case{"to a file outside", outside},
                          Case{"dangling", dir.filePath(QStringLiteral("created.txt"))}}) {
        const QString link = dir.filePath(QStringLiteral("conf/IOLink_SetAccess.xml"));
        // The same link path is reused in each round, so the previous round's link is removed
        // first.
        QFile::remove(link);
        // GTEST_SKIP ends the whole test here, including the remaining case.
        if (!TestSupport::makeSymbolicLink(c.target, link))
            GTEST_SKIP() << "this system does not let the test make a symbolic link";
        const QString error = saveError(link, "new");
        EXPECT_TRUE(
            error.contains(QStringLiteral("IOLink_SetAccess.xml\" could not be saved: it is "
                                          "a symbolic link to")))
            << c.name << ": " << error.toStdString();
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), c.target) << c.name;
        // AllEntries with System lists the link even when it dangles, as well as any temporary
        // file of any kind, so the folder must hold nothing but the link.
        EXPECT_EQ(
            QDir(dir.filePath(QStringLiteral("conf")))
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
            QStringList{QStringLiteral("IOLink_SetAccess.xml")})
            << c.name << ": no temporary file is left";
    }
    EXPECT_EQ(readFile(outside), QByteArray("precious"));
    // Following the dangling link would have created this file.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("created.txt"))));
}

TEST(SafeFile, ReplacesTheFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fabricor.xml"));
    writeFile(path, "old contents that are longer than the new ones");
    SafeFile::writeAll(path, "new");
    EXPECT_EQ(readFile(path), QByteArray("new"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Fabricor.xml")});
}

TEST(SafeFile, ShortWriteOnAFullDiskKeepsTheOldFileAndIsReported)
{
    KT_REQUIRE_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fabricor.xml"));
    writeFile(path, "old contents");
    // 256 KiB against a limit of 4096 bytes makes the write come up short.
    const QByteArray large(256 * 1024, 'x');

    QString error;
    {
        // The limit applies only inside this block, so the later checks read the files without it.
        const FileSizeLimit limit(4096);
        error = saveError(path, large);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("Fabricor.xml"))) << error.toStdString();
    EXPECT_EQ(readFile(path), QByteArray("old contents"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("Fabricor.xml")})
        << "the temporary file must be removed";
}

TEST(SafeFile, ShortWriteAmongManyWritesCancelsTheWholeFile)
{
    KT_REQUIRE_FILE_SIZE_LIMIT();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bank1.bin"));
    writeFile(path, "old");
    bool reported = false;
    {
        // 40 writes of 1000 bytes each, 40000 bytes in all, overrun the 10000-byte limit. The
        // failure is expected at commit, and write is not wrapped in a try.
        const FileSizeLimit limit(10000);
        SafeFile file(path);
        for (int chunk = 0; chunk < 40; ++chunk)
            file.write(QByteArray(1000, char('a' + chunk % 26)));
        try {
            file.commit();
        } catch (const KtError&) {
            reported = true;
        }
    }
    EXPECT_TRUE(reported);
    EXPECT_EQ(readFile(path), QByteArray("old"));
}

TEST(SafeFile, FolderThatCannotBeWrittenIsReported)
{
    // A folder no one may write to, however the tests are run: /proc refuses new files even to
    // root; on Windows (where the tests run as an administrator under Wine) a file stands where
    // the folder should be.
#ifdef Q_OS_WIN
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("proc")), "a file, not a folder");
    const QString path = dir.filePath(QStringLiteral("proc/Fabricor.xml"));
#else
    // The path includes the file name, so the error text must name the whole path.
    const QString path = QStringLiteral("/proc/Fabricor.xml");
#endif
    const QString error = saveError(path, "data");
    // The message may give the path with native separators or with forward slashes.
    EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path)) || error.contains(path))
        << error.toStdString();
}

TEST(SafeFile, TargetThatIsAFolderIsReportedAndKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Fabricor.xml"));
    // A folder takes the place of the target file.
    ASSERT_TRUE(QDir().mkdir(path));
    EXPECT_FALSE(saveError(path, "data").isEmpty());
    EXPECT_TRUE(QFileInfo(path).isDir());
    // filesIn lists only files, so an empty list shows that the folder was left alone and no
    // temporary file stayed behind.
    EXPECT_EQ(filesIn(dir.path()), QStringList());
}

TEST(SafeFile, AbandonedFileLeavesTheOldOneAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    writeFile(path, "old");
    {
        // The writer is destroyed at the end of this block without commit.
        SafeFile file(path);
        file.write("half of the new contents");
        // destroyed without commit, as when an exception leaves the writer
    }
    EXPECT_EQ(readFile(path), QByteArray("old"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("ParGen.xml")});
}

} // namespace
