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

void make(const QString& root, const Tree& tree)
{
    for (auto entry = tree.cbegin(); entry != tree.cend(); ++entry) {
        const QString path = root + u'/' + entry.key();
        if (entry.key().endsWith(u'/'))
            ASSERT_TRUE(QDir().mkpath(path));
        else if (entry.value().startsWith('@'))
            ASSERT_TRUE(QFile::link(QString::fromUtf8(entry.value().mid(1)), path));
        else
            TestSupport::writeFile(path, entry.value());
    }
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
const Tree othersBeside{
    {QStringLiteral("ParGen.xml"), "p"},       {QStringLiteral(".bin.new-Ab12C/"), {}},
    {QStringLiteral(".bin.new-Ab12Cd7"), "x"}, {QStringLiteral(".bin.old-Ab_2Cd/"), {}},
    {QStringLiteral(".bin2.new-Ab12Cd/"), {}}, {QStringLiteral(".bank.new-Ab12Cd/"), {}}};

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
    {"RemovesTheLeftoversOfInterruptedSaves",
     othersBeside + oldSet +
         Tree{{QStringLiteral(".bin.new-Ab12Cd/"), {}},
              {QStringLiteral(".bin.new-Ab12Cd/bank1.bin"), "half"},
              {QStringLiteral(".bin.new-Ab12Cd/sub/"), {}},
              {QStringLiteral(".bin.new-Ab12Cd/sub/link"), "@../../ParGen.xml"},
              {QStringLiteral(".bin.old-Zz99Yy/"), {}},
              {QStringLiteral(".bin.old-Zz99Yy/bank1.bin"), "older"}},
     newSet, othersBeside + savedSet},
    {"PutsAWholeSetMovedAsideBackBeforeReplacingIt",
     Tree{{QStringLiteral(".bin.old-Zz99Yy/"), {}},
          {QStringLiteral(".bin.old-Zz99Yy/bank1.bin"), "old 1"},
          {QStringLiteral(".bin.old-Zz99Yy/notes.txt"), "mine"},
          {QStringLiteral(".bin.new-Ab12Cd/"), {}},
          {QStringLiteral(".bin.new-Ab12Cd/bank1.bin"), "new 1"}},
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
    make(dir.path(), c.before);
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
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
    else
        EXPECT_EQ(error, QString());
    EXPECT_EQ(treeOf(dir.path()), c.after);
}

INSTANTIATE_TEST_SUITE_P(FolderSwap, FolderSwapCases, testing::ValuesIn(cases),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
