/*
 * Tests the main window TFFabricoreFirmWare end to end: it is built over a temporary tool folder
 * with a shared AppState, shown, and driven through clicks, key presses and modal dialogs that
 * registered handlers answer. Settings are planted as Fabricor.xml before start and read back with
 * pugixml after close, and configurations are planted under PROJECTS. MessageBox, FileDialog and
 * UrlOpener record what would be shown or opened and take prepared answers, and TearDown checks
 * that every prepared answer was asked for. Settings, configuration files and dialog handlers have
 * to be in place before the start or the click that uses them.
 */
#include "common/ProductIdentity.h"
#include "compiler/BankDump.h"
#include "configuration/UpdateGate.h"
#include "fleet/TFFleet.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/PortLayout.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"
#include "parameters/TFParGen.h"
#include "shell/MakerSite.h"
#include "shell/TFAbout.h"
#include "shell/TFFabricoreFirmWare.h"
#include "shell/TFNew_Project.h"
#include "shell/TFOpenConf.h"
#include "shell/TFSoftOptions.h"
#include "shell/VersionCheck.h"
#include "state/AppState.h"
#include "support/ModalDialog.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "update/TFBoot.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/UrlOpener.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

namespace {

// The buttons of steps 2 to 5 and the report button; each must refuse when no configuration is
// open.
const char* const stepButtons[] = {"Btn_Prm_Gen", "Btn_IOLink_Set_Access", "Btn_MQTT_Set_Topic",
                                   "Btn_CreateBin", "Btn_Report"};

// The buttons' keys, as their hints name them after the text of the given entry.
struct KeyedButton {
    // The button's object name.
    const char* button;
    // The key in the text form the tooltip shows and QKeySequence parses.
    const char* key;
    // The number of the text entry that starts the button's tooltip.
    int hint;
    const char* opens; // the window a click opens while no configuration is open; "" for none
};
// Order matters: Btn_Close is last because its key closes the main window, and every earlier entry
// needs the window still open.
const KeyedButton keyedButtons[] = {
    {"Btn_New", "Ctrl+N", 22, "FNew_Project"},
    {"Btn_Open", "Ctrl+O", 23, "FOpenConf"},
    {"Btn_Fleet", "Ctrl+Shift+O", 2295, ""}, // its folder chooser returns nothing offscreen
    {"Btn_Prm_Gen", "Ctrl+2", 24, ""},
    {"Btn_IOLink_Set_Access", "Ctrl+3", 25, ""},
    {"Btn_MQTT_Set_Topic", "Ctrl+4", 54, ""},
    {"Btn_CreateBin", "Ctrl+5", 26, ""},
    {"Btn_Report", "Ctrl+R", 3684, ""},
    {"Btn_Opz", "Ctrl+,", 13, "FSoftOptions"},
    {"Btn_Info", "F1", 12, "FAbout"},
    {"Btn_Close", "Ctrl+Q", 14, ""}, // closes the main window: the last
};

class MainWindow : public testing::Test {
protected:
    // Clears the recorded message texts so that each test counts only its own messages.
    void SetUp() override { MessageBox::clearShown(); }

    void TearDown() override
    {
        // A prepared answer left over means the window asked fewer questions than the test
        // prepared answers for.
        EXPECT_EQ(MessageBox::pendingAnswers(), 0) << "a prepared answer was not asked for";
        MessageBox::clearShown();
    }

    void start()
    {
        // The window reads and writes its files under dir and works on the shared state, which the
        // tests also read, for example Conf_Folder.
        window = std::make_unique<TFFabricoreFirmWare>(state, dir.path());
        window->show();
        // Clicks are sent only once the window is exposed on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Looks a widget up by object name; a missing widget fails the check but still returns
    // nullptr, so callers that dereference the result check it first.
    template <typename T = QWidget> T* control(const char* name) const
    {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Step 1's New, the name typed and taken with Enter.
    void createThroughStepOne(const QString& name)
    {
        // The handler is registered before the click because the dialog runs modally inside that
        // click.
        whenModalOpens<TFNew_Project>([name](TFNew_Project* dialog) {
            auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("E_New_Proj"));
            QTest::keyClicks(field, name);
            QTest::keyClick(field, Qt::Key_Return);
        });
        // Returns only after the handler has closed the dialog.
        click("Btn_New");
    }

    QString labelText(const char* name) const { return control<QLabel>(name)->text(); }

    void click(const char* name) { QTest::mouseClick(control(name), Qt::LeftButton); }

    // A key, written as a hint writes it, pressed on the main window made active.
    void press(const char* key)
    {
        // Not qWaitForWindowActive: it counts the main window active while a dialog just closed
        // still holds the activation.
        window->activateWindow();
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return QApplication::activeWindow() == window.get(); }));
        // QKeySequence parses the hint's text and [0] takes its first combination, so
        // "Ctrl+Shift+O" gives the key O with the Control and Shift modifiers.
        const QKeyCombination combination = QKeySequence(QString::fromLatin1(key))[0];
        QTest::keyClick(window.get(), combination.key(), combination.keyboardModifiers());
    }

    void writeSettings(const QByteArray& xml)
    {
        TestSupport::writeFile(dir.filePath(QStringLiteral("Fabricor.xml")), xml);
    }

    // The caller owns the document because the returned node points into it; a failed load fails
    // the check and returns a null node, whose child_value gives "".
    pugi::xml_node savedSettings(pugi::xml_document& document) const
    {
        const QByteArray bytes =
            TestSupport::readFile(dir.filePath(QStringLiteral("Fabricor.xml")));
        EXPECT_TRUE(document.load_buffer(bytes.constData(), size_t(bytes.size())));
        return document.child("Conf_Settings");
    }

    void expectNoConfigurationShown() const
    {
        // The two texts the window shows while no configuration is open.
        EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
        EXPECT_EQ(labelText("L_Name_Conf_L2"),
                  QStringLiteral("Use Step1 to open or create new configuration"));
    }

    // Steps 2 to 5 say the way on: a configuration from step 1 first.
    void expectStepButtonsRefused()
    {
        for (const char* name : stepButtons) {
            // Clearing before each click means each button must show exactly one refusal of its
            // own.
            MessageBox::clearShown();
            click(name);
            EXPECT_EQ(MessageBox::shownTexts(),
                      QStringList{QStringLiteral("Error! Project not Valid\nNo configuration is "
                                                 "open: open one or create a new one in step 1 "
                                                 "first.")})
                << name;
        }
    }

    // The configuration "Line 4", remembered so that it is open at start, with parameters that
    // pass their check or without ParGen.xml, which the check refuses.
    void openConfiguration(bool passingParameters)
    {
        const QString folder = dir.filePath(QStringLiteral("PROJECTS/Line 4"));
        QDir(dir.path()).mkpath(folder);
        // Without passing parameters no ParGen.xml is written, which the parameter check refuses.
        if (passingParameters) {
            ParameterSet parameters;
            // The poll time 60 is the value the change report later sets against the earlier
            // copy's 90.
            parameters.setValue(ParameterKey::NTP_Poll_Time, QStringLiteral("60"));
            ParGenFile::write(parameters, folder + QStringLiteral("/ParGen.xml"));
        }
        // Naming the project in the settings makes start() open it.
        writeSettings("<Conf_Settings><lastproj><projectname>Line 4</projectname></lastproj>"
                      "</Conf_Settings>");
    }

    // Step 5; whether the update window opened. An update window that opens runs `inside` and
    // is cancelled, having tested nothing.
    bool clickUpdateDevice(const std::function<void()>& inside = {})
    {
        bool opened = false;
        // The zero-delay timer fires inside the modal loop the click starts, so it finds the
        // update window while that window is open; if no window opens, the timer finds no modal
        // widget and returns.
        QTimer::singleShot(0, [&] {
            auto* boot = qobject_cast<TFBoot*>(QApplication::activeModalWidget());
            if (!boot)
                return;
            opened = true;
            if (inside)
                inside();
            QTest::mouseClick(boot->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")),
                              Qt::LeftButton);
        });
        click("Btn_CreateBin");
        // Lets the timer fire when no window opened, so it runs before `opened` and `inside`,
        // which it holds by reference, go out of scope.
        QApplication::processEvents();
        return opened;
    }

    // Starts with the two update flags stored as given; the update check asks `server` 1 ms after
    // start-up, then every 2 ms.
    void startCheckingUpdates(bool internet, bool update, const TestHttpServer& server)
    {
        // Each flag is written as 0 or 1.
        writeSettings(QStringLiteral("<Conf_Settings><lastinternet>"
                                     "<enable_internet>%1</enable_internet>"
                                     "<enable_update>%2</enable_update>"
                                     "</lastinternet></Conf_Settings>")
                          .arg(int(internet))
                          .arg(int(update))
                          .toLatin1());
        window = std::make_unique<TFFabricoreFirmWare>(state, dir.path());
        // Points the version check at the local test server instead of the real service.
        window->versionChecker().setServiceUrl(VersionCheck::requestUrl(server.host()));
        window->setUpdateIntervals(1, 2);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The tool folder the window creates its subfolders and settings file in.
    QTemporaryDir dir;
    AppState state;
    // Declared last, so it is destroyed before state and dir.
    std::unique_ptr<TFFabricoreFirmWare> window;
};

TEST_F(MainWindow, FirstStartOnAnEmptyFolderAndClose)
{
    start();
    // Start-up is expected to create each of these folders in the tool folder.
    for (const char* folder : {"MASTER", "PROJECTS", "LANGUAGE", "IODD_Catalog", "IOLink_StaDef"})
        EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(folder))).isDir()) << folder;
    expectNoConfigurationShown();
    expectStepButtonsRefused();
    // The settings file is not written until the window closes.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("Fabricor.xml"))));

    window->close();
    pugi::xml_document document;
    const pugi::xml_node root = savedSettings(document);
    EXPECT_STREQ(root.child("lastproj").child_value("projectname"), "");
    // Defaults written for a first start: no project, this IP address, English, and all four flags
    // off.
    EXPECT_STREQ(root.child("lastipadd").child_value("ipaddress"), "192.168.2.205");
    EXPECT_STREQ(root.child("lastlang").child_value("language"), "English");
    for (const char* flag :
         {"enable_internet", "enable_update", "enable_jump_field_tables", "Double_Click_Auto_Size"})
        EXPECT_STREQ(root.child("lastinternet").child_value(flag), "0") << flag;
}

TEST_F(MainWindow, ButtonsThatNeedNoConfigurationWorkWithoutOne)
{
    start();
    // One handler shared by dialogs that close with their Cancel button.
    auto closeWithCancel = [](QDialog* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")),
                          Qt::LeftButton);
    };
    whenModalOpens<TFAbout>([](TFAbout* about) {
        QTest::mouseClick(about->findChild<QPushButton*>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    click("Btn_Info");
    whenModalOpens<TFSoftOptions>(closeWithCancel);
    click("Btn_Opz");
    // Neither dialog is expected to raise a message.
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    click("Btn_Close");
    // Close hides the window and is expected to write the settings file.
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Fabricor.xml"))));
}

// Each window is made completely before the next, in a fixed order.
TEST_F(MainWindow, OtherWindowsAreCreatedInTheirOrder)
{
    start();
    QStringList names;
    // findChildren lists children in the order they were added, so the list shows the order the
    // dialogs were created in.
    for (const QDialog* dialog : window->findChildren<QDialog*>(Qt::FindDirectChildrenOnly))
        names.append(dialog->objectName());
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("FIO_Link_Set_Access"), QStringLiteral("FNew_Project"),
                           QStringLiteral("FOpenConf"), QStringLiteral("FAbout"),
                           QStringLiteral("FSoftOptions"), QStringLiteral("FParGen"),
                           QStringLiteral("FIOLink_IODD_Catalog"), QStringLiteral("FBoot"),
                           QStringLiteral("FBrokerWatch"), QStringLiteral("FMQTT_Set_Topic"),
                           QStringLiteral("FTopicTemplate"), QStringLiteral("FFleet")}));
}

TEST_F(MainWindow, ViewMatchesItsLayout)
{
    start();
    // The window is 694 by 440, so x 693 is its last pixel column.
    EXPECT_EQ(window->size(), QSize(694, 440));
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "the window is not resizable";
    EXPECT_EQ(window->windowTitle(),
              QStringLiteral("Velmar - Configurator KT40512 - IO-Link / MQTT "));
    EXPECT_EQ(labelText("L_SW_Code"), QStringLiteral("KT40512"));
    EXPECT_EQ(labelText("L_SW_Desc"), QStringLiteral("IO-Link / MQTT - Converter"));

    struct Place {
        const char* name;
        QRect geometry; // an empty size: only the position is fixed
    };
    const Place places[] = {
        {"L_SW_Code", {16, 8, 0, 0}},
        {"L_SW_Desc", {16, 42, 0, 0}},
        {"L_Begin", {16, 84, 0, 0}},
        {"Shape2", {80, 70, 348, 36}},
        {"L_Name_Conf", {87, 75, 0, 0}},
        {"L_Name_Conf_L2", {87, 88, 0, 0}},
        {"Btn_Info", {516, 8, 50, 50}},
        {"Btn_Opz", {574, 8, 50, 50}},
        {"Btn_Close", {632, 8, 50, 50}},
        {"L_Step_1", {16, 128, 0, 0}},
        {"L_Step_2", {16, 172, 0, 0}},
        {"L_Step_3", {16, 216, 0, 0}},
        {"L_Step_4", {16, 260, 0, 0}},
        {"L_Step_5", {16, 304, 0, 0}},
        {"Btn_New", {80, 112, 170, 36}},
        {"Btn_Open", {258, 112, 170, 36}},
        {"Btn_Fleet", {436, 112, 170, 36}},
        {"Btn_Prm_Gen", {80, 156, 170, 36}},
        {"Btn_IOLink_Set_Access", {80, 200, 170, 36}},
        {"Btn_MQTT_Set_Topic", {80, 244, 170, 36}},
        {"Btn_CreateBin", {80, 288, 170, 36}},
        {"Btn_Report", {258, 288, 170, 36}},
        {"Shape1", {10, 339, 674, 1}},
        {"L_Velmar", {565, 304, 0, 0}},
    };
    for (const Place& place : places) {
        const QWidget* widget = control(place.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->pos(), place.geometry.topLeft()) << place.name;
        // A zero size in the table checks only the position.
        if (!place.geometry.size().isEmpty()) {
            EXPECT_EQ(widget->size(), place.geometry.size()) << place.name;
        }
        EXPECT_TRUE(widget->isVisible()) << place.name;
        // Widgets wider than one pixel must end at or before x 693.
        if (widget->size().width() > 1) {
            EXPECT_LE(widget->geometry().right(), 693) << place.name << " leaves the window";
        }
    }
}

TEST_F(MainWindow, LanguageChangeReachesEveryCaptionAndHintButNotTheTitle)
{
    start();
    // A language file that gives every entry of the main window a text of its own number.
    const int entries[] = {0,  1,  2,  3,  4,    5,    9,    10,   11,   12,  13,
                           14, 15, 16, 17, 18,   19,   20,   21,   22,   23,  24,
                           25, 26, 53, 54, 1201, 1403, 3808, 2261, 2294, 2295};
    QByteArray file;
    // Each entry is written zero-padded to four digits, so entry 12 becomes the line "STR0012 =
    // T12".
    for (int entry : entries)
        file +=
            QStringLiteral("STR%1 = T%2\r\n").arg(entry, 4, 10, QChar(u'0')).arg(entry).toUtf8();
    // The file is written and loaded into state.Texts before Change_Language, which reads the
    // loaded texts.
    TestSupport::writeFile(state.Language_Folder + QStringLiteral("/Test.lng"), file);
    state.Language_Name = QStringLiteral("Test");
    state.Texts.Load_Language(state.Language_Folder, state.Language_Name);
    window->Change_Language();

    struct Shown {
        const char* name;
        int caption;     // -1: none
        int hint;        // -1: none
        const char* key; // named after the hint
    };
    const Shown shown[] = {
        {"L_Begin", 0, -1, ""},
        {"L_Step_1", 1, -1, ""},
        {"L_Step_2", 2, -1, ""},
        {"L_Step_3", 3, -1, ""},
        {"L_Step_4", 4, -1, ""},
        {"L_Step_5", 5, -1, ""},
        {"L_Name_Conf", 9, -1, ""},
        {"L_Name_Conf_L2", 10, -1, ""},
        {"Btn_Info", -1, 12, " (F1)"},
        {"Btn_Opz", -1, 13, " (Ctrl+,)"},
        {"Btn_Close", -1, 14, " (Ctrl+Q)"},
        {"Btn_New", 15, 22, " (Ctrl+N)"},
        {"Btn_Open", 16, 23, " (Ctrl+O)"},
        {"Btn_Fleet", 2294, 2295, " (Ctrl+Shift+O)"},
        {"Btn_Prm_Gen", 20, 24, " (Ctrl+2)"},
        {"Btn_IOLink_Set_Access", 21, 25, " (Ctrl+3)"},
        {"Btn_MQTT_Set_Topic", 53, 54, " (Ctrl+4)"},
        {"Btn_CreateBin", 17, 26, " (Ctrl+5)"},
    };
    for (const Shown& s : shown) {
        const QWidget* widget = control(s.name);
        ASSERT_NE(widget, nullptr);
        // Read through the "text" property so labels and buttons are checked alike.
        const QString caption = widget->property("text").toString();
        if (s.caption >= 0) {
            EXPECT_EQ(caption, QStringLiteral("T%1").arg(s.caption)) << s.name;
        }
        if (s.hint >= 0) {
            // A tooltip is the hint text followed by the key in parentheses; for Btn_Info that is
            // "T12 (F1)".
            EXPECT_EQ(widget->toolTip(), QStringLiteral("T%1").arg(s.hint) + QLatin1String(s.key))
                << s.name;
        }
    }
    // The title is expected to stay the product title whatever the language.
    EXPECT_EQ(window->windowTitle(), ProductIdentity::SW_Title);
    // The other windows follow, the IO-Link window among them.
    EXPECT_EQ(window->findChild<TFIO_Link_Set_Access*>()
                  ->findChild<QLabel*>(QStringLiteral("L_SW_Desc"))
                  ->text(),
              QStringLiteral("T1201"));
    EXPECT_EQ(window->findChild<TFBoot*>()->findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->text(),
              QStringLiteral("T1403"));
    EXPECT_EQ(
        window->findChild<TFFleet*>()->findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->text(),
        QStringLiteral("T2261"));

    // With no configuration open, the refusal is expected as entries 18 and 3808 joined by a line
    // break.
    click("Btn_Prm_Gen");
    EXPECT_EQ(MessageBox::lastText(), QStringLiteral("T18\nT3808")) << "messages follow the table";
}

// Each button's key clicks it, as the mouse does, and its hint names the key; a greyed button
// stays deaf to its key as to the mouse. Whether a greyed button's key did nothing is known by
// the key of another button pressed after it: a click the first key had started would come
// first.
TEST_F(MainWindow, KeysClickTheirButtonsAndTheHintsNameThem)
{
    start();
    for (const KeyedButton& k : keyedButtons) {
        SCOPED_TRACE(k.button);
        auto* button = control<QAbstractButton>(k.button);
        // The expected tooltip is built from the loaded text for k.hint, as the window builds it.
        EXPECT_EQ(button->toolTip(),
                  state.text(k.hint) + QStringLiteral(" (%1)").arg(QLatin1String(k.key)));

        // Closes any modal dialog that opens and records its object name, so an opened window does
        // not block the loop.
        const ModalDialogCloser closer;
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        // Another button that opens nothing and leaves the window open.
        const KeyedButton& other = *std::find_if(
            std::begin(keyedButtons), std::end(keyedButtons), [&](const KeyedButton& b) {
                return &b != &k && *b.opens == '\0' && qstrcmp(b.button, "Btn_Close") != 0;
            });
        QSignalSpy otherClicked(control<QAbstractButton>(other.button), &QAbstractButton::clicked);
        button->setEnabled(false);
        press(k.key);
        press(other.key);
        // Keys are handled in order, so once the other button's click arrives, any click started
        // by the first key would already have been recorded.
        ASSERT_TRUE(otherClicked.wait());
        EXPECT_TRUE(clicked.isEmpty());
        EXPECT_TRUE(closer.closed().isEmpty());
        EXPECT_TRUE(window->isVisible());

        button->setEnabled(true);
        press(k.key);
        ASSERT_TRUE(clicked.wait());
        // The names of the dialogs the click opened, joined by commas, must match `opens`; an
        // empty string means nothing opened.
        EXPECT_EQ(closer.closed().join(u','), QLatin1String(k.opens));
    }
    // The last entry, Btn_Close, is clicked by its key.
    EXPECT_FALSE(window->isVisible()) << "Ctrl+Q closes the main window";
}

TEST_F(MainWindow, NewConfigurationThroughStepOne)
{
    start();
    createThroughStepOne(QStringLiteral("Line 4"));

    // Creating the configuration is expected to make its folder with a bin subfolder.
    EXPECT_TRUE(QFileInfo(dir.filePath(QStringLiteral("PROJECTS/Line 4/bin"))).isDir());
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("Line 4"));
    whenModalOpens<TFParGen>([](TFParGen* parameters) {
        QTest::mouseClick(parameters->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")),
                          Qt::LeftButton);
    });
    click("Btn_Prm_Gen");
    whenModalOpens<TFIO_Link_Set_Access>([](TFIO_Link_Set_Access* ioLink) {
        QTest::mouseClick(ioLink->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")),
                          Qt::LeftButton);
    });
    click("Btn_IOLink_Set_Access");
    // Neither cancelled dialog is expected to raise a message.
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());

    window->close();
    pugi::xml_document document;
    // The new name is remembered in the settings after close.
    EXPECT_STREQ(savedSettings(document).child("lastproj").child_value("projectname"), "Line 4");
}

// A new configuration is whole: step 2's OK without an edit passes the check, and step 5
// compiles banks that hold what the parameter window showed.
TEST_F(MainWindow, NewConfigurationPassesItsCheckAndCompilesWithoutAnEdit)
{
    start();
    createThroughStepOne(QStringLiteral("Line 4"));

    QMap<QString, QString> shown;
    // The fields are read before OK, so the banks can be compared with what the window showed.
    whenModalOpens<TFParGen>([&shown](TFParGen* parameters) {
        for (const char* name :
             {"E_Ethernet_IP1", "E_Ethernet_IP2", "E_Ethernet_IP3", "E_Ethernet_IP4",
              "E_MQTT_Server_Port", "E_MQTT_Client_ID", "E_NTP_Poll_Time"})
            shown[QString::fromLatin1(name)] =
                parameters->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
        QTest::mouseClick(parameters->findChild<QPushButton*>(QStringLiteral("Btn_OK")),
                          Qt::LeftButton);
    });
    click("Btn_Prm_Gen");
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << MessageBox::lastText().toStdString();
    // The defaults of a new configuration: an NTP poll time of 1000, and a client ID that is the
    // name without its space.
    EXPECT_EQ(shown.value(QStringLiteral("E_NTP_Poll_Time")), QStringLiteral("1000"));
    EXPECT_EQ(shown.value(QStringLiteral("E_MQTT_Client_ID")), QStringLiteral("Line4"));

    // Opens the update window and cancels it, and the banks are expected to be written by then.
    EXPECT_TRUE(clickUpdateDevice());
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << MessageBox::lastText().toStdString();
    const QString bin = dir.filePath(QStringLiteral("PROJECTS/Line 4/bin/"));
    const BankDump bank1 =
        BankDump::decode(1, TestSupport::readFile(bin + QStringLiteral("bank1.bin")));
    const BankDump bank3 =
        BankDump::decode(3, TestSupport::readFile(bin + QStringLiteral("bank3.bin")));
    EXPECT_TRUE(bank1.verified()) << bank1.problems().join(u'\n').toStdString();
    // The four address fields joined by dots must match the address stored in bank 1.
    EXPECT_EQ(bank1.json().value(QLatin1String("ip_address")).toString(),
              QStringList({shown.value(QStringLiteral("E_Ethernet_IP1")),
                           shown.value(QStringLiteral("E_Ethernet_IP2")),
                           shown.value(QStringLiteral("E_Ethernet_IP3")),
                           shown.value(QStringLiteral("E_Ethernet_IP4"))})
                  .join(u'.'));
    EXPECT_EQ(QString::number(bank3.broker().Server_Port),
              shown.value(QStringLiteral("E_MQTT_Server_Port")));
    EXPECT_EQ(QString::fromUtf8(bank3.broker().Connect_Data.ClientID.CString),
              shown.value(QStringLiteral("E_MQTT_Client_ID")));
    EXPECT_EQ(QString::number(bank3.broker().NTP_Server_Poll),
              shown.value(QStringLiteral("E_NTP_Poll_Time")));
}

TEST_F(MainWindow, CancelledNewConfigurationChangesNothing)
{
    start();
    whenModalOpens<TFNew_Project>([](TFNew_Project* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("E_New_Proj")),
                         QStringLiteral("Never"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")),
                          Qt::LeftButton);
    });
    click("Btn_New");
    // A cancelled dialog must not create the typed folder.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("PROJECTS/Never"))));
    expectNoConfigurationShown();
}

TEST_F(MainWindow, OpenConfigurationThroughStepOne)
{
    QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Alpha"));
    QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Beta"));
    start();
    whenModalOpens<TFOpenConf>([](TFOpenConf* dialog) {
        auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ListBox1"));
        // The first row is selected when the dialog opens; row 1 is Beta here.
        EXPECT_EQ(list->currentRow(), 0);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Btn_OK")),
                          Qt::LeftButton);
    });
    click("Btn_Open");
    EXPECT_EQ(state.Conf_Folder, dir.filePath(QStringLiteral("PROJECTS/Beta")));
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("Beta"));
}

TEST_F(MainWindow, OpenWithNoConfigurationsLeavesNoneOpen)
{
    start();
    whenModalOpens<TFOpenConf>([](TFOpenConf* dialog) {
        // OK with an empty list opens nothing.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Btn_OK")),
                          Qt::LeftButton);
    });
    click("Btn_Open");
    EXPECT_FALSE(state.isConfigurationOpen());
    expectNoConfigurationShown();
}

TEST_F(MainWindow, RememberedConfigurationWhoseFolderWasDeleted)
{
    // A remembered name whose folder does not exist.
    writeSettings("<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj>"
                  "</Conf_Settings>");
    start();
    expectNoConfigurationShown();
    expectStepButtonsRefused();
    window->close();
    pugi::xml_document document;
    // The name is kept in the settings even though it could not be opened.
    EXPECT_STREQ(savedSettings(document).child("lastproj").child_value("projectname"), "Gone");
}

TEST_F(MainWindow, RememberedConfigurationIsOpenAtStart)
{
    QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/Line 4"));
    writeSettings("<Conf_Settings><lastproj><projectname>Line 4</projectname></lastproj>"
                  "</Conf_Settings>");
    start();
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("Line 4"));
}

TEST_F(MainWindow, SettingsFileThatIsNotWellFormedGivesTheDefaults)
{
    // Truncated XML, which cannot be parsed.
    writeSettings("<Conf_Settings><lastproj><projectname>Line 4");
    start();
    expectNoConfigurationShown();
    EXPECT_EQ(state.Last_IP_Address, QStringLiteral("192.168.2.205"));
}

TEST_F(MainWindow, FailedSaveOnCloseIsShownWithTheFileName)
{
    start();
    // A folder with the settings file's name makes the save fail.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Fabricor.xml")));
    window->close();
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("Fabricor.xml")));
    // The window still closes after the failed save has been shown.
    EXPECT_FALSE(window->isVisible()) << "the tool still ends";
}

// Step 2 knows the channels of step 3: a variant chosen too small for them says so at once.
TEST_F(MainWindow, StepTwoSaysAtOnceWhichChannelsASmallerVariantLeavesOut)
{
    openConfiguration(true);
    const QString folder = dir.filePath(QStringLiteral("PROJECTS/Line 4"));
    const QString eightPorts = QStringLiteral("GW40512-A1-8A");
    ParameterSet parameters = ParGenFile::read(folder + QStringLiteral("/ParGen.xml"));
    // The eight-port variant is stored in ParGen.xml before start, so the parameter window opens
    // on it.
    parameters.setValue(ParameterKey::IOLink_SelectDevice, eightPorts);
    ParGenFile::write(parameters, folder + QStringLiteral("/ParGen.xml"));
    start();
    // Built on the eight-port layout, with a time-out on channel 8, so that channel holds a
    // setting a six-port variant cannot keep.
    IoLinkConfiguration channels(
        PortLayout::fromVariantCode(eightPorts),
        {state.Conf_Folder, state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder});
    channels.setTimeOut(8, QStringLiteral("17"));
    channels.Save_Configuration(state.File_IOLink_SetAccess);

    QString chosen;
    whenModalOpens<TFParGen>([&](TFParGen* parameterWindow) {
        auto* variant =
            parameterWindow->findChild<QComboBox*>(QStringLiteral("CB_IOLink_SelectDevice"));
        variant->setFocus();
        QTest::keyClick(variant, Qt::Key_Down); // the six ports after the eight
        chosen = variant->currentText();
        QTest::mouseClick(parameterWindow->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")),
                          Qt::LeftButton);
    });
    click("Btn_Prm_Gen");
    EXPECT_EQ(chosen, QStringLiteral("GW40512-A1-6A"));
    ASSERT_FALSE(MessageBox::shownTexts().isEmpty());
    // The warning is expected at once, while the parameter window is still open, and before
    // Cancel.
    EXPECT_TRUE(MessageBox::shownTexts().first().startsWith(QStringLiteral(
        "Channels #08 hold settings but are not ports of the variant GW40512-A1-6A")))
        << MessageBox::shownTexts().join(u'|').toStdString();
}

TEST_F(MainWindow, UpdateDeviceWritesTheBanksWithoutAskingThenOpensTheUpdateWindow)
{
    const QString folder = dir.filePath(QStringLiteral("PROJECTS/Line 4"));
    openConfiguration(true);
    start();
    const QString bin = folder + QStringLiteral("/bin/");
    // Runs while the update window is open, which shows that the banks were written first without
    // any question: 2048, 0 and 213 bytes.
    const bool opened = clickUpdateDevice([&] {
        EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
        EXPECT_EQ(QFileInfo(bin + QStringLiteral("bank1.bin")).size(), 2048);
        EXPECT_EQ(QFileInfo(bin + QStringLiteral("bank2.bin")).size(), 0);
        EXPECT_EQ(QFileInfo(bin + QStringLiteral("bank3.bin")).size(), 213);
    });
    EXPECT_TRUE(opened);

    // A configuration file that cannot be read stops the update with its message.
    TestSupport::writeFile(folder + QStringLiteral("/ParGen.xml"), "<Par_Gen>");
    const QByteArray before = TestSupport::readFile(bin + QStringLiteral("bank1.bin"));
    EXPECT_FALSE(clickUpdateDevice());
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("ParGen.xml")));
    // The refused update leaves the earlier bank untouched.
    EXPECT_EQ(TestSupport::readFile(bin + QStringLiteral("bank1.bin")), before);
}

// What the checks of the editors refuse is neither compiled nor offered for an update, and a
// configuration folder deleted meanwhile is said, not made again.
TEST_F(MainWindow, UpdateDeviceStopsAtTheFirstRefusal)
{
    const QString folder = dir.filePath(QStringLiteral("PROJECTS/Line 4"));
    const struct {
        const char* name;
        bool passingParameters;
        bool deleted;
        QString message;
    } cases[] = {
        {"without ParGen.xml", false, false, {}},
        {"folder deleted", true, true,
         QStringLiteral("The configuration folder \"%1\" no longer exists.")
             .arg(QDir::toNativeSeparators(folder))},
    };
    for (const auto& c : cases) {
        MessageBox::clearShown();
        openConfiguration(c.passingParameters);
        start();
        if (c.deleted)
            QDir(folder).removeRecursively();
        QString expected = c.message;
        if (expected.isEmpty()) {
            // The expected refusal is taken from UpdateGate with the same folders and texts, and
            // it must be text 3707.
            const std::optional<Message> refusal =
                UpdateGate::refusal(folder, dir.path(), state.Texts);
            ASSERT_TRUE(refusal) << c.name;
            expected = refusal->text;
            EXPECT_EQ(expected, state.text(3707)) << c.name;
        }
        EXPECT_FALSE(clickUpdateDevice()) << c.name;
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{expected}) << c.name;
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/bin/bank1.bin"))) << c.name;
        EXPECT_EQ(QFileInfo::exists(folder), !c.deleted) << c.name;
        // The window is destroyed and the folder removed so the next case starts from nothing.
        window.reset();
        QDir(folder).removeRecursively();
    }
}

// The report beside step 5: both forms written beside bin and the HTML one opened; on Yes, the
// change report against the earlier folder chosen.
TEST_F(MainWindow, ReportWritesBothFormsOpensThemAndOffersTheComparison)
{
    const QString folder = dir.filePath(QStringLiteral("PROJECTS/Line 4"));
    openConfiguration(true);
    const QString earlier = dir.filePath(QStringLiteral("PROJECTS/Line 4 before"));
    // An earlier copy whose poll time 90 differs from the open configuration's 60.
    QDir().mkpath(earlier);
    ParameterSet parameters;
    parameters.setValue(ParameterKey::NTP_Poll_Time, QStringLiteral("90"));
    ParGenFile::write(parameters, earlier + QStringLiteral("/ParGen.xml"));
    start();

    // Declines the comparison, after which the live-check question, text 2073, is expected.
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    click("Btn_Report");
    const QString html = folder + QStringLiteral("/Commissioning_Report.html");
    const QString pdf = folder + QStringLiteral("/Commissioning_Report.pdf");
    EXPECT_EQ(UrlOpener::lastUrl(), QUrl::fromLocalFile(html));
    EXPECT_TRUE(TestSupport::readFile(html).contains("Commissioning report of Line 4"));
    EXPECT_TRUE(TestSupport::readFile(pdf).startsWith("%PDF-"));
    // Declined, the comparison gives way to the live check, whose result the report can take.
    ASSERT_EQ(MessageBox::shownTexts().size(), 2);
    EXPECT_EQ(MessageBox::shownTexts().constFirst(),
              QStringLiteral("The commissioning report was written:\n") +
                  QDir::toNativeSeparators(html) + u'\n' + QDir::toNativeSeparators(pdf) +
                  QStringLiteral("\n\nDo you also want to compare this configuration with an "
                                 "earlier copy of it?"));
    EXPECT_EQ(MessageBox::lastText(), state.text(2073));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Change_Report.html")));
    {
        // Two answers are queued: No to the comparison, and Yes to the live check, which is
        // expected to open FBrokerWatch, and the closer closes it.
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        const ModalDialogCloser closer;
        click("Btn_Report");
        EXPECT_EQ(closer.closed(), QStringList{QStringLiteral("FBrokerWatch")});
    }

    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    // The folder chooser returns the earlier copy without showing itself.
    FileDialog::setNextFileName(earlier);
    click("Btn_Report");
    const QString changes = folder + QStringLiteral("/Change_Report.html");
    EXPECT_EQ(UrlOpener::lastUrl(), QUrl::fromLocalFile(changes));
    const QByteArray changeReport = TestSupport::readFile(changes);
    // The earlier value and the current value are expected in adjacent cells: 90 then 60.
    EXPECT_TRUE(changeReport.contains("<td>90</td><td>60</td>")) << changeReport.constData();

    // A folder that holds no configuration is said, and no change report is written.
    QFile::remove(changes);
    MessageBox::clearShown();
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    // MASTER holds no configuration files, so no change report can be made from it.
    FileDialog::setNextFileName(dir.filePath(QStringLiteral("MASTER")));
    click("Btn_Report");
    EXPECT_EQ(MessageBox::lastText(), QStringLiteral("The folder holds none of the files of a "
                                                     "configuration"));
    EXPECT_FALSE(QFileInfo::exists(changes));
}

TEST_F(MainWindow, AReportThatCannotBeWrittenIsSaidWithItsFileName)
{
    const QString folder = dir.filePath(QStringLiteral("PROJECTS/Line 4"));
    openConfiguration(true);
    // A folder with the PDF's name, holding a child, makes the PDF impossible to write.
    QDir().mkpath(folder + QStringLiteral("/Commissioning_Report.pdf/in the way"));
    start();
    click("Btn_Report");
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::lastText().contains(QStringLiteral("Commissioning_Report.pdf")))
        << MessageBox::lastText().toStdString();
    // The HTML report is not opened when writing fails.
    EXPECT_NE(UrlOpener::lastUrl(),
              QUrl::fromLocalFile(folder + QStringLiteral("/Commissioning_Report.html")))
        << "nothing is opened";
}

TEST_F(MainWindow, MakersAddressOpensTheProductPage)
{
    start();
    EXPECT_FALSE(labelText("L_Velmar").isEmpty());
    QTest::mouseClick(control("L_Velmar"), Qt::LeftButton);
    const QUrl url = UrlOpener::lastUrl();
    // The product page path, with the product code in the frompg query item.
    EXPECT_EQ(url.path(), QStringLiteral("/HOME/default.asp"));
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("frompg")), QStringLiteral("KT40512"));
}

TEST_F(MainWindow, UpdateNoticeFollowsTheServiceWhileBothFlagsAreSet)
{
    TestHttpServer server;
    // Answers with a version string that the window is expected to treat as newer.
    server.answer(200, "VER. 1.010");
    startCheckingUpdates(true, true, server);
    auto* notice = control<QLabel>("LL_Update");
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible(); }));
    EXPECT_TRUE(notice->text().contains(state.text(19)));
    EXPECT_EQ(notice->pos(), QPoint(208, 19));
    EXPECT_LE(notice->geometry().right(), window->width() - 1);
    // After the first check the timer switches to the later 2 ms interval.
    EXPECT_EQ(control<QTimer>("Timer_Update")->interval(), 2) << "the later interval";
    // The link target is the text between the first pair of double quotes; emitting the signal
    // stands in for clicking the link.
    Q_EMIT notice->linkActivated(notice->text().section(QLatin1Char('"'), 1, 1));
    EXPECT_EQ(UrlOpener::lastUrl(), MakerSite::downloadPage());

    // An answer that the window is expected not to treat as newer hides the notice, which shows
    // that the timer keeps asking.
    server.answer(200, "VER. 1.004");
    EXPECT_TRUE(QTest::qWaitFor([&] { return notice->isHidden(); })) << "checks go on";
}

TEST_F(MainWindow, UpdateCheckNeverAsksWithoutBothFlags)
{
    const struct {
        bool internet, update;
    } cases[] = {{false, true}, {true, false}, {false, false}};
    for (const auto& c : cases) {
        TestHttpServer server;
        server.answer(200, "VER. 1.010");
        startCheckingUpdates(c.internet, c.update, server);
        QTest::qWait(100); // a hundred intervals of the check, had it run
        EXPECT_EQ(server.connectionCount(), 0) << c.internet << c.update;
        EXPECT_TRUE(control<QLabel>("LL_Update")->isHidden());
        // The window is destroyed before the next case's server replaces this one.
        window.reset();
    }
}

TEST_F(MainWindow, UpdateTimerFollowsTheFlagsTheOptionsStore)
{
    start();
    EXPECT_TRUE(control<QLabel>("LL_Update")->isHidden());
    auto* timer = control<QTimer>("Timer_Update");
    EXPECT_FALSE(timer->isActive());
    // The timer starts stopped, with a one-minute interval.
    EXPECT_EQ(timer->interval(), 60 * 1000) << "the first check a minute after start-up";
    const struct {
        bool internet, update, running;
    } cases[] = {
        {true, true, true}, {false, true, false}, {true, true, true}, {true, false, false}};
    for (const auto& c : cases) {
        state.Enable_Internet = c.internet;
        state.Enable_Update = c.update;
        window->Update_Timer_State();
        EXPECT_EQ(timer->isActive(), c.running) << c.internet << c.update;
        EXPECT_EQ(timer->interval(), 60 * 1000) << "switching keeps the interval";
    }
}

} // namespace
