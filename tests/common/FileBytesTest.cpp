#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;

namespace {

QString readError(const QString& path)
{
    try {
        FileBytes::read(path);
    } catch (const KtError& error) {
        return error.text();
    }
    return {};
}

// Reading a named pipe waits for a writer that never comes, and a folder is no file: both are
// refused by name before they are opened.
TEST(FileBytes, OnlyARegularFileIsRead)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"ParGen.xml"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_TRUE(
        readError(folder).contains(u"ParGen.xml\" could not be read: it is not a regular file"_s))
        << readError(folder).toStdString();
#ifndef Q_OS_WIN
    const QString pipe = dir.filePath(u"MQTT_Set_Topic.xml"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_TRUE(readError(pipe).contains(
        u"MQTT_Set_Topic.xml\" could not be read: it is not a regular file"_s));
#endif
    const QString file = dir.filePath(u"plain.xml"_s);
    TestSupport::writeFile(file, "<a/>");
    EXPECT_EQ(FileBytes::read(file), "<a/>");
    EXPECT_EQ(FileBytes::readAtMost(file, 4), QByteArray("<a/>"));
    EXPECT_EQ(FileBytes::readAtMost(file, 3), std::nullopt);
}

struct NameCase {
    QString name;
    bool ours;
};

// The tool's temporary names and only they are taken for its own; names users give their
// copies, and the form QSaveFile gives its temporary files, are not.
TEST(FileNames, TemporaryNamesAreOnlyThoseTheToolMakes)
{
    const QString made = FileNames::temporaryName(u"X.xml"_s, "save"_L1);
    const NameCase cases[] = {{made, true},
                              {FileNames::temporaryName(u"bin"_s, "new"_L1), true},
                              {u"X.xml.bak001"_s, false},
                              {u"X.xml.v2copy"_s, false},
                              {u"X.xml.Q1w2E3"_s, false},
                              {u"X.xml"_s, false},
                              {u".X.xml.~kt-save-Ab12Cd3"_s, false},
                              {u".X.xml.~kt-Save-Ab12Cd34"_s, false},
                              {u".X.xml.~kt-save-Ab12Cd3_"_s, false}};
    for (const NameCase& c : cases)
        EXPECT_EQ(FileNames::isTemporaryName(c.name), c.ours) << c.name.toStdString();
    const std::optional<FileNames::TemporaryName> parts = FileNames::temporaryNameParts(made);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->target, u"X.xml"_s);
    EXPECT_EQ(parts->kind, u"save"_s);
    EXPECT_FALSE(FileNames::windowsProblem(made)) << made.toStdString();
    EXPECT_NE(made, FileNames::temporaryName(u"X.xml"_s, "save"_L1));
}

// A save writes its temporary file under the tool's own name form, so that an interruption
// leaves nothing a listing could take for a user's file, and a finished save leaves nothing.
TEST(FileNames, ASaveWritesUnderATemporaryNameOfTheTool)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"Fabricor.xml"_s);
    SafeFile file(target);
    file.write("new");
    const QStringList during = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    ASSERT_EQ(during.size(), 1);
    const std::optional<FileNames::TemporaryName> parts =
        FileNames::temporaryNameParts(during.first());
    ASSERT_TRUE(parts) << during.first().toStdString();
    EXPECT_EQ(parts->target, u"Fabricor.xml"_s);
    file.commit();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{u"Fabricor.xml"_s});
    EXPECT_EQ(TestSupport::readFile(target), "new");
}

} // namespace
