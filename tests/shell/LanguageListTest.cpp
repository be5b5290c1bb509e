/*
 * Tests the LanguageList functions that list a folder's language files, count pages of six, and
 * pick a flag picture with a fallback. Each table case makes its own temporary folder, writes
 * files that all hold the same one-line body, sets their permission bits, and compares the result
 * of Create_Lang_List with a list in the expected order. The fixture's folder and its writeFile
 * helper serve the single-folder tests. On Windows another test writes writable files and then
 * replaces their attributes before listing.
 */
#include "shell/LanguageList.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// A file name paired with the permission bits a case sets on that file after writing it.
struct FileMode {
    const char* name;
    QFileDevice::Permissions mode;
};

// readOnly has no write bit for anyone, and readWrite adds only the owner's write bit, so the
// group-only case can test a group write bit alone.
constexpr QFileDevice::Permissions readOnly =
    QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions readWrite = readOnly | QFileDevice::WriteOwner;

class LanguageList_ : public testing::Test {
protected:
    // Stops the test before any file is written if the temporary folder could not be made.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    // Writes the same body that the table cases write and then sets the mode, so a read-only file
    // is still written first.
    void writeFile(const char* name, QFileDevice::Permissions mode = readWrite) const
    {
        const QString path = dir.filePath(QString::fromUtf8(name));
        TestSupport::writeFile(path, "STR0015 = x\r\n");
        ASSERT_TRUE(QFile::setPermissions(path, mode)) << name;
    }

    QTemporaryDir dir;
};

// Only plain files ending in ".lng" whose mode bits allow a write are listed, sorted by name
// regardless of letter case. The bits decide even for root, to whom every file is writable.
TEST_F(LanguageList_, ListsWritablePlainLanguageFilesSortedRegardlessOfCase)
{
    // One case: a label for failure messages, the files with their modes, and the expected list in
    // its expected order.
    const struct {
        const char* name;
        std::vector<FileMode> files;
        QStringList expected;
    } cases[] = {
        {"none", {}, {}},
        {"sorted regardless of case",
         {{"deutsch.lng", readWrite},
          {"English.lng", readWrite},
          {"Italiano.lng", readWrite},
          {"Dansk.lng", readWrite}},
         {u"Dansk.lng"_s, u"deutsch.lng"_s, u"English.lng"_s, u"Italiano.lng"_s}},
        {"read-only left out",
         {{"English.lng", readWrite}, {"Deutsch.lng", readOnly}},
         {u"English.lng"_s}},
        {"writable by the group only",
         {{"Deutsch.lng", readOnly | QFileDevice::WriteGroup}},
         {u"Deutsch.lng"_s}},
        {"other extensions left out",
         {{"English.lng", readWrite}, {"English.bmp", readWrite}, {"Notes.lng.txt", readWrite}},
         {u"English.lng"_s}},
        // As the Windows wildcard takes "*.lng", on every system.
        {"extension in any letter case",
         {{"Upper.LNG", readWrite}, {"Mixed.LnG", readWrite}, {"lower.lng", readWrite}},
         {u"lower.lng"_s, u"Mixed.LnG"_s, u"Upper.LNG"_s}},
        {"hidden file listed", {{".Hidden.lng", readWrite}}, {u".Hidden.lng"_s}},
        // A shipped file that an upgrade kept aside beside the user's edited one.
        {"kept-aside shipped file left out",
         {{"Italiano.lng", readWrite},
          {"Italiano.new.lng", readWrite},
          {"Deutsch.NEW.LNG", readWrite}},
         {u"Italiano.lng"_s}},
        {"a name that only holds \"new\" listed",
         {{"new.lng", readWrite}, {"Renewed.lng", readWrite}},
         {u"new.lng"_s, u"Renewed.lng"_s}},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case keeps one case's files out of the next case; the folder is
        // removed when the iteration ends.
        QTemporaryDir folder;
        for (const FileMode& file : c.files) {
            const QString path = folder.filePath(QString::fromUtf8(file.name));
            TestSupport::writeFile(path, "STR0015 = x\r\n");
            // The mode is set only after writing, because a file made read-only first could not be
            // written.
            ASSERT_TRUE(QFile::setPermissions(path, file.mode)) << c.name;
        }
        // The case label is streamed so that a failure names its case.
        EXPECT_EQ(LanguageList::Create_Lang_List(folder.path()), c.expected) << c.name;
    }
}

#ifdef Q_OS_WIN
// The read-only attribute decides, and no other: a hidden or system file is as writable.
TEST_F(LanguageList_, ReadOnlyAttributeLeavesAFileOut)
{
    // Each file is written writable through writeFile, and then SetFileAttributesW replaces its
    // attributes with the listed set, so only Deutsch and Dansk carry the read-only attribute.
    const struct {
        const char* name;
        DWORD attributes;
    } files[] = {{"Deutsch.lng", FILE_ATTRIBUTE_READONLY},
                 {"English.lng", FILE_ATTRIBUTE_NORMAL},
                 {"Italiano.lng", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM},
                 {"Dansk.lng", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN}};
    for (const auto& file : files) {
        writeFile(file.name);
        // The Win32 call takes native separators, and the UTF-16 data is passed as wchar_t, which
        // is 16 bits on Windows.
        const QString path = QDir::toNativeSeparators(dir.filePath(QString::fromUtf8(file.name)));
        ASSERT_TRUE(
            ::SetFileAttributesW(reinterpret_cast<const wchar_t*>(path.utf16()), file.attributes))
            << file.name;
    }
    EXPECT_EQ(LanguageList::Create_Lang_List(dir.path()),
              (QStringList{u"English.lng"_s, u"Italiano.lng"_s}));
}
#endif

// A folder named like a language file and a symbolic link to a listed file are both expected to be
// left out, so only English.lng remains.
TEST_F(LanguageList_, FoldersAndLinksAreNotLanguageFiles)
{
    writeFile("English.lng");
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"Folder.lng"_s));
    // If the link cannot be made, the test is skipped instead of failed.
    if (!TestSupport::makeSymbolicLink(dir.filePath(u"English.lng"_s), dir.filePath(u"Link.lng"_s)))
        GTEST_SKIP() << "this system does not let the test make a symbolic link";
    EXPECT_EQ(LanguageList::Create_Lang_List(dir.path()), QStringList{u"English.lng"_s});
}

TEST_F(LanguageList_, PagesHoldSixLanguages)
{
    const struct {
        int languages;
        int pages;
    } cases[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(LanguageList::pageCount(c.languages), c.pages) << c.languages;
}

// A language's own flag, else the default flag, else none.
TEST_F(LanguageList_, FlagFallsBackToTheDefaultFlagThenToNone)
{
    const struct {
        const char* name;
        std::vector<const char*> files;
        QString expected; // file name in the folder, or empty for none
    } cases[] = {
        {"own flag", {"Deutsch.bmp", "DefaultFlag.bmp"}, u"Deutsch.bmp"_s},
        {"default flag", {"English.bmp", "DefaultFlag.bmp"}, u"DefaultFlag.bmp"_s},
        {"none", {"English.bmp"}, {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        for (const char* file : c.files)
            TestSupport::writeFile(folder.filePath(QString::fromUtf8(file)), "BM");
        // The expected value is the full path inside that case's folder, or an empty string when
        // no flag is expected.
        const QString expected = c.expected.isEmpty() ? QString() : folder.filePath(c.expected);
        // Asked for "Deutsch": Deutsch.bmp is taken when present, and English.bmp is not taken in
        // its place.
        EXPECT_EQ(LanguageList::flagPicture(folder.path(), u"Deutsch"_s), expected) << c.name;
    }
}

} // namespace
