// Every window used from the keyboard alone: Tab walks from the first control to OK and out of
// every grid, Ctrl+Tab turns the pages, Ctrl+Return presses OK, and Escape never drops edits
// without a word.
#include "broker/TFBrokerTest.h"
#include "broker/TFBrokerWatch.h"
#include "iodd/TFIOLink_IODD_Catalog.h"
#include "iolink/ChannelGridRows.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicTemplate.h"
#include "mqtt/TopicColumns.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParGenFile.h"
#include "parameters/TFParGen.h"
#include "shell/ConfiguredWindowsFixture.h"
#include "shell/TFNew_Project.h"
#include "shell/TFOpenConf.h"
#include "shell/TFSoftOptions.h"
#include "state/AppState.h"
#include "support/TestSupport.h"
#include "update/TFBoot.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each window under test is made by an Opener, a factory returning it as a QDialog, so one table
// can hold windows of different types with different opening steps.
class Keyboard : public ConfiguredWindowsFixture {
protected:
    using Opener = std::function<std::unique_ptr<QDialog>()>;

    // Only constructs the window, for windows that need nothing loaded.
    template <typename Window> Opener opener()
    {
        return
            [this] { return std::unique_ptr<QDialog>(std::make_unique<Window>(state, nullptr)); };
    }
    // The editors load their file before they are shown, as the main window opens them.
    template <typename Window> Opener loadingOpener()
    {
        // A failed FormShow is recorded as a failure, but the window is still returned and tested.
        return [this] {
            auto window = std::make_unique<Window>(state, nullptr);
            EXPECT_TRUE(window->FormShow());
            return std::unique_ptr<QDialog>(std::move(window));
        };
    }
    Opener updateWindow()
    {
        // The echo client is swapped for one that fails the test if it is ever asked, before the
        // window is handed out.
        return [this] {
            auto window = std::make_unique<TFBoot>(state, nullptr);
            window->setEchoClient(std::make_unique<UnaskedEchoClient>());
            return std::unique_ptr<QDialog>(std::move(window));
        };
    }

    // The commissioning windows as their buttons open them, for a loopback broker that nothing
    // connects to (Start is not pressed) and a configuration with one publish row.
    Opener brokerTestWindow()
    {
        // The parameters with the loopback broker are passed straight to FormShow and are not
        // written to the file.
        return [this] {
            auto window = std::make_unique<TFBrokerTest>(state, nullptr);
            window->FormShow(loopbackBroker(), u"Set Communication"_s);
            return std::unique_ptr<QDialog>(std::move(window));
        };
    }
    Opener liveCheckWindow()
    {
        return [this] {
            // Both files are written before the window is made and loaded: the parameter file with
            // the loopback broker and the topic file with one publish row.
            ParGenFile::write(loopbackBroker(), state.File_ParGen);
            TestSupport::writeFile(state.File_MQTT_Set_Topic, OneTopic);
            auto window = std::make_unique<TFBrokerWatch>(state, nullptr);
            EXPECT_TRUE(window->FormShow());
            return std::unique_ptr<QDialog>(std::move(window));
        };
    }
    // Starts from the parameter file written by the fixture and changes only the server URL.
    ParameterSet loopbackBroker() const
    {
        ParameterSet parameters = ParGenFile::read(state.File_ParGen);
        parameters.setValue(ParameterKey::MQTT_Server_URL, u"127.0.0.1"_s);
        return parameters;
    }
    // One publish row and an empty subscribe section.
    static constexpr char OneTopic[] =
        R"(<MQTT_Set_Topic><MQTT_Publish><row Topic="line4/level" Retained="N" QoS="0" )"
        R"(DataType="Int" Dimension="2" Position="0" IPAddress="" InputTemplate="" Template="" )"
        R"(OnChange="N" OnTimer="Y" Time="1000" Mnemonic="level"/></MQTT_Publish>)"
        R"(<MQTT_Subscribe/></MQTT_Set_Topic>)";

    // A result of -1 is neither Accepted nor Rejected, so any result read later comes from this
    // showing. Key events reach only the focus widget of the active window, hence the activation
    // and wait. The ASSERT leaves only this helper, not the test.
    static void show(QDialog* window)
    {
        window->setResult(-1);
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // Keys go to whichever widget has the focus, and pending events are processed so that closing
    // or page changes have happened before the next check.
    static void press(QKeySequence keys)
    {
        QTest::keySequence(focused(), keys);
        QApplication::processEvents();
    }
    // Returns null when the name is missing, so a later contains() check fails rather than
    // crashing.
    static QPushButton* button(QDialog* window, const char* name)
    {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

// Tab from the control that has the focus at the opening goes round the whole window and back:
// on the way it reaches OK and Cancel, the page tabs where the window has pages, and leaves
// every grid at the next press. The focus never leaves the window.
TEST_F(Keyboard, TabGoesRoundEveryWindowThroughOkAndOutOfEveryGrid)
{
    // ok names the button that plays the OK role, Update or Start in some windows. pages tells
    // whether page tabs must appear among the Tab stops.
    const struct {
        const char* name;
        Opener open;
        const char* ok;
        bool pages;
    } windows[] = {
        {"new configuration", opener<TFNew_Project>(), "Btn_OK", false},
        {"open configuration", opener<TFOpenConf>(), "Btn_OK", false},
        {"options", opener<TFSoftOptions>(), "Btn_OK", true},
        {"parameters", loadingOpener<TFParGen>(), "Btn_OK", false},
        {"IO-Link", loadingOpener<TFIO_Link_Set_Access>(), "Btn_OK", true},
        {"IODD catalog", opener<TFIOLink_IODD_Catalog>(), "Btn_OK", false},
        {"update", updateWindow(), "Btn_Update", false},
        {"topics", loadingOpener<TFMQTT_Set_Topic>(), "Btn_OK", true},
        {"template", opener<TFTopicTemplate>(), "Btn_OK", false},
        {"broker test", brokerTestWindow(), "Btn_Start", false},
        {"live check", liveCheckWindow(), "Btn_Start", false},
    };
    for (const auto& w : windows) {
        std::unique_ptr<QDialog> window = w.open();
        show(window.get());
        // Some windows open with no focused control, and one Tab gives the first one.
        if (!focused())
            QTest::keyClick(window.get(), Qt::Key_Tab);
        QWidget* const start = focused();
        ASSERT_NE(start, nullptr) << w.name;

        // Records the focus after each Tab until it returns to the start. The cap of 400 presses
        // ends a focus trapped in a cycle without the start, and the expectation below then fails.
        QWidgetList stops{start};
        do {
            press(QKeySequence(Qt::Key_Tab));
            stops.append(focused());
        } while (stops.constLast() != start && stops.size() < 400);
        EXPECT_EQ(stops.constLast(), start) << w.name << ": Tab never came round";
        EXPECT_TRUE(stops.contains(button(window.get(), w.ok))) << w.name;
        EXPECT_TRUE(stops.contains(button(window.get(), "Btn_Cancel"))) << w.name;
        bool tabBar = false;
        // A grid followed by itself in the list means Tab was kept inside the grid.
        for (int i = 0; i < stops.size(); ++i) {
            ASSERT_NE(stops[i], nullptr) << w.name;
            EXPECT_EQ(stops[i]->window(), window.get()) << w.name;
            tabBar |= qobject_cast<QTabBar*>(stops[i]) != nullptr;
            if (qobject_cast<TextGrid*>(stops[i]) && i + 1 < stops.size()) {
                EXPECT_NE(stops[i + 1], stops[i])
                    << w.name << ": Tab stays in " << stops[i]->objectName().toStdString();
            }
        }
        // Windows without pages must never put a tab bar in the Tab order, and windows with pages
        // must.
        EXPECT_EQ(tabBar, w.pages) << w.name << ": the page tabs take the focus";
        window->hide();
    }
}

// Ctrl+Tab and Ctrl+PageDown show the next page, Ctrl+Shift+Tab and Ctrl+PageUp the previous one,
// from a grid deep in the page too, round at the ends.
TEST_F(Keyboard, CtrlTabTurnsThePagesFromAnywhereInTheWindow)
{
    // pages is the object name of the page control, and start is the control focused before the
    // keys are pressed.
    const struct {
        const char* name;
        Opener open;
        const char* pages;
        const char* start; // the control that has the focus
    } windows[] = {
        {"IO-Link", loadingOpener<TFIO_Link_Set_Access>(), "PageControl1", "ACG_IODD"},
        {"topics", loadingOpener<TFMQTT_Set_Topic>(), "PageControl1", "ACG_Pub"},
        {"options", opener<TFSoftOptions>(), "PC_Options", "Btn_OK"},
    };
    for (const auto& w : windows) {
        std::unique_ptr<QDialog> window = w.open();
        show(window.get());
        auto* pages = window->findChild<QTabWidget*>(QString::fromLatin1(w.pages));
        ASSERT_NE(pages, nullptr) << w.name;
        // Counts the visible pages, since hidden ones change where PageDown lands.
        int shown = 0;
        for (int page = 0; page < pages->count(); ++page)
            shown += pages->isTabVisible(page) ? 1 : 0;
        window->findChild<QWidget*>(QString::fromLatin1(w.start))->setFocus();

        // Trace from page 0: Ctrl+Tab goes to 1. Ctrl+PageDown goes to 2 when more than two pages
        // are shown, otherwise round to 0. Ctrl+PageUp goes back to 1 and Ctrl+Shift+Tab to 0.
        // Shift+Tab arrives as Key_Backtab with Shift held.
        ASSERT_EQ(pages->currentIndex(), 0) << w.name;
        press(QKeySequence(Qt::CTRL | Qt::Key_Tab));
        EXPECT_EQ(pages->currentIndex(), 1) << w.name;
        press(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
        EXPECT_EQ(pages->currentIndex(), shown > 2 ? 2 : 0) << w.name;
        press(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
        EXPECT_EQ(pages->currentIndex(), 1) << w.name;
        press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
        EXPECT_EQ(pages->currentIndex(), 0) << w.name;
        press(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab));
        // The second backward step wraps to the last visible page. Example: four pages with the
        // last hidden expect index 4 - 1 - 1 = 2. The count stops at page 1, so page 0 is never
        // counted.
        EXPECT_EQ(
            pages->currentIndex(), pages->count() - 1 -
                                       [&] {
                                           int hiddenAtTheEnd = 0;
                                           for (int page = pages->count() - 1;
                                                page > 0 && !pages->isTabVisible(page); --page)
                                               ++hiddenAtTheEnd;
                                           return hiddenAtTheEnd;
                                       }())
            << w.name << ": round to the last shown page";
        window->hide();
    }
}

// Ctrl+Return presses OK from a field or a grid, in every window; Ctrl+S too where OK saves a
// file. Plain Return keeps its meaning (tested with the windows' Enter).
TEST_F(Keyboard, CtrlReturnPressesOkInEveryWindow)
{
    // Each case gives a focused control, keys and the expected result. The new-configuration case
    // expects a refusal because its name is empty. The options case uses the keypad Enter.
    const struct {
        const char* name;
        Opener open;
        const char* field;
        QKeySequence keys;
        int result;
    } cases[] = {
        {"new configuration", opener<TFNew_Project>(), "E_New_Proj",
         QKeySequence(Qt::CTRL | Qt::Key_Return), QDialog::Rejected}, // no name: refused
        {"open configuration", opener<TFOpenConf>(), "ListBox1",
         QKeySequence(Qt::CTRL | Qt::Key_Return), QDialog::Accepted},
        {"options", opener<TFSoftOptions>(), "PC_Options", QKeySequence(Qt::CTRL | Qt::Key_Enter),
         QDialog::Accepted},
        {"parameters", loadingOpener<TFParGen>(), "E_MQTT_Server",
         QKeySequence(Qt::CTRL | Qt::Key_Return), QDialog::Accepted},
        {"parameters, Ctrl+S", loadingOpener<TFParGen>(), "E_MQTT_Server", QKeySequence::Save,
         QDialog::Accepted},
        {"IO-Link", loadingOpener<TFIO_Link_Set_Access>(), "ACG_IODD",
         QKeySequence(Qt::CTRL | Qt::Key_Return), QDialog::Accepted},
        {"IO-Link, Ctrl+S", loadingOpener<TFIO_Link_Set_Access>(), "ACG_IODD", QKeySequence::Save,
         QDialog::Accepted},
        {"topics", loadingOpener<TFMQTT_Set_Topic>(), "ACG_Pub",
         QKeySequence(Qt::CTRL | Qt::Key_Return), QDialog::Accepted},
        {"topics, Ctrl+S", loadingOpener<TFMQTT_Set_Topic>(), "ACG_Sub", QKeySequence::Save,
         QDialog::Accepted},
        {"template", opener<TFTopicTemplate>(), "RE_TopicTemplate",
         QKeySequence(Qt::CTRL | Qt::Key_Return), QDialog::Accepted},
    };
    for (const auto& c : cases) {
        MessageBox::clearShown();
        std::unique_ptr<QDialog> window = c.open();
        show(window.get());
        // Exactly one clicked signal shows that the keys pressed OK itself, once, rather than
        // closing the window another way.
        QSignalSpy ok(button(window.get(), "Btn_OK"), &QPushButton::clicked);
        QWidget* field = window->findChild<QWidget*>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr) << c.name;
        field->setFocus();
        press(c.keys);
        EXPECT_EQ(ok.count(), 1) << c.name;
        if (c.result == QDialog::Accepted) {
            EXPECT_FALSE(window->isVisible()) << c.name;
            EXPECT_EQ(window->result(), QDialog::Accepted) << c.name;
        } else {
            EXPECT_TRUE(window->isVisible()) << c.name << ": OK refused, the window stays";
        }
        window->hide();
    }
    // Where OK saves nothing, Ctrl+S does nothing.
    auto templates = std::make_unique<TFTopicTemplate>(state, nullptr);
    // Ctrl+S must leave the template window open.
    show(templates.get());
    press(QKeySequence::Save);
    EXPECT_TRUE(templates->isVisible());
}

// Ctrl+Return takes the text typed into a cell's open editor along, as a click on OK does.
TEST_F(Keyboard, CtrlReturnKeepsTheCellBeingTyped)
{
    TFMQTT_Set_Topic window(state, nullptr);
    ASSERT_TRUE(window.FormShow());
    show(&window);
    auto* grid = window.findChild<TextGrid*>(u"ACG_Pub"_s);
    namespace Col = TopicColumns;
    // With the other cells of row 0 set directly, the topic is the one value that exists only in
    // the open editor when Ctrl+Return is pressed.
    grid->setCell(0, Col::QoS, u"1"_s);
    grid->setCell(0, Col::DataType, u"Int"_s);
    grid->setCell(0, Col::Dimension, u"2"_s);
    grid->setCell(0, Col::Position, u"0"_s);
    grid->setCell(0, Col::PublishOnChange, u"Y"_s);
    grid->setCurrentCell(0, Col::Topic);
    grid->setFocus();
    // F2 opens the cell editor, which takes the focus, so the typing goes to focused() and not to
    // the grid.
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(focused(), u"line/4/level"_s);
    press(QKeySequence(Qt::CTRL | Qt::Key_Return));
    EXPECT_EQ(window.result(), QDialog::Accepted);
    // Reading the saved file proves the editor's text was committed before OK saved.
    const TopicFile::Content saved = TopicFile::read(state.File_MQTT_Set_Topic);
    EXPECT_EQ(saved.publish.cell(0, Col::Topic), u"line/4/level"_s);
}

// Escape closes a window at once when it holds no edits, and asks first when it does: No keeps
// it open with the edits, Yes drops them. Cancel drops them without a question.
TEST_F(Keyboard, EscapeAsksBeforeDroppingEdits)
{
    using Edit = std::function<void(QDialog*)>;
    // Typing into row 3 of the subscribe grid starts an edit, and Return commits it.
    const Edit typeTopicRow = [](QDialog* window) {
        auto* grid = window->findChild<TextGrid*>(u"ACG_Sub"_s);
        grid->setCurrentCell(3, TopicColumns::Topic);
        grid->setFocus();
        QTest::keyClicks(grid, u"typed"_s);
        QTest::keyClick(focused(), Qt::Key_Return);
        QApplication::processEvents();
    };
    const Edit typeTemplate = [](QDialog* window) {
        QTest::keyClicks(window->findChild<QPlainTextEdit*>(u"RE_TopicTemplate"_s), u"/x"_s);
    };
    const Edit typeParameter = [](QDialog* window) {
        auto* field = window->findChild<QLineEdit*>(u"E_MQTT_Server"_s);
        field->setFocus();
        QTest::keyClicks(field, u"broker"_s);
    };
    // F2 opens a combo box as the cell editor. DIn is chosen and Return commits it. The ASSERT
    // leaves only this lambda.
    const Edit changePin4Mode = [](QDialog* window) {
        auto* grid = window->findChild<TextGrid*>(u"ACG_IODD"_s);
        grid->setCurrentCell(1, ChannelGridRows::Pin4Mode);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        auto* box = qobject_cast<QComboBox*>(focused());
        ASSERT_NE(box, nullptr);
        box->setCurrentIndex(box->findText(u"DIn"_s));
        QTest::keyClick(box, Qt::Key_Return);
        QApplication::processEvents();
    };
    const struct {
        const char* name;
        Opener open;
        Edit edit;
    } cases[] = {
        {"topics", loadingOpener<TFMQTT_Set_Topic>(), typeTopicRow},
        {"template", opener<TFTopicTemplate>(), typeTemplate},
        {"parameters", loadingOpener<TFParGen>(), typeParameter},
        {"IO-Link", loadingOpener<TFIO_Link_Set_Access>(), changePin4Mode},
    };
    const QString question = state.text(3550);
    // Each window runs three rounds: unedited, Escape closes at once without a message. Edited, No
    // keeps the window, then Yes closes it rejected. Edited again, Cancel closes it without a
    // question.
    for (const auto& c : cases) {
        MessageBox::clearShown();
        std::unique_ptr<QDialog> window = c.open();
        show(window.get());
        press(QKeySequence(Qt::Key_Escape));
        EXPECT_FALSE(window->isVisible()) << c.name << ": nothing to lose, closed at once";
        EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << c.name;

        // Assigning the new window destroys the previous one.
        window = c.open();
        show(window.get());
        c.edit(window.get());
        // The answer is set before Escape, since the question is answered the moment it is shown.
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        press(QKeySequence(Qt::Key_Escape));
        EXPECT_TRUE(window->isVisible()) << c.name << ": No keeps the window and its edits";
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{question}) << c.name;
        // Only one question is expected in total, so the record is not cleared before the second
        // Escape.
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        press(QKeySequence(Qt::Key_Escape));
        EXPECT_FALSE(window->isVisible()) << c.name;
        EXPECT_EQ(window->result(), QDialog::Rejected) << c.name;

        MessageBox::clearShown();
        window = c.open();
        show(window.get());
        c.edit(window.get());
        QTest::mouseClick(button(window.get(), "Btn_Cancel"), Qt::LeftButton);
        EXPECT_FALSE(window->isVisible()) << c.name;
        EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << c.name << ": Cancel never asks";
    }
}

} // namespace
