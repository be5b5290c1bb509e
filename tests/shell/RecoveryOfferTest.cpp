// The offer of unsaved edits when the main window starts over the configuration opened last.

#include "shell/Settings.h"
#include "shell/TFFabricoreFirmWare.h"
#include "state/AppState.h"
#include "state/RecoveryFile.h"
#include "state/RecoveryWriter.h"
#include "support/ModalDialog.h"
#include "support/TestSupport.h"
#include "widgets/MessageBox.h"

#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The window that wrote a recovery file, its file, and the edit the recovery file holds.
struct Edit {
    // The object name of the window that wrote the recovery file; a restore must reopen a dialog
    // with this name.
    const char* window;
    const char* file;
    // from must occur in the saved file, as leave asserts; to replaces it in the recovery file and
    // must be in the file after OK.
    QByteArray from;
    QByteArray to;
    // The title with which the offer text must begin.
    const char* title;
    int boxes = 0; // the boxes the opening and OK show, answered Yes
};

// Each entry must match a file of the example configuration copied in SetUp.
const Edit edits[] = {
    {"FParGen", "ParGen.xml", "<MQTT_Client_ID>simdemo<", "<MQTT_Client_ID>recovered<",
     "Set Communication"},
    {"FIO_Link_Set_Access", "IOLink_SetAccess.xml", "TimeOut=\"\"", "TimeOut=\"4321\"",
     "IO-Link Set Access", 2}, // the demo's channels past its variant's ports: told, then dropped
    {"FMQTT_Set_Topic", "MQTT_Set_Topic.xml", "Topic=\"demo/level\"", "Topic=\"demo/recovered\"",
     "Set MQTT Topics"},
};

// SetUp copies the example configuration into the projects folder as "Demo" and saves the
// settings, so each started main window opens it and looks for recovery files there.
class RecoveryOffer : public testing::Test {
protected:
    void SetUp() override
    {
        // Clears texts left by earlier tests so that shownTexts counts only this test's boxes.
        MessageBox::clearShown();
        ASSERT_TRUE(dir.isValid());
        AppState state;
        state.setExeFolder(dir.path());
        state.createFolders();
        TestSupport::copyTestDevices(state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder);
        conf = state.Projects_Folder + u"/Demo"_s;
        const QString demo = QStringLiteral(KT_EXAMPLES_DIR "/SimDemo");
        QDirIterator files(demo, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString file = files.next();
            const QString copy = conf + u'/' + QDir(demo).relativeFilePath(file);
            QDir().mkpath(QFileInfo(copy).path());
            TestSupport::writeFile(copy, TestSupport::readFile(file));
        }
        state.Conf_Name = u"Demo"_s;
        Settings::Save_Setting(state); // the configuration opened last
    }

    void TearDown() override
    {
        // Every queued answer must be used; one left over means an expected box never appeared.
        EXPECT_EQ(MessageBox::pendingAnswers(), 0);
        MessageBox::clearShown();
    }

    // A recovery file left by a program that ended with the window open.
    void leave(const Edit& edit) const
    {
        // The writer is destroyed on return, letting its lock go so the next start offers the
        // file.
        const QString file = conf + u'/' + QLatin1StringView(edit.file);
        const QByteArray saved = TestSupport::readFile(file);
        ASSERT_TRUE(saved.contains(edit.from)) << edit.file;
        RecoveryWriter writer(QString::fromLatin1(edit.window));
        writer.open(file);
        // Any time will do here, since only the start of the offer text is checked.
        writer.write(QByteArray(saved).replace(edit.from, edit.to),
                     QDateTime::currentDateTimeUtc());
    }

    // Counts the names targetOf maps to a target; zero means a restore or discard took the
    // recovery file away.
    int recoveryFiles() const
    {
        int count = 0;
        for (const QString& name : QDir(conf).entryList(QDir::Files | QDir::Hidden))
            count += RecoveryFile::targetOf(name).has_value();
        return count;
    }

    // The main window started; its offer runs in the event loop once it shows.
    void start(const std::function<bool()>& done)
    {
        // A new state and main window each call make every start act as a fresh program start
        // reading the saved settings.
        AppState state;
        TFFabricoreFirmWare mainWindow(state, dir.path());
        mainWindow.show();
        EXPECT_TRUE(QTest::qWaitFor(done));
        // Runs the events still queued before the window is destroyed at return.
        QApplication::processEvents();
    }

    QTemporaryDir dir;
    QString conf;
};

TEST_F(RecoveryOffer, RestoreOpensTheWindowWithTheEditsUnsavedAndOkSavesThem)
{
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.window);
        leave(edit);
        // Choice 0 answers the offer with Restore; the Yes answers cover the boxes that opening
        // and OK show.
        MessageBox::setNextChoice(0);
        for (int i = 0; i < edit.boxes; ++i)
            MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        QString opened;
        whenModalOpens<QDialog>([&](QDialog* window) {
            QTest::mouseClick(window->findChild<QPushButton*>(u"Btn_OK"_s), Qt::LeftButton);
            // OK must close the window; reject still ends the modal loop if OK was refused, so the
            // test cannot hang.
            EXPECT_FALSE(window->isVisible())
                << "OK refused: " << MessageBox::lastText().toStdString();
            window->reject();
            // Set last, since start waits until it is not empty.
            opened = window->objectName();
        });
        start([&] { return !opened.isEmpty(); });

        EXPECT_EQ(opened, QLatin1StringView(edit.window));
        EXPECT_TRUE(MessageBox::shownTexts().value(0).startsWith(
            u"Unsaved edits of %1 from "_s.arg(QLatin1StringView(edit.title))))
            << MessageBox::shownTexts().join(u'\n').toStdString();
        const QByteArray saved = TestSupport::readFile(conf + u'/' + QLatin1StringView(edit.file));
        EXPECT_TRUE(saved.contains(edit.to)) << saved.toStdString();
        EXPECT_EQ(recoveryFiles(), 0);
        MessageBox::clearShown();
    }
}

TEST_F(RecoveryOffer, ShowDifferencesThenDiscardLeavesTheFileAsItWas)
{
    const Edit& edit = edits[0];
    leave(edit);
    const QByteArray saved = TestSupport::readFile(conf + u'/' + QLatin1StringView(edit.file));
    // Choice 1 shows the differences, after which the offer is asked again; choice 2 then
    // discards.
    MessageBox::setNextChoice(1); // show differences
    MessageBox::setNextChoice(2); // discard
    start([] { return MessageBox::pendingAnswers() == 0; });

    const QStringList shown = MessageBox::shownTexts();
    // The offer, the differences note, then the same offer again.
    ASSERT_EQ(shown.size(), 3) << shown.join(u'\n').toStdString();
    EXPECT_EQ(shown[0], shown[2]) << "asked again after the differences";
    EXPECT_EQ(shown[1], u"What the unsaved edits change is listed under the details."_s);
    EXPECT_EQ(MessageBox::lastButtons(),
              (QStringList{u"Restore"_s, u"Show differences"_s, u"Discard"_s}));
    EXPECT_EQ(TestSupport::readFile(conf + u'/' + QLatin1StringView(edit.file)), saved);
    EXPECT_EQ(recoveryFiles(), 0);
}

TEST_F(RecoveryOffer, ClosedWithoutAChoiceItIsOfferedAgainNextTime)
{
    leave(edits[0]);
    // A choice of -1 closes the box without an answer, which must leave the recovery file in
    // place.
    MessageBox::setNextChoice(-1);
    start([] { return MessageBox::pendingAnswers() == 0; });
    EXPECT_EQ(recoveryFiles(), 1);
    MessageBox::clearShown();
    MessageBox::setNextChoice(2);
    start([] { return MessageBox::pendingAnswers() == 0; });
    // The second start offers the file once more, and discarding it removes it.
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_EQ(recoveryFiles(), 0);
}

} // namespace
