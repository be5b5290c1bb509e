// The parameter window keeps its unsaved edits in a recovery file; its undo is the recovery's
// cue as well.

#include "ParGenWindowFixture.h"

#include "state/RecoveryFile.h"
#include "support/TestSupport.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowRecovery.h"

#include <QDir>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class ParGenRecovery : public ParGenWindow {
protected:
    void SetUp() override
    {
        ParGenWindow::SetUp();
        WindowRecovery::setDelayMs(0);
    }
    void TearDown() override
    {
        WindowRecovery::setDelayMs(3000);
        ParGenWindow::TearDown();
    }

    // What the recovery file holds once the pause after the last step has passed; empty for
    // none.
    QByteArray recovered()
    {
        QApplication::processEvents();
        window->findChild<WindowRecovery*>()->waitForWrites();
        QByteArray bytes;
        for (const QString& name : QDir(state.Conf_Folder).entryList(QDir::Files | QDir::Hidden))
            if (RecoveryFile::targetOf(name))
                bytes +=
                    RecoveryFile::decode(TestSupport::readFile(state.Conf_Folder + u'/' + name))
                        .bytes;
        return bytes;
    }
};

TEST_F(ParGenRecovery, KeptWhileEditedAndGoneWhenUndoReturnsToTheOpening)
{
    openActive();
    auto* server = control<QLineEdit>(u"E_MQTT_Server"_s);
    server->setFocus();
    QTest::keyClicks(server, u"recovered.local"_s);
    EXPECT_TRUE(recovered().contains("recovered.local"));

    QTest::mouseClick(control(u"Btn_Undo"_s), Qt::LeftButton);
    EXPECT_EQ(recovered(), QByteArray());
    QTest::mouseClick(control(u"Btn_Redo"_s), Qt::LeftButton);
    EXPECT_TRUE(recovered().contains("recovered.local"));

    click(u"Btn_OK"_s);
    EXPECT_EQ(recovered(), QByteArray());
    EXPECT_TRUE(TestSupport::readFile(state.File_ParGen).contains("recovered.local"));
}

} // namespace
