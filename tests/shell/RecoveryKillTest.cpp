// The configurator killed while the IO-Link window holds unsaved edits, and started again. It
// runs as a child process (recovery_child_main.cpp): the real main window and windows.

#include "common/FileNames.h"
#include "shell/Configurations.h"
#include "shell/Settings.h"
#include "shell/Startup.h"
#include "state/AppState.h"
#include "state/RecoveryFile.h"
#include "state/RecoveryFolder.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Generous: the child starts a whole application on a machine busy with builds.
constexpr int WaitMs = 120000;

class RecoveryKill : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        AppState state;
        startApplication(state, dir.path());
        state.Texts.Fill_Default_Texts();
        ASSERT_TRUE(Configurations::createConfiguration(state, u"Line"_s).passed);
        Settings::Save_Setting(state); // the configuration opened last
        conf = state.Conf_Folder;
        ioLinkFile = state.File_IOLink_SetAccess;
    }

    QStringList names(const QLatin1StringView kind) const
    {
        QStringList found;
        for (const QString& name : QDir(conf).entryList(QDir::Files | QDir::Hidden)) {
            const auto parts = FileNames::temporaryNameParts(name);
            if (parts && parts->kind == kind)
                found.append(name);
        }
        return found;
    }

    // The configurator with the IO-Link window open and an edit unsaved, killed once its
    // recovery file is there; meanwhile, no other instance is offered that file.
    void editAndKill(const QString& text)
    {
        QProcess child;
        child.start(QStringLiteral(KT_RECOVERY_CHILD), {u"edit"_s, dir.path(), text});
        ASSERT_TRUE(child.waitForStarted(WaitMs));
        const QDeadlineTimer deadline(WaitMs);
        while (names(RecoveryFile::Kind).isEmpty() && !deadline.hasExpired() &&
               child.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_EQ(names(RecoveryFile::Kind).size(), 1) << child.readAllStandardError().data();
        EXPECT_TRUE(RecoveryFolder::find(conf).empty()) << "the running instance's own";
        child.kill(); // this child only
        ASSERT_TRUE(child.waitForFinished(WaitMs));
    }

    QStringList run(const QString& mode) const
    {
        QProcess child;
        child.start(QStringLiteral(KT_RECOVERY_CHILD), {mode, dir.path()});
        EXPECT_TRUE(child.waitForFinished(WaitMs));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().data();
        // Windows writes the child's lines with CR LF.
        return QString::fromUtf8(child.readAllStandardOutput())
            .split(QRegularExpression(u"\r?\n"_s), Qt::SkipEmptyParts);
    }

    QTemporaryDir dir;
    QString conf;
    QString ioLinkFile;
};

TEST_F(RecoveryKill, TheNextStartRestoresTheEditsIntoTheWindow)
{
    editAndKill(u"4321"_s);
    ASSERT_FALSE(QFileInfo::exists(ioLinkFile)) << "nothing saved by the killed program";

    const QStringList lines = run(u"restore"_s);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(
        lines
            .filter(QRegularExpression(u"^shown: Unsaved edits of IO-Link Set Access from "
                                       u"\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d exist\\.$"_s))
            .size(),
        1)
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(u"restored: 4321"_s)) << lines.join(u'\n').toStdString();
    EXPECT_FALSE(lines.contains(u"refused"_s));
    // OK saved the restored edits, and the recovery file went with the window.
    EXPECT_TRUE(TestSupport::readFile(ioLinkFile).contains("4321"));
    EXPECT_EQ(names(RecoveryFile::Kind), QStringList());
    EXPECT_EQ(names(RecoveryFile::LockKind), QStringList());
}

TEST_F(RecoveryKill, EditsForAFileChangedSinceAreToldAndKeptAsideNeverApplied)
{
    editAndKill(u"4321"_s);
    TestSupport::writeFile(ioLinkFile, "<IOLink_SetAccess/>\r\n");

    const QStringList lines = run(u"restore"_s);
    const QStringList shown = lines.filter(QRegularExpression(u"^shown: "_s));
    ASSERT_EQ(shown.size(), 1) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(shown[0].contains(u"cannot be restored: IOLink_SetAccess.xml was changed since."_s))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(u"They were kept aside as "_s)) << shown[0].toStdString();
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(u"restored: "_s)) << "no window opened with them";
    EXPECT_EQ(TestSupport::readFile(ioLinkFile), "<IOLink_SetAccess/>\r\n");
    EXPECT_EQ(names(RecoveryFile::Kind), QStringList());
    EXPECT_EQ(names(RecoveryFile::AsideKind).size(), 1);

    // Kept aside, it is not offered again.
    EXPECT_EQ(run(u"look"_s), QStringList());
}

} // namespace
