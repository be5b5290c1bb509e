// What every window of the tool shares: where it opens, what Enter does in it, and that its
// multi-line boxes give back what they were given.
#include "iodd/TFIOLink_IODD_Catalog.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicTemplate.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"
#include "parameters/TFParGen.h"
#include "shell/ConfiguredWindowsFixture.h"
#include "shell/TFAbout.h"
#include "shell/TFFabricoreFirmWare.h"
#include "shell/TFNew_Project.h"
#include "shell/TFOpenConf.h"
#include "shell/TFSoftOptions.h"
#include "state/AppState.h"
#include "update/TFBoot.h"
#include "widgets/TextGrid.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Key = ParameterKey;

// Adds helpers on top of ConfiguredWindowsFixture, whose state and dir the tests hand to each
// window, to show a window, let it settle and check where its frame stands.
class AllWindows : public ConfiguredWindowsFixture {
protected:
    static void show(QWidget* window)
    {
        window->show();
        // Made the active window so that focus and key presses go to it.
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        settle(window);
    }

    // On a desktop with a window manager, the frame comes a moment after the window is shown and
    // the window may take its place only then: wait until it stands still.
    static void settle(const QWidget* window)
    {
        // Only the X11 platform has a window manager that frames the window late; elsewhere the
        // geometry is final once the window is exposed.
        if (QGuiApplication::platformName() != u"xcb"_s)
            return;
        // Waits up to 10 seconds until the frame differs from the client area, the sign that a
        // frame was added.
        const bool framed = QTest::qWaitFor(
            [window] { return window->frameGeometry() != window->geometry(); }, 10000);
        EXPECT_TRUE(framed) << "the window manager framed no window in 10 s";
        QRect last;
        // Polls every 100 ms, at most 40 times or about 4 seconds, until two reads give the same
        // frame.
        for (int step = 0; step < 40 && window->frameGeometry() != last; ++step) {
            last = window->frameGeometry();
            QTest::qWait(100);
        }
    }

    // The window's frame stands in the middle of the screen's free area; one wider or taller
    // than that area keeps its left or top edge (and so its title bar) on the screen.
    static void expectCentred(const QWidget* window, const char* name)
    {
        // The available area leaves out panels and docks, so the frame is centred within what
        // windows may use.
        const QRect screen = window->screen()->availableGeometry();
        const QRect frame = window->frameGeometry();
        // On a 1920-pixel-wide area, a 2000-pixel frame is checked for its left edge at the area's
        // left; one of 800 for its centre at the area's centre.
        if (frame.width() <= screen.width()) {
            EXPECT_EQ(frame.center().x(), screen.center().x()) << name;
        } else {
            EXPECT_EQ(frame.left(), screen.left()) << name;
        }
        if (frame.height() <= screen.height()) {
            EXPECT_EQ(frame.center().y(), screen.center().y()) << name;
        } else {
            EXPECT_EQ(frame.top(), screen.top()) << name;
        }
    }
};

TEST_F(AllWindows, EveryWindowOpensCentredOnTheScreen)
{
    TFFabricoreFirmWare main(state, dir.path());
    show(&main);
    expectCentred(&main, "main window");

    // The child windows are made by the main window; each is looked up by its type.
    const QList<QWidget*> windows{main.findChild<TFNew_Project*>(),
                                  main.findChild<TFOpenConf*>(),
                                  main.findChild<TFAbout*>(),
                                  main.findChild<TFSoftOptions*>(),
                                  main.findChild<TFParGen*>(),
                                  main.findChild<TFIO_Link_Set_Access*>(),
                                  main.findChild<TFIOLink_IODD_Catalog*>(),
                                  main.findChild<TFBoot*>(),
                                  main.findChild<TFMQTT_Set_Topic*>(),
                                  main.findChild<TFTopicTemplate*>()};
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        // The name is kept in its own byte array so constData stays valid through the checks.
        const QByteArray name = window->objectName().toUtf8();
        window->move(0, 0); // where the user left it at the last opening
        show(window);
        expectCentred(window, name.constData());
        window->hide();
    }
}

// Every opening centres the window in the same place: at the tenth as at the first, also where
// the window fills itself at its opening.
TEST_F(AllWindows, WindowsOpenInTheSamePlaceEveryTime)
{
    TFFabricoreFirmWare main(state, dir.path());
    show(&main);
    // Only dialogs that are direct children of the main window are opened.
    for (QDialog* window : main.findChildren<QDialog*>(Qt::FindDirectChildrenOnly)) {
        QList<QRect> places;
        for (int opening = 0; opening < 10; ++opening) {
            // Closed from inside its modal loop, as soon as it stands.
            QMetaObject::invokeMethod(
                window,
                [window, &places] {
                    settle(window);
                    // Centring is checked on the first opening; the later ones need only match it.
                    if (places.isEmpty())
                        expectCentred(window, window->objectName().toUtf8().constData());
                    places.append(window->frameGeometry());
                    window->reject();
                },
                Qt::QueuedConnection);
            window->exec();
        }
        // All ten frames must equal the first one.
        EXPECT_EQ(places, QList<QRect>(10, places.first())) << window->objectName().toStdString();
    }
}

// Enter presses OK where the window is a choice (a new name, an entry of a list) and nowhere else:
// in the editors it does what the field under the focus does.
TEST_F(AllWindows, EnterPressesOkOnlyWhereTheWindowChoosesAnEntry)
{
    // setResult below puts -1 in each dialog before Enter, so a dialog that Enter did not finish
    // still reads -1, distinct from Accepted and Rejected.
    constexpr int StaysOpen = -1;
    struct Case {
        const char* name;
        std::function<std::unique_ptr<QDialog>()> open;
        std::function<QWidget*(QDialog*)> field;
        int result; // the dialog's result after Enter, or StaysOpen
    };
    // Returns a lookup that finds a field by its object name in the opened dialog.
    auto child = [](const char* name) {
        return [name](QDialog* window) {
            return window->findChild<QWidget*>(QString::fromLatin1(name));
        };
    };
    // Each call builds a fresh window, and FormShow must succeed before the window is shown.
    auto parameters = [this] {
        auto window = std::make_unique<TFParGen>(state, nullptr);
        EXPECT_TRUE(window->FormShow());
        return std::unique_ptr<QDialog>(std::move(window));
    };
    auto topics = [this] {
        auto window = std::make_unique<TFMQTT_Set_Topic>(state, nullptr);
        EXPECT_TRUE(window->FormShow());
        return std::unique_ptr<QDialog>(std::move(window));
    };
    auto ioLink = [this] {
        auto window = std::make_unique<TFIO_Link_Set_Access>(state, nullptr);
        EXPECT_TRUE(window->FormShow());
        return std::unique_ptr<QDialog>(std::move(window));
    };
    const Case cases[] = {
        {"new configuration",
         [this] {
             auto window = std::make_unique<TFNew_Project>(state, nullptr);
             return std::unique_ptr<QDialog>(std::move(window));
         },
         [](QDialog* window) {
             auto* field = window->findChild<QLineEdit*>(u"E_New_Proj"_s);
             // A name is typed so that there is something for Enter to accept.
             field->setText(u"Line 5"_s);
             return field;
         },
         QDialog::Accepted},
        {"open configuration",
         [this] { return std::unique_ptr<QDialog>(std::make_unique<TFOpenConf>(state, nullptr)); },
         child("ListBox1"), QDialog::Accepted},
        {"About", [] { return std::unique_ptr<QDialog>(std::make_unique<TFAbout>(nullptr)); },
         child("Btn_OK"), QDialog::Accepted},
        {"options, check box",
         [this] {
             // state is the fixture's, so this setting also holds for every case after this one.
             state.Enable_Internet = true;
             return std::unique_ptr<QDialog>(std::make_unique<TFSoftOptions>(state, nullptr));
         },
         [](QDialog* window) {
             // The second tab is shown so that the check box can take the focus.
             window->findChild<QTabWidget*>(u"PC_Options"_s)->setCurrentIndex(1);
             return window->findChild<QWidget*>(u"CB_Update"_s);
         },
         StaysOpen},
        {"options, pages",
         [this] {
             return std::unique_ptr<QDialog>(std::make_unique<TFSoftOptions>(state, nullptr));
         },
         [](QDialog* window) {
             return window->findChild<QTabWidget*>(u"PC_Options"_s)->findChild<QTabBar*>();
         },
         StaysOpen},
        {"IODD catalog",
         [this] {
             return std::unique_ptr<QDialog>(
                 std::make_unique<TFIOLink_IODD_Catalog>(state, nullptr));
         },
         child("ASG_IODD_Cat"), QDialog::Accepted},
        {"parameters, text field", parameters, child("E_MQTT_Server"), StaysOpen},
        {"parameters, address byte", parameters, child("E_Ethernet_IP2"), StaysOpen},
        {"parameters, list", parameters, child("CB_WiFi_Type"), StaysOpen},
        {"parameters, check box", parameters, child("CB_MQTT_WillFlag"), StaysOpen},
        {"parameters, Cancel button", parameters, child("Btn_Cancel"), QDialog::Rejected},
        {"topics, tabs", topics,
         [](QDialog* window) {
             return window->findChild<QTabWidget*>(u"PageControl1"_s)->findChild<QTabBar*>();
         },
         StaysOpen},
        {"topics, row number", topics,
         [](QDialog* window) {
             auto* grid = window->findChild<TextGrid*>(u"ACG_Pub"_s);
             // A current cell is set so the grid has a cell under the focus when Enter arrives.
             grid->setCurrentCell(0, 0);
             return grid;
         },
         StaysOpen},
        {"IO-Link, channel label", ioLink,
         [](QDialog* window) {
             auto* grid = window->findChild<TextGrid*>(u"ACG_IODD"_s);
             grid->setCurrentCell(0, 0);
             return grid;
         },
         StaysOpen},
        {"IO-Link, pages", ioLink,
         [](QDialog* window) {
             return window->findChild<QTabWidget*>(u"PageControl1"_s)->findChild<QTabBar*>();
         },
         StaysOpen},
        {"update window, address byte",
         [this] {
             auto window = std::make_unique<TFBoot>(state, nullptr);
             window->setEchoClient(std::make_unique<UnaskedEchoClient>());
             return std::unique_ptr<QDialog>(std::move(window));
         },
         child("E_IP4"), StaysOpen},
        {"template, legend",
         [this] {
             return std::unique_ptr<QDialog>(std::make_unique<TFTopicTemplate>(state, nullptr));
         },
         [](QDialog* window) {
             auto* grid = window->findChild<TextGrid*>(u"ASG_Keywords"_s);
             grid->setCurrentCell(0, 1);
             return grid;
         },
         StaysOpen},
    };
    for (const Case& c : cases) {
        // Message boxes shown earlier are cleared so that the check at the end sees only those
        // that Enter caused.
        MessageBox::clearShown();
        std::unique_ptr<QDialog> window = c.open();
        window->setResult(StaysOpen);
        show(window.get());
        QWidget* field = c.field(window.get());
        ASSERT_NE(field, nullptr) << c.name;
        field->setFocus();
        // The key goes to the focus widget, so the focus must be on the field under test.
        ASSERT_EQ(QApplication::focusWidget(), field) << c.name;
        QTest::keyClick(field, Qt::Key_Return);
        // Lets anything queued by the key press run before the window is checked.
        QApplication::processEvents();
        // Closed exactly when a result other than StaysOpen is expected.
        EXPECT_EQ(window->isVisible(), c.result == StaysOpen) << c.name;
        EXPECT_EQ(window->result(), c.result) << c.name;
        EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << c.name;
    }
}

// A multi-line box gives back the stored text exactly while the user has not changed it, and
// typed text as typed, line breaks as line feeds.
TEST_F(AllWindows, MultiLineBoxesGiveBackWhatTheyHold)
{
    // Both windows are reused across all cases, so each case starts from the text it stores.
    TFParGen parameters(state, nullptr);
    TFTopicTemplate templates(state, nullptr);
    auto* password = parameters.findChild<QPlainTextEdit*>(u"E_MQTT_Password"_s);
    auto* templateBox = templates.findChild<QPlainTextEdit*>(u"RE_TopicTemplate"_s);

    // Through the password box: from ParGen.xml, OK, and back into ParGen.xml.
    auto savedPassword = [&](const QString& stored, const std::function<void()>& edit) {
        // The file is written fresh for each case, with NTP_Poll_Time set beside the password.
        ParameterSet set;
        set.setValue(Key::NTP_Poll_Time, u"60"_s);
        set.setValue(Key::MQTT_Password, stored);
        ParGenFile::write(set, state.File_ParGen);
        EXPECT_TRUE(parameters.FormShow());
        show(&parameters);
        edit();
        QTest::mouseClick(parameters.findChild<QPushButton*>(u"Btn_OK"_s), Qt::LeftButton);
        EXPECT_FALSE(parameters.isVisible());
        // Read back from the file that OK wrote, not from the box.
        return ParGenFile::read(state.File_ParGen).value(Key::MQTT_Password);
    };
    // Through the template window: the cell's text in, OK, the text out.
    auto savedTemplate = [&](const QString& stored, const std::function<void()>& edit) {
        templates.setTemplateText(stored);
        show(&templates);
        edit();
        QTest::mouseClick(templates.findChild<QPushButton*>(u"Btn_OK"_s), Qt::LeftButton);
        EXPECT_FALSE(templates.isVisible());
        return templates.templateText();
    };

    // Qt's plain-text conversion turns U+00A0 into a space and U+2029 into a line feed, so these
    // cases expect the original characters back from the box.
    const struct {
        const char* name;
        QString stored;
        QString typed; // typed at the end of the box; a line feed stands for Enter
        QString expected;
    } cases[] = {
        {"no-break space", u"a\u00A0b"_s, {}, u"a\u00A0b"_s},
        {"line separator", u"a\u2028b"_s, {}, u"a\u2028b"_s},
        {"paragraph separator", u"a\u2029b"_s, {}, u"a\u2029b"_s},
        {"all of them with a line feed",
         u"\u00A0x\u2028\ny\u2029"_s,
         {},
         u"\u00A0x\u2028\ny\u2029"_s},
        {"typed after a stored no-break space", u"a\u00A0b"_s, u"c"_s, u"a\u00A0bc"_s},
        {"typed no-break space and Enter", {}, u"p\u00A0q\nr"_s, u"p\u00A0q\nr"_s},
    };
    for (const auto& c : cases) {
        for (QPlainTextEdit* box : {password, templateBox}) {
            auto edit = [&c, box] {
                if (c.typed.isEmpty())
                    return;
                box->setFocus();
                box->moveCursor(QTextCursor::End);
                for (const QChar ch : c.typed) {
                    if (ch == u'\n')
                        QTest::keyClick(box, Qt::Key_Return);
                    else
                        QTest::keyClicks(box, QString(ch));
                }
            };
            const QString back =
                box == password ? savedPassword(c.stored, edit) : savedTemplate(c.stored, edit);
            EXPECT_EQ(back, c.expected)
                << c.name << (box == password ? " (password)" : " (template)");
        }
    }
}

} // namespace
