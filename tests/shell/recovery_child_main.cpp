// The configurator as the recovery tests run it in a child process: the real main window over
// an application folder, driven by the first argument.
//   edit FOLDER [TEXT]   opens the IO-Link window, types TEXT (or "4321") into the time-out of
//                        channel 1, prints "edited" and stays open with the edit unsaved, until
//                        it is killed
//   restore FOLDER       answers the first offer of unsaved edits with Restore; once the IO-Link
//                        window opens with them, prints "restored: " and the time-out it shows,
//                        then presses OK
//   look FOLDER          answers no offer
// Before it ends it prints every message the user was shown, each on a line "shown: ...".
// The pause between an edit and the writing of the recovery file is cut to 100 ms.

#include "common/NumericLocale.h"
#include "iolink/ChannelGridRows.h"
#include "shell/TFFabricoreFirmWare.h"
#include "state/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowRecovery.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString& line)
{
    std::fputs((line + u'\n').toUtf8().constData(), stdout);
    std::fflush(stdout);
}

QDialog* ioLinkWindow()
{
    QWidget* modal = QApplication::activeModalWidget();
    return modal && modal->objectName() == u"FIO_Link_Set_Access" ? qobject_cast<QDialog*>(modal)
                                                                  : nullptr;
}

// Runs `act` on the IO-Link window once it is open, from inside its own event loop.
void whenOpen(const std::function<void(QDialog*)>& act)
{
    QTimer::singleShot(20, [act] {
        if (QDialog* window = ioLinkWindow())
            act(window);
        else
            whenOpen(act);
    });
}

void typeTimeOut(QDialog* window, const QString& text)
{
    auto* grid = window->findChild<TextGrid*>(QStringLiteral("ACG_IODD"));
    grid->setCurrentCell(0, ChannelGridRows::TimeOut);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
}

void finish()
{
    if (QDialog* window = ioLinkWindow()) {
        auto* grid = window->findChild<TextGrid*>(QStringLiteral("ACG_IODD"));
        say(QStringLiteral("restored: ") + grid->cell(0, ChannelGridRows::TimeOut));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Btn_OK")),
                          Qt::LeftButton);
        if (window->isVisible()) {
            say(QStringLiteral("refused"));
            window->reject();
        }
        QTimer::singleShot(0, finish);
        return;
    }
    for (const QString& text : MessageBox::shownTexts())
        say(QStringLiteral("shown: ") + text);
    QApplication::quit();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    useCNumericLocale();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() < 3)
        return 2;
    const QString mode = arguments[1];
    WindowRecovery::setDelayMs(100);

    AppState state;
    TFFabricoreFirmWare mainWindow(state, arguments[2]);
    if (mode == u"restore")
        MessageBox::setNextChoice(0);
    mainWindow.show();
    if (mode == u"edit") {
        const QString text = arguments.value(3, QStringLiteral("4321"));
        whenOpen([text](QDialog* window) {
            typeTimeOut(window, text);
            say(QStringLiteral("edited"));
        });
        QTimer::singleShot(0, [&mainWindow] {
            QTest::mouseClick(
                mainWindow.findChild<QPushButton*>(QStringLiteral("Btn_IOLink_Set_Access")),
                Qt::LeftButton);
        });
    } else {
        QTimer::singleShot(0, finish);
    }
    return application.exec();
}
