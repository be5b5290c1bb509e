// The IO-Link window keeps its unsaved edits in a recovery file beside IOLink_SetAccess.xml.

#include "common/FileNames.h"
#include "iolink/ChannelGridRows.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "shell/Configurations.h"
#include "state/RecoveryFile.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowRecovery.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class IoLinkRecovery : public WindowTestFixture {
public:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        ASSERT_TRUE(Configurations::createConfiguration(state, u"Line 4"_s).passed);
        // With a zero delay the pause after an edit ends on the next event pass, and typeTimeOut's
        // processEvents calls rely on exactly that count.
        WindowRecovery::setDelayMs(0);
        window = std::make_unique<TFIO_Link_Set_Access>(state, nullptr);
        open();
    }

    void open()
    {
        // FormShow must succeed before the window is shown. Making the window active and waiting
        // for its exposure lets key clicks reach the grid and its editor.
        ASSERT_TRUE(window->FormShow());
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void TearDown() override
    {
        // The window goes first so that no recovery work of it runs after the delay is reset or
        // the base fixture has torn down.
        window.reset();
        WindowRecovery::setDelayMs(3000);
        WindowTestFixture::TearDown();
    }

    // Types into channel 1's time-out as a user does, and lets the pause after the step pass.
    void typeTimeOut(const QString& text)
    {
        // Row 0 of the channel grid is channel 1, and TimeOut is the column from ChannelGridRows.
        auto* grid = window->findChild<TextGrid*>(u"ACG_IODD"_s);
        grid->setCurrentCell(0, ChannelGridRows::TimeOut);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        // Ctrl+A followed by Delete empties the editor, so the typed text replaces the old value
        // instead of being added to it.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Delete);
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents(); // the step ends and the pause begins
        QApplication::processEvents(); // the pause, cut to nothing, ends
        // Waits for the recovery writing the pause started, so that the file list and contents the
        // test reads next are final.
        window->findChild<WindowRecovery*>()->waitForWrites();
        QApplication::processEvents(); // what the writing had to tell
    }

    QString timeOut() const
    {
        return window->findChild<TextGrid*>(u"ACG_IODD"_s)->cell(0, ChannelGridRows::TimeOut);
    }

    // Keeps only the folder's files, hidden ones included, whose names RecoveryFile::targetOf
    // accepts, and returns them as full paths: folder, '/', name.
    QStringList recoveryFiles() const
    {
        QStringList found;
        for (const QString& name : QDir(state.Conf_Folder).entryList(QDir::Files | QDir::Hidden))
            if (RecoveryFile::targetOf(name))
                found.append(state.Conf_Folder + u'/' + name);
        return found;
    }

    // Decodes only when there is exactly one recovery file. With none or several it returns an
    // empty array, so a following contains() check fails instead of reading some other file.
    QByteArray recovered() const
    {
        const QStringList files = recoveryFiles();
        return files.size() == 1 ? RecoveryFile::decode(TestSupport::readFile(files[0])).bytes
                                 : QByteArray();
    }

    void click(const char* name)
    {
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }

    std::unique_ptr<TFIO_Link_Set_Access> window;
};

// One edit is closed once with OK and once with Cancel. The saved file is removed at the start of
// each round, and the window is reopened only when the previous button has closed it.
TEST_F(IoLinkRecovery, AnEditIsKeptAsTheBytesOkSavesUntilOkOrCancel)
{
    const struct {
        const char* button;
        bool saved;
    } cases[] = {{"Btn_OK", true}, {"Btn_Cancel", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        QFile::remove(state.File_IOLink_SetAccess);
        if (!window->isVisible())
            open();
        EXPECT_EQ(recoveryFiles(), QStringList()) << "nothing kept before an edit";
        typeTimeOut(u"4321"_s);
        const QByteArray kept = recovered();
        EXPECT_TRUE(kept.contains("4321"));
        // value(0) gives an empty name when no file is found, so the name check then fails without
        // indexing past the list.
        const QString name = QFileInfo(recoveryFiles().value(0)).fileName();
        EXPECT_TRUE(FileNames::isTemporaryName(name)) << name.toStdString();

        click(c.button);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(recoveryFiles(), QStringList());
        // After OK the folder holds ParGen.xml and the saved file, so 2 files. After Cancel it
        // holds ParGen.xml alone, because the file removed at the start of the round is not
        // written again.
        EXPECT_EQ(QDir(state.Conf_Folder).entryList(QDir::Files | QDir::Hidden).size(),
                  c.saved ? 2 : 1)
            << "ParGen.xml, and what OK saved; no lock is left";
        if (c.saved) {
            // OK writes the same bytes the recovery file held for the edit.
            EXPECT_EQ(TestSupport::readFile(state.File_IOLink_SetAccess), kept);
        }
    }
}

TEST_F(IoLinkRecovery, EditsBackToTheOpeningRemoveTheFile)
{
    // The time-out shown at opening, typed back later to undo the difference.
    const QString opened = timeOut();
    typeTimeOut(u"4321"_s);
    ASSERT_EQ(recoveryFiles().size(), 1);
    // Once the grid again matches the opening, the recovery file must disappear. The next change
    // must write a new one.
    typeTimeOut(opened);
    EXPECT_EQ(recoveryFiles(), QStringList());
    typeTimeOut(u"55"_s);
    EXPECT_TRUE(recovered().contains("55"));
}

// With the configuration folder removed, every recovery write fails. Three edits must give one
// message in all, and after reopening a failing write is told once more, so two in all.
TEST_F(IoLinkRecovery, AFolderThatCannotBeWrittenIsToldOncePerOpening)
{
    ASSERT_TRUE(QDir(state.Conf_Folder).removeRecursively());
    typeTimeOut(u"4321"_s);
    typeTimeOut(u"55"_s);
    typeTimeOut(u"66"_s);
    const QStringList told = MessageBox::shownTexts();
    ASSERT_EQ(told.size(), 1) << told.join(u'\n').toStdString();
    EXPECT_TRUE(
        told[0].startsWith(u"The unsaved edits of this window cannot be kept for a recovery: "_s))
        << told[0].toStdString();

    // Told again at the next opening.
    click("Btn_Cancel");
    // The folder is recreated so that opening can succeed, then removed again so that the write
    // after the edit fails.
    QDir().mkpath(state.Conf_Folder);
    open();
    QDir(state.Conf_Folder).removeRecursively();
    typeTimeOut(u"77"_s);
    EXPECT_EQ(MessageBox::shownTexts().size(), 2);
}

} // namespace
