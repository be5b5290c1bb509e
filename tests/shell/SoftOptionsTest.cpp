/*
 * Drives the options window TFSoftOptions through widgets found by object name, mouse clicks and
 * key presses. It checks the language pages, flags, check boxes, texts and update check against
 * the fixture's shared `state`. The SoftOptions fixture writes language files and flag bitmaps
 * into state.Language_Folder, and tests write them before building the window. UpdateCheck keeps
 * one window for a whole test and points its version checker at a local TestHttpServer with a
 * short time-out. OptionsInTheTool opens the options as a modal dialog from the main window and
 * reads back what lands in Fabricor.xml.
 */
#include "iolink/TFIO_Link_Set_Access.h"
#include "shell/MakerSite.h"
#include "shell/TFFabricoreFirmWare.h"
#include "shell/TFNew_Project.h"
#include "shell/TFSoftOptions.h"
#include "shell/VersionCheck.h"
#include "state/AppState.h"
#include "support/ModalDialog.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "widgets/LinkLabel.h"
#include "widgets/MessageBox.h"
#include "widgets/UrlOpener.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <pugixml.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Object names of the six language labels, in slot order; a page shows at most these six, so seven
// files need two pages.
const char* const slotNames[] = {"L_L1", "L_L2", "L_L3", "L_L4", "L_L5", "L_L6"};
// Object names of the flag pictures, matching slotNames index by index.
const char* const slotPictures[] = {"I_L1", "I_L2", "I_L3", "I_L4", "I_L5", "I_L6"};

class SoftOptions : public WindowTestFixture {
protected:
    // Writes <name>.lng into the language folder; the default body gives entry 15 one text, and an
    // empty body gives a file with no entries.
    void writeLanguage(const QString& name, const QByteArray& entries = "STR0015 = x\r\n") const
    {
        TestSupport::writeFile(state.Language_Folder + u'/' + name + u".lng"_s, entries);
    }

    // Saves a one-coloured 32 by 24 bitmap as <name>.bmp, so a test can tell flags apart by the
    // colour of a single pixel.
    void writeFlag(const QString& name, Qt::GlobalColor colour) const
    {
        QImage image(32, 24, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(state.Language_Folder + u'/' + name + u".bmp"_s, "BMP"));
    }

    // Finds a child by object name; a missing one is reported as a failure carrying its name, and
    // null is returned.
    template <typename T = QWidget> static T* control(QWidget* window, const char* name)
    {
        auto* found = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Stops the test if the window is never exposed, since clicks and focus checks need it on
    // screen.
    static void open(QWidget* window)
    {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }

    // The names of the slots on view, in slot order.
    static QStringList shownLanguages(QWidget* window)
    {
        QStringList shown;
        for (const char* name : slotNames) {
            auto* label = control<QLabel>(window, name);
            // Slots past the last language are hidden, so only visible labels count.
            if (label->isVisible())
                shown.append(label->text());
        }
        return shown;
    }

    static void click(QWidget* window, const char* name)
    {
        QTest::mouseClick(control(window, name), Qt::LeftButton);
    }
};

TEST_F(SoftOptions, LanguagePagesAndTheirButtons)
{
    const QStringList seven{u"Dansk"_s,    u"deutsch"_s,  u"English"_s, u"Espanol"_s,
                            u"Francais"_s, u"Italiano"_s, u"Polski"_s};
    // Each case writes the first `files` names of `seven`, moves through the pages, then checks
    // the shown names, the page label and which arrow buttons show.
    const struct {
        const char* name;
        int files;
        int nextClicks; // Btn_Next, then as many Btn_Prev as given negative
        QStringList shown;
        QString page;
        bool previous;
        bool next;
    } cases[] = {
        {"none", 0, 0, {}, u"Page 1 / 0"_s, false, false},
        {"six", 6, 0, seven.mid(0, 6), u"Page 1 / 1"_s, false, false},
        {"seven, page 1", 7, 0, seven.mid(0, 6), u"Page 1 / 2"_s, false, true},
        {"seven, page 2", 7, 1, {u"Polski"_s}, u"Page 2 / 2"_s, true, false},
        {"seven, Next twice stays on page 2", 7, 2, {u"Polski"_s}, u"Page 2 / 2"_s, true, false},
        {"seven, Next then Previous", 7, -1, seven.mid(0, 6), u"Page 1 / 2"_s, false, true},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty folder, so files from the previous case don't count.
        QDir(state.Language_Folder).removeRecursively();
        QDir().mkpath(state.Language_Folder);
        // Written in another order than shown: the list is sorted.
        for (int i = c.files - 1; i >= 0; --i)
            writeLanguage(seven[i]);
        TFSoftOptions window(state, nullptr);
        open(&window);
        // A negative count means one Next then one Previous, which ends back on page 1.
        if (c.nextClicks < 0) {
            click(&window, "Btn_Next");
            click(&window, "Btn_Prev");
        }
        // Next is clicked only while it shows, so in the two-clicks case the second click is
        // skipped and page 2 stays; with no files the label reads Page 1 / 0.
        for (int i = 0; i < c.nextClicks; ++i) {
            if (control(&window, "Btn_Next")->isVisible())
                click(&window, "Btn_Next");
        }
        // The expected names put "deutsch" second, after "Dansk", so the list is expected to be
        // ordered without regard to case.
        EXPECT_EQ(shownLanguages(&window), c.shown) << c.name;
        EXPECT_EQ(control<QLabel>(&window, "L_Page_Lang")->text(), c.page) << c.name;
        EXPECT_EQ(control(&window, "Btn_Prev")->isVisible(), c.previous) << c.name;
        EXPECT_EQ(control(&window, "Btn_Next")->isVisible(), c.next) << c.name;
        // No slot is chosen in these cases, so the selected language stays English whatever page
        // is shown.
        EXPECT_EQ(control<QLabel>(&window, "L_Sel_Lang")->text(), u"Selected Language : English"_s)
            << c.name;
    }
}

// The languages are reached with Tab and chosen by keyboard: the arrows go from one to the next,
// over to the next page at its end, and Space or Enter chooses the one under the focus.
TEST_F(SoftOptions, LanguagesAreChosenByKeyboard)
{
    const QStringList seven{u"Dansk"_s,    u"Deutsch"_s,  u"English"_s, u"Espanol"_s,
                            u"Francais"_s, u"Italiano"_s, u"Polski"_s};
    for (const QString& language : seven)
        writeLanguage(language);
    // Each case tabs to the first slot, presses the arrows, then the choosing key, and checks
    // which language became the selected one.
    const struct {
        const char* name;
        QList<Qt::Key> arrows; // from the first language
        Qt::Key choice;
        QString chosen;
    } cases[] = {
        {"Space on the first", {}, Qt::Key_Space, u"Dansk"_s},
        {"Right, Enter", {Qt::Key_Right}, Qt::Key_Return, u"Deutsch"_s},
        {"Down twice, Left, Space",
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Left},
         Qt::Key_Space,
         u"Deutsch"_s},
        {"past the page's end", QList<Qt::Key>(6, Qt::Key_Right), Qt::Key_Enter, u"Polski"_s},
        {"past the end and back",
         {Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right,
          Qt::Key_Up},
         Qt::Key_Space,
         u"Italiano"_s},
    };
    // Six Rights go from Dansk through Deutsch, English, Espanol, Francais and Italiano onto
    // Polski on page 2, and Up steps back to Italiano on page 1; in "Down twice, Left", Down moves
    // forward like Right and Left back like Up.
    for (const auto& c : cases) {
        TFSoftOptions window(state, nullptr);
        open(&window);
        // Tab from the page's tab bar reaches the languages.
        window.findChild<QTabWidget*>(u"PC_Options"_s)->findChild<QTabBar*>()->setFocus();
        // Tab is pressed at most ten times, so a tab order that never reaches the first slot fails
        // at the assert below instead of looping.
        for (int step = 0; step < 10 && QApplication::focusWidget() != control(&window, "L_L1");
             ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), control(&window, "L_L1")) << c.name;
        for (Qt::Key arrow : c.arrows)
            QTest::keyClick(QApplication::focusWidget(), arrow);
        // Choosing a language asks for confirmation through MessageBox; Yes is set before the key
        // so the choice goes through.
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        QTest::keyClick(QApplication::focusWidget(), c.choice);
        EXPECT_EQ(control<QLabel>(&window, "L_Sel_Lang")->text(),
                  u"Selected Language : "_s + c.chosen)
            << c.name;
        // Choosing by keyboard must not close the window.
        EXPECT_TRUE(window.isVisible()) << c.name;
        // The choice overlays the texts of the picked file, so the texts are filled again before
        // the next case.
        state.Texts.Fill_Default_Texts();
    }
}

TEST_F(SoftOptions, FlagsComeFromTheLanguageFolderWithTheDefaultFlagForAMissingOne)
{
    // Sorted, the three languages take slots 0 to 2: Deutsch, English, Italiano.
    for (const QString& name : {u"Deutsch"_s, u"English"_s, u"Italiano"_s})
        writeLanguage(name);
    // Only Deutsch gets a flag of its own; DefaultFlag.bmp is there for the others.
    writeFlag(u"Deutsch"_s, Qt::red);
    writeFlag(u"DefaultFlag"_s, Qt::blue);
    TFSoftOptions window(state, nullptr);
    open(&window);

    // Reads the centre pixel of the slot's picture, after checking that the picture is shown at
    // all.
    auto colourOf = [&](int slot) {
        auto* picture = control<QLabel>(&window, slotPictures[slot]);
        EXPECT_TRUE(picture->isVisible()) << slot;
        const QImage image = picture->pixmap().toImage();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    EXPECT_EQ(colourOf(0), QColor(Qt::red)) << "Deutsch has its own flag";
    EXPECT_EQ(colourOf(1), QColor(Qt::blue)) << "English has the default flag";
    EXPECT_EQ(colourOf(2), QColor(Qt::blue)) << "Italiano has the default flag";

    // Without the default flag, a language without its own shows its name only.
    QFile::remove(state.Language_Folder + u"/DefaultFlag.bmp"_s);
    // Hiding and showing again is expected to make the window pick up the folder's flags anew, now
    // without the default flag.
    window.hide();
    open(&window);
    // Slot 1 keeps Deutsch's own flag; slot 2's picture hides and its name label shows instead.
    EXPECT_TRUE(control(&window, "I_L1")->isVisible());
    EXPECT_FALSE(control(&window, "I_L2")->isVisible());
    EXPECT_TRUE(control(&window, "L_L2")->isVisible());
}

TEST_F(SoftOptions, ReadOnlyLanguageFileIsNotOffered)
{
    writeLanguage(u"English"_s);
    writeLanguage(u"Deutsch"_s);
    // Read permission only, for owner, group and others; the window leaves such a file out of the
    // list.
    ASSERT_TRUE(QFile::setPermissions(state.Language_Folder + u"/Deutsch.lng"_s,
                                      QFileDevice::ReadOwner | QFileDevice::ReadGroup |
                                          QFileDevice::ReadOther));
    TFSoftOptions window(state, nullptr);
    open(&window);
    EXPECT_EQ(shownLanguages(&window), QStringList{u"English"_s});
}

// Unticking the internet disables the update box, whatever it shows; the check button needs both.
TEST_F(SoftOptions, CheckBoxRules)
{
    // Each case sets the stored flags, opens the window on the connection page, optionally clicks
    // one box, and checks which controls are enabled.
    const struct {
        bool internet;
        bool update;
        const char* clicked; // a box clicked after opening, or nullptr
        bool updateEnabled;
        bool checkEnabled;
    } cases[] = {
        {false, false, nullptr, false, false},  {false, true, nullptr, false, false},
        {true, false, nullptr, true, false},    {true, true, nullptr, true, true},
        {false, true, "CB_En_Con", true, true}, {true, true, "CB_En_Con", false, false},
        {true, false, "CB_Update", true, true}, {true, true, "CB_Update", true, false},
    };
    // For {false, true, "CB_En_Con"} the stored update tick stays and the click ticks internet, so
    // the box and the button are both enabled; {true, true, "CB_Update"} unticks update, leaving
    // the box enabled but the button disabled.
    for (const auto& c : cases) {
        state.Enable_Internet = c.internet;
        state.Enable_Update = c.update;
        TFSoftOptions window(state, nullptr);
        open(&window);
        control<QTabWidget>(&window, "PC_Options")
            ->setCurrentWidget(control(&window, "TS_Con_Options"));
        if (c.clicked)
            click(&window, c.clicked);
        // Builds a case label such as "10CB_Update" from the two flags and the clicked box.
        const std::string name =
            std::to_string(c.internet) + std::to_string(c.update) + (c.clicked ? c.clicked : "");
        EXPECT_EQ(control(&window, "CB_Update")->isEnabled(), c.updateEnabled) << name;
        EXPECT_EQ(control(&window, "Btn_Check_Update")->isEnabled(), c.checkEnabled) << name;
        // The check notice stays hidden until a check is started.
        EXPECT_FALSE(control(&window, "LL_Check_Update")->isVisible()) << name;
    }
}

// OK takes the four boxes into the settings; Cancel leaves them as they were.
TEST_F(SoftOptions, OkStoresTheBoxesAndCancelDoesNot)
{
    // Each pass ticks every box of both pages in a new window; the checks expect the settings to
    // start unticked, so OK leaves all four true and Cancel leaves all four false.
    for (const char* button : {"Btn_Cancel", "Btn_OK"}) {
        TFSoftOptions window(state, nullptr);
        open(&window);
        for (const char* page : {"TS_Con_Options", "TS_Soft_Settings"}) {
            control<QTabWidget>(&window, "PC_Options")->setCurrentWidget(control(&window, page));
            for (auto* box : control(&window, page)->findChildren<QCheckBox*>())
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        }
        click(&window, button);
        EXPECT_FALSE(window.isVisible());
        const bool ok = std::string(button) == "Btn_OK";
        EXPECT_EQ(state.Enable_Internet, ok) << button;
        EXPECT_EQ(state.Enable_Update, ok) << button;
        EXPECT_EQ(state.Enable_Jump_Field_Tables, ok) << button;
        EXPECT_EQ(state.Double_Click_Auto_Size, ok) << button;
        // Neither button touches the language, since none was picked.
        EXPECT_EQ(state.Language_Name, u"English"_s);
    }
}

TEST_F(SoftOptions, TextsOfTheWindow)
{
    TFSoftOptions window(state, nullptr);
    open(&window);
    // Each text is compared with the state's entry of that number rather than a literal, so the
    // test holds under any language's texts.
    EXPECT_EQ(window.windowTitle(), state.text(300));
    const struct {
        const char* name;
        int entry;
    } texts[] = {{"L_SW_Desc", 301},
                 {"Btn_Prev", 307},
                 {"Btn_Next", 308},
                 {"CB_En_Con", 309},
                 {"CB_Update", 310},
                 {"Btn_Check_Update", 311},
                 {"Btn_OK", 312},
                 {"Btn_Cancel", 313},
                 {"CB_Soft_Set_Jump_Table", 320},
                 {"CB_DoubleClick_Auto_Size", 321}};
    for (const auto& t : texts)
        EXPECT_EQ(control(&window, t.name)->property("text").toString(), state.text(t.entry))
            << t.name;
    auto* pages = control<QTabWidget>(&window, "PC_Options");
    EXPECT_EQ(pages->tabText(0), state.text(302));
    EXPECT_EQ(pages->tabText(1), state.text(303));
    EXPECT_EQ(pages->tabText(2), state.text(319));
    // The window opens on the language page.
    EXPECT_EQ(pages->currentWidget(), control(&window, "TS_Language"));
}

// The window with the update boxes ticked, asking a server of the test's own.
class UpdateCheck : public SoftOptions {
protected:
    // Each test of this fixture reuses one window across its cases, hiding and reopening it, so a
    // check still running from one case can reach the next.
    void SetUp() override
    {
        SoftOptions::SetUp();
        window = std::make_unique<TFSoftOptions>(state, nullptr);
    }

    // The URL and time-out are set before showing; `stored` sets both update flags in the state
    // that the boxes start from on opening.
    void openAsking(const QString& host, bool stored = true)
    {
        window->versionChecker().setServiceUrl(VersionCheck::requestUrl(host));
        // 300 ms keeps the wait short when nothing answers.
        window->versionChecker().setTimeoutMs(300);
        state.Enable_Internet = stored;
        state.Enable_Update = stored;
        open(window.get());
        control<QTabWidget>(window.get(), "PC_Options")
            ->setCurrentWidget(control(window.get(), "TS_Con_Options"));
        notice = control<LinkLabel>(window.get(), "LL_Check_Update");
    }

    void waitForTheAnswer()
    {
        // Waits within QTest's default limit until the checker stops, then lets queued events
        // update the notice.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->versionChecker().isRunning(); }));
        QApplication::processEvents();
    }

    // Owned by the fixture; notice points into it and is valid only while this window lives.
    std::unique_ptr<TFSoftOptions> window;
    LinkLabel* notice = nullptr;
};

TEST_F(UpdateCheck, AnswerIsShownAsALinkOrAsPlainText)
{
    // Only a 200 answer with a version above the tool's own counts as newer; an HTTP error or a
    // missing server gives the same text as no update.
    const struct {
        const char* name;
        int status; // 0: nothing listens
        QByteArray body;
        bool newer;
    } cases[] = {
        {"newer", 200, "VER. 1.010", true},
        {"same", 200, "VER. 1.004", false},
        {"no version known", 200, "VER. 0.000", false},
        {"HTTP error", 500, "VER. 1.010", false},
        {"no server", 0, {}, false},
    };
    TestHttpServer server;
    // A loopback address on a free port, for the case where nothing answers.
    const QString silent = u"127.0.0.1:%1"_s.arg(TestHttpServer::unusedPort());
    for (const auto& c : cases) {
        server.answer(c.status, c.body);
        openAsking(c.status ? server.host() : silent);
        EXPECT_TRUE(notice->isHidden()) << c.name;
        click(window.get(), "Btn_Check_Update");
        waitForTheAnswer();
        EXPECT_TRUE(notice->isVisible()) << c.name;
        // Entry 314 is shown for a newer version, entry 315 for every other outcome.
        EXPECT_EQ(notice->text(), state.text(c.newer ? 314 : 315)) << c.name;
        // Sets about:blank as the last opened URL, so a click on a plain-text notice leaves it
        // unchanged while a link replaces it with the download page.
        UrlOpener::open(QUrl(u"about:blank"_s));
        QTest::mouseClick(notice, Qt::LeftButton);
        EXPECT_EQ(UrlOpener::lastUrl(),
                  c.newer ? MakerSite::downloadPage() : QUrl(u"about:blank"_s))
            << c.name;
        // Hidden so that the next case's openAsking shows it afresh.
        window->hide();
    }
}

// The button asks only when both boxes are ticked in the window, whatever is stored.
TEST_F(UpdateCheck, ButtonFollowsTheTickedBoxes)
{
    // Stored flags are false, so both boxes start unticked and the case ticks some; only both
    // ticked lets the click send a request.
    const struct {
        bool internet, update;
        int requests;
    } cases[] = {{true, true, 1}, {false, true, 0}, {true, false, 0}};
    TestHttpServer server;
    server.answer(200, "VER. 1.004");
    // The server counts requests over all cases, so the expected total grows with each case that
    // asked.
    int asked = 0;
    for (const auto& c : cases) {
        openAsking(server.host(), false);
        auto* internet = control<QCheckBox>(window.get(), "CB_En_Con");
        auto* update = control<QCheckBox>(window.get(), "CB_Update");
        if (c.internet)
            QTest::mouseClick(internet, Qt::LeftButton, {}, QPoint(6, internet->height() / 2));
        if (c.update)
            QTest::mouseClick(update, Qt::LeftButton, {}, QPoint(6, update->height() / 2));
        click(window.get(), "Btn_Check_Update");
        waitForTheAnswer();
        asked += c.requests;
        EXPECT_EQ(server.requestLines().size(), asked) << c.internet << c.update;
        window->hide();
    }
}

// While the service is asked the window says so and stays usable; an answer that comes after the
// window was closed changes nothing in it, unless the new opening asked again.
TEST_F(UpdateCheck, CheckingIsShownAndALateAnswerChangesNothing)
{
    // The server takes the request but never answers, so every check ends by the 300 ms time-out.
    TestHttpServer server;
    server.stayQuiet();
    for (const bool askedAgain : {false, true}) {
        openAsking(server.host());
        click(window.get(), "Btn_Check_Update");
        EXPECT_TRUE(notice->isVisible());
        // Entry 322 is the text shown while the check runs.
        EXPECT_EQ(notice->text(), state.text(322));
        auto* box = control<QCheckBox>(window.get(), "CB_Update");
        // The window still takes the click during the check: the box, ticked from the stored flag,
        // now unticks.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
        EXPECT_FALSE(box->isChecked()) << "the window answers while it waits";
        EXPECT_FALSE(control(window.get(), "Btn_Check_Update")->isEnabled());
        window->hide();

        // Reopened before the time-out, so the first check is still running.
        openAsking(server.host());
        ASSERT_TRUE(window->versionChecker().isRunning());
        // Without this click, the late time-out leaves the reopened window's notice hidden.
        if (askedAgain)
            click(window.get(), "Btn_Check_Update");
        waitForTheAnswer(); // the time-out, as the server never answers
        EXPECT_EQ(notice->isVisible(), askedAgain);
        if (askedAgain) {
            EXPECT_EQ(notice->text(), state.text(315));
        }
        window->hide();
    }
}

// The main window with a language file "Test" that gives entries of several windows texts of
// their own number.
class OptionsInTheTool : public SoftOptions {
protected:
    // Test.lng gets entries 15, 101, 302 and 1201 as "T15", "T101" and so on, each key padded to
    // four digits as in STR0015; English.lng has no entries, so English keeps the built-in texts.
    void SetUp() override
    {
        SoftOptions::SetUp();
        QByteArray file;
        for (int entry : {15, 101, 302, 1201})
            file += u"STR%1 = T%2\r\n"_s.arg(entry, 4, 10, QChar(u'0')).arg(entry).toUtf8();
        writeLanguage(u"Test"_s, file);
        writeLanguage(u"English"_s, {});
        // The main window works in the fixture's temporary folder, which is where Fabricor.xml is
        // written.
        main = std::make_unique<TFFabricoreFirmWare>(state, dir.path());
        open(main.get());
    }

    // Opens the options, picks "Test" (answering the question as given), then leaves with
    // `button`.
    void pickTest(MessageBox::Answer answer, const char* button)
    {
        // The callback must be in place before the click on Btn_Opz below opens the options as a
        // modal dialog.
        whenModalOpens<TFSoftOptions>([this, answer, button](TFSoftOptions* options) {
            MessageBox::setNextAnswer(answer);
            // Sorted, English takes slot L_L1 and Test slot L_L2.
            ASSERT_EQ(control<QLabel>(options, "L_L2")->text(), u"Test"_s);
            click(options, "L_L2");
            EXPECT_EQ(MessageBox::lastText(),
                      u"Do you want to change the Language from English to Test?"_s);
            // Read inside the dialog after the answer: a main-window button, the first tab and the
            // selected-language label.
            insideTexts = {control<QPushButton>(main.get(), "Btn_New")->text(),
                           control<QTabWidget>(options, "PC_Options")->tabText(0),
                           control<QLabel>(options, "L_Sel_Lang")->text()};
            click(options, button);
        });
        click(main.get(), "Btn_Opz");
    }

    // Returns Conf_Settings/lastlang/language from Fabricor.xml, or an empty string when the file
    // is missing or not XML.
    QString savedLanguage() const
    {
        pugi::xml_document document;
        const QByteArray bytes = TestSupport::readFile(dir.filePath(u"Fabricor.xml"_s));
        if (!document.load_buffer(bytes.constData(), size_t(bytes.size())))
            return {};
        return QString::fromUtf8(
            document.child("Conf_Settings").child("lastlang").child_value("language"));
    }

    std::unique_ptr<TFFabricoreFirmWare> main;
    // Filled by pickTest's callback while the dialog is open.
    QStringList insideTexts;
};

TEST_F(OptionsInTheTool, PickedLanguageShowsAtOnceCancelKeepsTheSettingOkStoresIt)
{
    pickTest(MessageBox::Answer::Yes, "Btn_Cancel");
    // With Yes, entries 15 and 302 already show Test's texts inside the dialog.
    EXPECT_EQ(insideTexts, (QStringList{u"T15"_s, u"T302"_s, u"Selected Language : Test"_s}));
    // Every window shows the new language after Cancel.
    EXPECT_EQ(control<QPushButton>(main.get(), "Btn_New")->text(), u"T15"_s);
    EXPECT_EQ(control<QLabel>(main->findChild<TFNew_Project*>(), "L_SW_Desc")->text(), u"T101"_s);
    EXPECT_EQ(control<QLabel>(main->findChild<TFIO_Link_Set_Access*>(), "L_SW_Desc")->text(),
              u"T1201"_s);
    // The setting and its file keep the earlier language.
    EXPECT_EQ(state.Language_Name, u"English"_s);
    // Cancel writes no settings file; closing the main window writes it, still with English.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"Fabricor.xml"_s)));
    main->close();
    EXPECT_EQ(savedLanguage(), u"English"_s);

    // Picked again and confirmed: stored at once.
    QFile::remove(dir.filePath(u"Fabricor.xml"_s));
    open(main.get());
    // The file was removed first, so the Test read back must come from OK itself.
    pickTest(MessageBox::Answer::Yes, "Btn_OK");
    EXPECT_EQ(state.Language_Name, u"Test"_s);
    EXPECT_EQ(savedLanguage(), u"Test"_s);
}

TEST_F(OptionsInTheTool, NoKeepsTheLanguage)
{
    pickTest(MessageBox::Answer::No, "Btn_OK");
    // With No, the texts stay English and the label keeps English.
    EXPECT_EQ(insideTexts,
              (QStringList{state.text(15), state.text(302), u"Selected Language : English"_s}));
    EXPECT_EQ(control<QPushButton>(main.get(), "Btn_New")->text(), u"New Configuration"_s);
    // OK still writes the file, with the unchanged English.
    EXPECT_EQ(savedLanguage(), u"English"_s);
}

// OK stores the boxes in the settings file at once and runs the update timer exactly when both
// update boxes are ticked; Cancel changes neither.
TEST_F(OptionsInTheTool, OkSavesTheBoxesAndSetsTheUpdateTimer)
{
    // Loopback only, should the timer ever fire here.
    main->versionChecker().setServiceUrl(
        VersionCheck::requestUrl(u"127.0.0.1:%1"_s.arg(TestHttpServer::unusedPort())));
    // A child of the main window, expected to run only after OK with both boxes ticked.
    auto* timer = control<QTimer>(main.get(), "Timer_Update");
    const struct {
        const char* button;
        bool internet, update;
        bool running;
        const char* saved; // enable_internet and enable_update in the file, or nullptr for none
    } cases[] = {
        {"Btn_Cancel", true, true, false, nullptr},
        {"Btn_OK", true, true, true, "11"},
        {"Btn_OK", true, false, false, "10"},
        {"Btn_OK", false, false, false, "00"},
    };
    for (const auto& c : cases) {
        QFile::remove(dir.filePath(u"Fabricor.xml"_s));
        // setChecked alone doesn't emit clicked, so clicked is emitted by hand to run the window's
        // handlers as a user click would.
        whenModalOpens<TFSoftOptions>([&c](TFSoftOptions* options) {
            for (const auto& [name, ticked] :
                 {std::pair{"CB_En_Con", c.internet}, std::pair{"CB_Update", c.update}}) {
                auto* box = control<QCheckBox>(options, name);
                box->setChecked(ticked);
                Q_EMIT box->clicked(ticked);
            }
            click(options, c.button);
        });
        click(main.get(), "Btn_Opz");
        EXPECT_EQ(timer->isActive(), c.running) << c.button << c.internet << c.update;
        if (!c.saved) {
            EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"Fabricor.xml"_s))) << c.button;
            continue;
        }
        const QByteArray saved = TestSupport::readFile(dir.filePath(u"Fabricor.xml"_s));
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer(saved.constData(), size_t(saved.size())));
        // The two child values are joined, as in "10", to compare with `saved`.
        const pugi::xml_node flags = document.child("Conf_Settings").child("lastinternet");
        EXPECT_EQ(std::string(flags.child_value("enable_internet")) +
                      flags.child_value("enable_update"),
                  c.saved);
    }
}

// Restoring a minimised window is the platform showing it again: what the user chose stays.
TEST_F(SoftOptions, RestoringAMinimisedWindowKeepsTheUnsavedChoices)
{
    TFSoftOptions window(state, nullptr);
    open(&window);
    auto* tabs = control<QTabWidget>(&window, "PC_Options");
    tabs->setCurrentWidget(control(&window, "TS_Soft_Settings"));
    // The first check box of the software settings page; its flipped tick must survive the
    // restore.
    QCheckBox* box = control(&window, "TS_Soft_Settings")->findChildren<QCheckBox*>().first();
    const bool before = box->isChecked();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    ASSERT_NE(box->isChecked(), before);

    window.setWindowState(Qt::WindowMinimized);
    // Short waits let the platform handle each state change.
    QTest::qWait(50);
    window.setWindowState(Qt::WindowNoState);
    QTest::qWait(50);

    EXPECT_NE(box->isChecked(), before);
    // The current tab must also stay as it was.
    EXPECT_EQ(tabs->currentWidget(), control(&window, "TS_Soft_Settings"));
}
} // namespace
