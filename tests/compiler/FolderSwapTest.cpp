#include "common/FolderSwap.h"
#include "common/KtError.h"
#include "common/SafeFile.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

#ifdef Q_OS_WIN
#include <chrono>
#include <thread>
#include <utility>

#include <qt_windows.h>
#endif

// Failures show a tree as its paths with their contents.
static void PrintTo(const QMap<QString, QByteArray>& tree, std::ostream* out)
{
    for (auto entry = tree.cbegin(); entry != tree.cend(); ++entry)
        *out << "\n  " << entry.key().toStdString() << " = " << entry.value().toStdString();
}

namespace {

// A folder tree by relative path: a path ending in "/" is a folder, a text starting with "@" a
// link to that target, anything else a file with these bytes.
using Tree = QMap<QString, QByteArray>;

// False when a link of the tree could not be made.
bool make(const QString& root, const Tree& tree)
{
    for (auto entry = tree.cbegin(); entry != tree.cend(); ++entry) {
        const QString path = root + u'/' + entry.key();
        if (entry.key().endsWith(u'/')) {
            EXPECT_TRUE(QDir().mkpath(path)) << path.toStdString();
        } else if (entry.value().startsWith('@')) {
            if (!TestSupport::makeSymbolicLink(QString::fromUtf8(entry.value().mid(1)), path))
                return false;
        } else {
            TestSupport::writeFile(path, entry.value());
        }
    }
    return true;
}

Tree treeOf(const QString& root)
{
    Tree tree;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo entry(it.next());
        const QString path = QDir(root).relativeFilePath(entry.filePath());
        if (entry.isSymLink())
            tree.insert(path, '@' + entry.dir().relativeFilePath(entry.symLinkTarget()).toUtf8());
        else if (entry.isDir())
            tree.insert(path + u'/', QByteArray());
        else
            tree.insert(path, TestSupport::readFile(entry.filePath()));
    }
    return tree;
}

struct Case {
    const char* name;
    Tree before;  // the configuration folder before the save
    Tree written; // the files written into the new folder
    Tree after;   // the configuration folder after the save
    const char* error = nullptr;
};

const Tree oldSet{{QStringLiteral("bin/"), {}},
                  {QStringLiteral("bin/bank1.bin"), "old 1"},
                  {QStringLiteral("bin/bank2.bin"), "old 2"}};
const Tree newSet{{QStringLiteral("bank1.bin"), "new 1"}, {QStringLiteral("bank2.bin"), "new 2"}};
const Tree savedSet{{QStringLiteral("bin/"), {}},
                    {QStringLiteral("bin/bank1.bin"), "new 1"},
                    {QStringLiteral("bin/bank2.bin"), "new 2"}};

Tree operator+(Tree tree, const Tree& more)
{
    tree.insert(more);
    return tree;
}

// Names this class never uses, beside the folder: they stay whatever happens.
const Tree othersBeside{{QStringLiteral("ParGen.xml"), "p"},
                        {QStringLiteral(".bin.~kt-new-Ab12C/"), {}},
                        {QStringLiteral(".bin.~kt-new-Ab12Cd347"), "x"},
                        {QStringLiteral(".bin.~kt-old-Ab_2Cd34/"), {}},
                        {QStringLiteral(".bin2.~kt-new-Ab12Cd34/"), {}},
                        {QStringLiteral(".bank.~kt-new-Ab12Cd34/"), {}},
                        // The names of an earlier form are a user's like any other.
                        {QStringLiteral(".bin.new-Ab12Cd/"), {}}};

const Tree folderInTheWay{{QStringLiteral("bin/"), {}},
                          {QStringLiteral("bin/bank1.bin"), "old 1"},
                          {QStringLiteral("bin/bank2.bin/"), {}}};

const Case cases[] = {
    {"FirstSaveMakesTheFolder", othersBeside, newSet, othersBeside + savedSet},
    {"ReplacesTheSetAndKeepsWhatElseIsInTheFolder",
     oldSet + Tree{{QStringLiteral("bin/notes.txt"), "mine"},
                   {QStringLiteral("bin/keep/"), {}},
                   {QStringLiteral("bin/keep/deep.txt"), "deep"},
                   {QStringLiteral("bin/link"), "@notes.txt"}},
     newSet,
     savedSet + Tree{{QStringLiteral("bin/notes.txt"), "mine"},
                     {QStringLiteral("bin/keep/"), {}},
                     {QStringLiteral("bin/keep/deep.txt"), "deep"},
                     {QStringLiteral("bin/link"), "@notes.txt"}}},
    // The same without a link, for systems where the test cannot make one.
    {"CarriesOverFilesAndFoldersItDoesNotReplace",
     oldSet + Tree{{QStringLiteral("bin/notes.txt"), "mine"},
                   {QStringLiteral("bin/keep/"), {}},
                   {QStringLiteral("bin/keep/deep.txt"), "deep"}},
     newSet,
     savedSet + Tree{{QStringLiteral("bin/notes.txt"), "mine"},
                     {QStringLiteral("bin/keep/"), {}},
                     {QStringLiteral("bin/keep/deep.txt"), "deep"}}},
    {"RemovesTheLeftoversOfInterruptedSaves",
     othersBeside + oldSet +
         Tree{{QStringLiteral(".bin.~kt-new-Ab12Cd34/"), {}},
              {QStringLiteral(".bin.~kt-new-Ab12Cd34/bank1.bin"), "half"},
              {QStringLiteral(".bin.~kt-new-Ab12Cd34/sub/"), {}},
              {QStringLiteral(".bin.~kt-new-Ab12Cd34/sub/link"), "@../../ParGen.xml"},
              {QStringLiteral(".bin.~kt-old-Zz99Yy88/"), {}},
              {QStringLiteral(".bin.~kt-old-Zz99Yy88/bank1.bin"), "older"}},
     newSet, othersBeside + savedSet},
    {"PutsAWholeSetMovedAsideBackBeforeReplacingIt",
     Tree{{QStringLiteral(".bin.~kt-old-Zz99Yy88/"), {}},
          {QStringLiteral(".bin.~kt-old-Zz99Yy88/bank1.bin"), "old 1"},
          {QStringLiteral(".bin.~kt-old-Zz99Yy88/notes.txt"), "mine"},
          {QStringLiteral(".bin.~kt-new-Ab12Cd34/"), {}},
          {QStringLiteral(".bin.~kt-new-Ab12Cd34/bank1.bin"), "new 1"}},
     newSet, savedSet + Tree{{QStringLiteral("bin/notes.txt"), "mine"}}},
    {"AFolderWhereANewFileGoesIsReported", folderInTheWay, newSet, folderInTheWay,
     "bin/bank2.bin\" could not be saved: a folder of that name is in the way"},
    {"AFileWhereTheFolderGoesIsReported", Tree{{QStringLiteral("bin"), "a file"}}, newSet,
     Tree{{QStringLiteral("bin"), "a file"}}, "bin\" could not be replaced: it is not a folder"},
    // Nothing is written through a link, to a folder elsewhere or to none.
    {"AFolderLinkedElsewhereIsReportedAndItsTargetKept",
     Tree{{QStringLiteral("outside/"), {}},
          {QStringLiteral("outside/precious.txt"), "keep"},
          {QStringLiteral("bin"), "@outside"}},
     newSet,
     Tree{{QStringLiteral("outside/"), {}},
          {QStringLiteral("outside/precious.txt"), "keep"},
          {QStringLiteral("bin"), "@outside"}},
     "bin\" could not be replaced: it is a symbolic link"},
    {"ADanglingLinkIsReported", Tree{{QStringLiteral("bin"), "@gone"}}, newSet,
     Tree{{QStringLiteral("bin"), "@gone"}}, "bin\" could not be replaced: it is a symbolic link"},
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class FolderSwapCases : public testing::TestWithParam<Case> {};

TEST_P(FolderSwapCases, TheFolderHoldsTheOldSetOrTheNew)
{
    const Case& c = GetParam();
    QTemporaryDir dir;
    if (!make(dir.path(), c.before))
        GTEST_SKIP() << "this system does not let the test make a symbolic link";
    QString error;
    try {
        FolderSwap swap(dir.filePath(QStringLiteral("bin")));
        for (auto file = c.written.cbegin(); file != c.written.cend(); ++file)
            SafeFile::writeAll(swap.newFolder() + u'/' + file.key(), file.value());
        swap.commit();
    } catch (const KtError& failure) {
        error = failure.text();
    }
    if (c.error)
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(QString::fromUtf8(c.error))))
            << error.toStdString();
    else
        EXPECT_EQ(error, QString());
    EXPECT_EQ(treeOf(dir.path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(FolderSwap, FolderSwapCases, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

#ifdef Q_OS_WIN
// Windows renames no folder that another program holds open without letting it go (a command
// prompt whose current folder it is), nor one with a file open inside (an editor, a virus
// scanner). The swap tries again for about a second before it says so.
struct Hold {
    const char* name;
    const char* path; // in the configuration folder
    DWORD sharing;    // what the holder lets others do meanwhile
    DWORD flags;
    bool inside; // a file in the folder, which Wine lets the folder be renamed over
};

void PrintTo(const Hold& hold, std::ostream* out)
{
    *out << hold.name;
}

const Hold holds[] = {
    {"TheFolderItself", "bin", FILE_SHARE_READ | FILE_SHARE_WRITE, FILE_FLAG_BACKUP_SEMANTICS,
     false},
    {"AFileInIt", "bin/bank1.bin", 0, FILE_ATTRIBUTE_NORMAL, true},
};

bool underWine()
{
    return ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

class FolderSwapHeld : public testing::TestWithParam<Hold> {
protected:
    void SetUp() override
    {
        if (GetParam().inside && underWine())
            GTEST_SKIP() << "Wine renames a folder with a file open inside; Windows does not";
        ASSERT_TRUE(make(m_dir.path(), oldSet));
        const QString path =
            QDir::toNativeSeparators(m_dir.filePath(QString::fromUtf8(GetParam().path)));
        m_held = ::CreateFileW(path.toStdWString().c_str(), GENERIC_READ, GetParam().sharing,
                               nullptr, OPEN_EXISTING, GetParam().flags, nullptr);
        ASSERT_NE(m_held, INVALID_HANDLE_VALUE) << path.toStdString();
    }
    void TearDown() override { release(); }

    void release()
    {
        if (m_held != INVALID_HANDLE_VALUE)
            ::CloseHandle(std::exchange(m_held, INVALID_HANDLE_VALUE));
    }

    // The new set saved over the old one; the error text, empty on success.
    QString save() const
    {
        try {
            FolderSwap swap(m_dir.filePath(QStringLiteral("bin")));
            for (auto file = newSet.cbegin(); file != newSet.cend(); ++file)
                SafeFile::writeAll(swap.newFolder() + u'/' + file.key(), file.value());
            swap.commit();
        } catch (const KtError& failure) {
            return failure.text();
        }
        return {};
    }

    QTemporaryDir m_dir;
    HANDLE m_held = INVALID_HANDLE_VALUE;
};

TEST_P(FolderSwapHeld, AHoldKeptIsReportedWithTheSystemsReasonAndTheOldSetStays)
{
    const QString error = save();
    const QString folder = QDir::toNativeSeparators(m_dir.filePath(QStringLiteral("bin")));
    const QStringList reasons{qt_error_string(ERROR_SHARING_VIOLATION),
                              qt_error_string(ERROR_ACCESS_DENIED)};
    EXPECT_TRUE(reasons.contains(error.section(QStringLiteral("could not be replaced: "), 1)))
        << error.toStdString();
    EXPECT_TRUE(error.startsWith(QStringLiteral("The folder \"") + folder +
                                 QStringLiteral("\" could not be replaced: ")))
        << error.toStdString();
    release();
    EXPECT_EQ(treeOf(m_dir.path()), oldSet);
}

TEST_P(FolderSwapHeld, AHoldLetGoWhileTheSwapTriesAgainCostsNothing)
{
    // Let go a moment after the swap first tried, well within the second it keeps trying.
    std::thread holder([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        release();
    });
    const QString error = save();
    holder.join();
    EXPECT_EQ(error.toStdString(), "");
    EXPECT_EQ(treeOf(m_dir.path()), savedSet);
}

INSTANTIATE_TEST_SUITE_P(FolderSwap, FolderSwapHeld, testing::ValuesIn(holds),
                         [](const testing::TestParamInfo<Hold>& info) {
                             return std::string(info.param.name);
                         });
#endif

} // namespace
