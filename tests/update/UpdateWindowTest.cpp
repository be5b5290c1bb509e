// The update window: its view, the address keys, what it remembers, and every outcome of a
// start, with a fake echo client (nothing is ever sent) and fake updaters that it starts.
#include "StandInUpdater.h"
#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "configuration/ConfigurationFlashHistory.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/FlashRecord.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterKey.h"
#include "shell/Configurations.h"
#include "state/AppState.h"
#include "support/ModalDialog.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "update/EchoClient.h"
#include "update/TFBoot.h"
#include "update/UpdateJob.h"
#include "update/Updater.h"
#include "widgets/BusyBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Answers, stays silent or fails at once, and notes what the window showed while it was asked.
class FakeEchoClient final : public EchoClient {
public:
    // Answer returns the request's size, Silence calls idle and then returns 0, and CannotSend
    // throws a KtError that carries m_error.
    enum class Reply { Answer, Silence, CannotSend };

    // What the fake saw on its last call; hosts keeps one entry per call.
    struct Seen {
        QStringList hosts;
        QString status;             // the window's status line during the test
        // False only if both buttons were disabled while the address was being tested.
        bool buttonsEnabled = true; // Btn_Update or Btn_Cancel enabled during the test
    };

    FakeEchoClient(Reply reply, Seen& seen, const TFBoot& window, QString error = {})
        : m_reply(reply)
        , m_seen(seen)
        , m_window(window)
        , m_error(std::move(error))
    {}

    int ping(const QString& host, const QByteArray& data, int /*timeoutMs*/,
             const std::function<void()>& idle) override
    {
        m_seen.hosts.append(host);
        // Read inside ping, so the status and buttons show the window as it was during the test,
        // not before or after it.
        m_seen.status = m_window.findChild<QLabel*>(u"L_Test_Status"_s)->text();
        m_seen.buttonsEnabled = m_window.findChild<QPushButton*>(u"Btn_Update"_s)->isEnabled() ||
                                m_window.findChild<QPushButton*>(u"Btn_Cancel"_s)->isEnabled();
        switch (m_reply) {
        case Reply::Answer:
            // Returning the whole request's size stands in for a reply.
            return int(data.size());
        case Reply::Silence:
            // idle runs once, so the window's waiting code runs as it would while a real client
            // waits.
            idle();
            return 0;
        case Reply::CannotSend:
            break;
        }
        // Reached only for CannotSend, since the other cases return.
        throw KtError(m_error);
    }

private:
    Reply m_reply;
    // Owned by the fixture, and shared by every client that useClient makes.
    Seen& m_seen;
    // The window owns this client, so the window outlives it.
    const TFBoot& m_window;
    QString m_error; // CannotSend: the client's error, in the user's words
};

class UpdateWindow : public WindowTestFixture {
protected:
    using Reply = FakeEchoClient::Reply;

    void SetUp() override
    {
        WindowTestFixture::SetUp();
        ASSERT_TRUE(Configurations::createConfiguration(state, u"Line 4"_s).passed);
        // Only loopback, should a real client ever be used by mistake.
        state.Last_IP_Address = u"127.0.0.1"_s;
        // The window is built after the state is set, so it reads the loopback address.
        window = std::make_unique<TFBoot>(state, nullptr);
        // An answering client is the default, and a test calls useClient to change it.
        useClient(Reply::Answer);
    }

    void TearDown() override
    {
        // The window is destroyed before the base fixture tears down the state it was built from.
        window.reset();
        WindowTestFixture::TearDown();
    }

    void useClient(Reply reply, const QString& error = {})
    {
        // The new client replaces the window's old one and writes into the same seen.
        window->setEchoClient(std::make_unique<FakeEchoClient>(reply, seen, *window, error));
    }

    void open()
    {
        window->show();
        // An active, exposed window is needed for key clicks and focus checks to work.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    template <typename T = QWidget> T* control(const QString& name) const
    {
        T* found = window->findChild<T*>(name);
        // EXPECT rather than ASSERT, so a missing control is reported and the test goes on.
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    // The address fields are named E_IP1 to E_IP4.
    QLineEdit* field(int number) const { return control<QLineEdit>(u"E_IP%1"_s.arg(number)); }
    // The four fields' texts, "|" between them.
    std::string fields() const
    {
        QStringList texts;
        for (int k = 1; k <= 4; ++k)
            texts.append(field(k)->text());
        // For example, the fields 192, 168, 7 and 15 give "192|168|7|15".
        return texts.join(u'|').toStdString();
    }
    // texts needs at least four entries; a split of "127.0..1" gives four, the third of them
    // empty.
    void setFields(const QStringList& texts)
    {
        for (int k = 1; k <= 4; ++k)
            field(k)->setText(texts[k - 1]);
    }
    void choose(int option, bool readBack)
    {
        // The combo box index is the option's number.
        control<QComboBox>(u"CB_Update_Options"_s)->setCurrentIndex(option);
        control<QCheckBox>(u"CB_Update_Option_Read_Back"_s)->setChecked(readBack);
    }
    int option() const { return control<QComboBox>(u"CB_Update_Options"_s)->currentIndex(); }
    bool readBack() const
    {
        return control<QCheckBox>(u"CB_Update_Option_Read_Back"_s)->isChecked();
    }
    void clickUpdate() { QTest::mouseClick(control(u"Btn_Update"_s), Qt::LeftButton); }
    void reopen()
    {
        // Cancel must hide the window, and opening it again makes it read the remembered choices
        // anew.
        QTest::mouseClick(control(u"Btn_Cancel"_s), Qt::LeftButton);
        ASSERT_FALSE(window->isVisible());
        open();
    }

    // The job and the updater both live in the tool's Exe_Folder.
    QString jobPath() const { return UpdateJob::jobPath(state.Exe_Folder); }
    QString updaterPath() const { return Updater::updaterPath(state.Exe_Folder); }
    // The pid file lies in the fixture's own folder, apart from the tool's files.
    QString pidPath() const { return dir.filePath(u"updater.pid"_s); }

    // The stand-in updater: it notes its process id and then follows `steps`.
    void writeUpdater(const QByteArray& steps)
    {
        // The pid step comes first, so the process id is written before any later step can sleep
        // or end the process.
        StandInUpdater::place(updaterPath(), "pid " + pidPath().toLocal8Bit() + '\n' + steps);
    }

    // Ends the stand-in that was left running, by its own process id and nothing else.
    void stopLeftUpdater()
    {
        StandInUpdater::end(TestSupport::readFile(pidPath()).trimmed().toLongLong());
    }

    void writeFirmware()
    {
        // These are the two files that options 0 and 1 need in MASTER.
        TestSupport::writeFile(state.Master_Folder + u"/Sim40512.sim"_s, "firmware");
        TestSupport::writeFile(state.Master_Folder + u"/web_files_io_link.bin"_s, "web");
    }

    struct Remembered {
        QString address;
        int option;
        bool readBack;
        // The defaulted operator== lets EXPECT_EQ compare all three choices at once.
        friend bool operator==(const Remembered&, const Remembered&) = default;
    };
    Remembered remembered() const
    {
        // These three fields are what the window keeps from a real start.
        return {state.Last_IP_Address, state.Update_Option_Index, state.Update_Read_Back};
    }

    std::unique_ptr<TFBoot> window;
    FakeEchoClient::Seen seen;
};

TEST_F(UpdateWindow, ViewMatchesItsTable)
{
    writeFirmware(); // the firmware is there: the first option is offered as before
    open();
    // The window has a fixed size of 449 by 230.
    EXPECT_EQ(window->size(), QSize(449, 230));
    EXPECT_EQ(window->windowTitle(), u"Update Device by Ethernet (UDP)"_s);
    const struct {
        const char* name;
        int height;
    } panels[] = {{"P_Title", 69}, {"P_IP_Address", 49}, {"P_Options", 72}, {"P_Button", 40}};
    // The panels stack with no gap: their tops are 0, 69, 118 and 190, and 190 plus 40 gives the
    // window's height of 230.
    int top = 0;
    for (const auto& panel : panels) {
        const QWidget* widget = control(QString::fromLatin1(panel.name));
        EXPECT_EQ(widget->height(), panel.height) << panel.name;
        EXPECT_EQ(widget->mapTo(window.get(), QPoint()).y(), top) << panel.name;
        top += panel.height;
    }
    for (int k = 1; k <= 4; ++k) {
        // The fields' left edges are 35, 91, 147 and 203.
        EXPECT_EQ(field(k)->geometry().left(), 35 + 56 * (k - 1)) << k;
        EXPECT_EQ(field(k)->width(), 41) << k;
    }

    const struct {
        const char* name;
        QString text; // empty: none
        QString hint;
    } shown[] = {
        {"L_SW_Code", u"KT40512"_s, {}},
        {"L_SW_Desc", u"Update Device Using the Ethernet Port"_s, {}},
        {"L_IP_Address", u"Insert the IP Address of Device"_s, {}},
        {"E_IP1", {}, u"Insert first byte of IP Address"_s},
        {"E_IP2", {}, u"Insert second byte of IP Address"_s},
        {"E_IP3", {}, u"Insert third byte of IP Address"_s},
        {"E_IP4", {}, u"Insert fourth byte of IP Address"_s},
        {"L_Update_Option", u"Select Update Options"_s, {}},
        {"CB_Update_Options", {}, u"Select the operation to do in update"_s},
        {"CB_Update_Option_Read_Back", u"Read Back"_s,
         u"Enable or disable the possibility to read back the Firmware/Configuration"_s},
        {"Btn_Cancel", u"Cancel"_s, u"Exit without to do the Update"_s},
        {"Btn_Update", u"Execute Update Firmware + Configuration"_s,
         u"Start the update of Device"_s},
    };
    for (const auto& s : shown) {
        const QWidget* widget = control(QString::fromLatin1(s.name));
        // An empty text or hint in the table means that property is not checked.
        if (!s.text.isEmpty()) {
            EXPECT_EQ(widget->property("text").toString(), s.text) << s.name;
        }
        if (!s.hint.isEmpty()) {
            EXPECT_EQ(widget->toolTip(), s.hint) << s.name;
        }
    }
    auto* options = control<QComboBox>(u"CB_Update_Options"_s);
    ASSERT_EQ(options->count(), 3);
    EXPECT_EQ(options->itemText(0), u"Firmware + Configuration"_s);
    EXPECT_EQ(options->itemText(1), u"Firmware"_s);
    EXPECT_EQ(options->itemText(2), u"Configuration"_s);
    // On opening, the first option is chosen, read-back is on, and the first field has the focus.
    EXPECT_EQ(option(), 0);
    EXPECT_TRUE(readBack());
    EXPECT_EQ(QApplication::focusWidget(), field(1));
}

// A tool shipped without firmware offers the configuration alone, whatever was used last; the
// items keep their places (the option's number is its index), and the button says what it does.
TEST_F(UpdateWindow, OffersWhatCanBeDoneAndTheButtonSaysIt)
{
    const struct {
        const char* name;
        QStringList firmware; // the files in MASTER
        int remembered;
        int offered;
    } cases[] = {
        {"no firmware, first option used last", {}, 0, 2},
        {"no firmware, firmware alone used last", {}, 1, 2},
        {"no firmware, configuration used last", {}, 2, 2},
        {"one firmware file missing", {u"Sim40512.sim"_s}, 1, 2},
        {"firmware there", {u"Sim40512.sim"_s, u"web_files_io_link.bin"_s}, 0, 0},
        {"firmware there, firmware alone used last",
         {u"Sim40512.sim"_s, u"web_files_io_link.bin"_s},
         1,
         1},
    };
    for (const auto& c : cases) {
        // Each case clears MASTER and then writes only its own firmware files.
        for (const QString& name : {u"Sim40512.sim"_s, u"web_files_io_link.bin"_s})
            QFile::remove(state.Master_Folder + u'/' + name);
        for (const QString& name : c.firmware)
            TestSupport::writeFile(state.Master_Folder + u'/' + name, "firmware");
        state.Update_Option_Index = c.remembered;
        open();
        // Whenever any firmware file is missing, option 2 is offered whatever was remembered; with
        // both files there, the remembered option stands.
        EXPECT_EQ(option(), c.offered) << c.name;
        window->hide();
    }

    open();
    auto* options = control<QComboBox>(u"CB_Update_Options"_s);
    ASSERT_EQ(options->count(), 3);
    const QString captions[] = {u"Execute Update Firmware + Configuration"_s,
                                u"Execute Update Firmware"_s, u"Execute Update Configuration"_s};
    // The order 1, 0, 2 makes every step change the index, including the step back to 0, so each
    // caption follows a real change.
    for (int k : {1, 0, 2}) {
        options->setCurrentIndex(k);
        EXPECT_EQ(control<QPushButton>(u"Btn_Update"_s)->text(), captions[k]) << k;
    }
    window->hide();
    // Only opening the window, in any case, shows no message.
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

TEST_F(UpdateWindow, DotKeyMovesToTheNextFieldAndInsertsNothing)
{
    open();
    setFields({u"10"_s, u"20"_s, u"30"_s, u"40"_s});
    for (int k = 1; k <= 4; ++k) {
        field(k)->setFocus();
        // The cursor goes to the end of the field, after its digits, before the period is sent.
        field(k)->end(false);
        QTest::keyClick(field(k), Qt::Key_Period);
        EXPECT_EQ(fields(), "10|20|30|40") << k;
        // From the last field the focus stays where it is.
        EXPECT_EQ(QApplication::focusWidget(), field(k < 4 ? k + 1 : 4)) << k;
    }
    // A whole address typed from the first field fills the four fields.
    field(1)->setFocus();
    // The selection makes the first typed digit replace "10".
    field(1)->selectAll();
    // Keys go to whichever field has the focus, so each period moves the typing on to the next
    // field.
    for (const char key : std::string_view("192.168.7.15"))
        QTest::keyClick(QApplication::focusWidget(), key);
    EXPECT_EQ(fields(), "192|168|7|15");
    // Typing alone tests no address.
    EXPECT_TRUE(seen.hosts.isEmpty());
}

TEST_F(UpdateWindow, OpeningShowsTheRememberedAddressWhenItIsOne)
{
    const struct {
        QString remembered;
        const char* expected;
    } cases[] = {
        {u" 10 . 1 . 2 . 3 "_s, "10|1|2|3"},
        {u"1.2.3.256"_s, "7|7|7|7"},
        {u"192.168.2"_s, "7|7|7|7"},
        {{}, "7|7|7|7"},
    };
    for (const auto& c : cases) {
        window->hide();
        // The fields are set while the window is hidden, so the 7s show whether opening wrote over
        // them.
        setFields({u"7"_s, u"7"_s, u"7"_s, u"7"_s});
        state.Last_IP_Address = c.remembered;
        open();
        EXPECT_EQ(fields(), c.expected) << c.remembered.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), field(1));
    }
}

TEST_F(UpdateWindow, EnterInAFieldStartsNothing)
{
    open();
    // Return in each field, the combo box and the checkbox.
    for (const char* name : {"E_IP1", "E_IP4", "CB_Update_Options", "CB_Update_Option_Read_Back"}) {
        QWidget* widget = control(QString::fromLatin1(name));
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        // Any event the key posted runs before the window is checked.
        QApplication::processEvents();
        EXPECT_TRUE(window->isVisible()) << name;
    }
    EXPECT_TRUE(seen.hosts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(jobPath()));
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
}

// A test that finds no device: its message, nothing written, nothing remembered, and the next
// opening shows the earlier choices. So does a cancelled window, and an address that is none,
// which is not tested at all.
TEST_F(UpdateWindow, FailedTestOrCancelKeepsTheEarlierChoices)
{
    writeFirmware(); // so that the earlier choice, the first option, is offered again
    const struct {
        const char* name;
        Reply reply;
        QString error; // what the client throws
        QString address;
        // With click false the window is cancelled and Btn_Update is never pressed.
        bool click;  // Btn_Update, or else Btn_Cancel
        bool tested; // the client was asked
        QString message;
    } cases[] = {
        {"no answer",
         Reply::Silence,
         {},
         u"127.0.0.1"_s,
         true,
         true,
         u"Device not found at 127.0.0.1"_s},
        {"no address", Reply::Answer, {}, u"127.0..1"_s, true, false, state.text(1437)},
        {"no socket", Reply::CannotSend, u"no ICMP socket here"_s, u"127.0.0.1"_s, true, true,
         u"no ICMP socket here"_s},
        {"cancel", Reply::Answer, {}, u"127.0.0.1"_s, false, false, {}},
    };
    for (const auto& c : cases) {
        MessageBox::clearShown();
        seen = {};
        useClient(c.reply, c.error);
        open();
        // Taken after opening, since opening itself may change nothing that is remembered.
        const Remembered before = remembered();
        setFields(c.address.split(u'.'));
        // These choices differ from the remembered 0 and true, so finding the old values later
        // proves nothing was saved.
        choose(2, false);
        if (c.click) {
            clickUpdate();
            EXPECT_EQ(MessageBox::shownTexts(), QStringList{c.message}) << c.name;
            EXPECT_TRUE(window->isVisible()) << c.name;
        }
        if (c.tested) {
            // seen.status is read from inside ping, so it shows the line as it stood during the
            // test.
            EXPECT_EQ(seen.status, u"Testing %1 ..."_s.arg(c.address)) << c.name;
            EXPECT_FALSE(seen.buttonsEnabled) << c.name;
        } else {
            EXPECT_TRUE(seen.hosts.isEmpty()) << c.name;
        }
        EXPECT_FALSE(QFileInfo::exists(jobPath())) << c.name;
        EXPECT_EQ(remembered(), before) << c.name;
        reopen();
        // After reopening, the earlier choices show again.
        EXPECT_EQ(option(), 0) << c.name;
        EXPECT_TRUE(readBack()) << c.name;
    }
}

// The system's parsers refuse leading zeros: the address is tested, written and remembered as
// the plain numbers of its fields, which keep what was typed.
TEST_F(UpdateWindow, FieldsWithLeadingZerosAreTestedWrittenAndRememberedPlain)
{
    writeFirmware();
    // An updater that ends at once with 0 lets the start succeed.
    writeUpdater("exit 0");
    open();
    // Each field holds a number that has spaces or leading zeros around it.
    setFields({u" 127"_s, u"000"_s, u"00 "_s, u"001"_s});
    choose(2, false);
    clickUpdate();
    // Only which host was tested matters here, not how many requests were sent.
    seen.hosts.removeDuplicates(); // one test sends several requests
    EXPECT_EQ(seen.hosts, QStringList{u"127.0.0.1"_s});
    EXPECT_EQ(seen.status, u"Testing 127.0.0.1 ..."_s);
    EXPECT_TRUE(TestSupport::readFile(jobPath()).contains("<IP_Address_Dev>127.0.0.1<"));
    EXPECT_EQ(state.Last_IP_Address, u"127.0.0.1"_s);
    // The fields keep exactly what was typed, spaces and zeros included.
    EXPECT_EQ(fields(), " 127|000|00 |001");
}

// Options 0 and 1 need the two firmware files of MASTER: without them nothing is tested or
// started, and the message names every file missing at once.
TEST_F(UpdateWindow, MissingFirmwareIsRefusedBeforeAnythingStarts)
{
    // The updater is there, so only the missing firmware can stop the start.
    writeUpdater("exit 0");
    open();
    for (int option : {0, 1}) {
        MessageBox::clearShown();
        choose(option, true);
        clickUpdate();
        // One click shows exactly one message.
        ASSERT_EQ(MessageBox::shownTexts().size(), 1) << option;
        EXPECT_EQ(
            MessageBox::lastText(),
            u"The firmware files \"%1\", \"%2\" are missing: the update was not started."_s.arg(
                QDir::toNativeSeparators(state.Master_Folder + u"/Sim40512.sim"_s),
                QDir::toNativeSeparators(state.Master_Folder + u"/web_files_io_link.bin"_s)))
            << option;
    }
    EXPECT_TRUE(seen.hosts.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(jobPath()));
    EXPECT_FALSE(QFileInfo::exists(pidPath()));
}

// Every end of the updater, seen through the busy box while it runs.
TEST_F(UpdateWindow, UpdaterOutcomes)
{
    writeFirmware();
    const struct {
        const char* name;
        const char* updater; // the stand-in's steps; nullptr: no updater
        int limitMs;
        QString message; // a part of the one message shown
        bool started;
    } cases[] = {
        {"ends after 2 s", "sleep 2000", Updater::LimitMs, u"finished without an error"_s, true},
        {"ends with an error code", "sleep 500\nexit 3", Updater::LimitMs, u"exit code 3"_s, true},
        {"still running at the limit", "sleep 60000", 1500, u"still running on its own"_s, true},
        {"missing", nullptr, Updater::LimitMs, QDir::toNativeSeparators(updaterPath()), false},
    };
    for (const auto& c : cases) {
        MessageBox::clearShown();
        // The updater, pid file and job are removed so nothing left from an earlier case counts.
        QFile::remove(updaterPath());
        QFile::remove(pidPath());
        QFile::remove(jobPath());
        if (c.updater)
            writeUpdater(c.updater);
        window->setUpdaterLimit(c.limitMs);
        open();
        const Remembered before = remembered();
        setFields({u"127"_s, u"0"_s, u"0"_s, u"1"_s});
        choose(2, false);

        QString busyText;
        bool windowBlocked = false;
        if (c.updater) {
            whenModalOpens<BusyBox>([&](BusyBox* box) {
                // Read when the busy box opens: the window's button must then be disabled.
                windowBlocked = !control(u"Btn_Update"_s)->isEnabled();
                // Read it after its first ticks, while it is still open.
                QTimer::singleShot(300, box, [&busyText, box] { busyText = box->text(); });
            });
        }
        clickUpdate();

        EXPECT_TRUE(QFileInfo::exists(jobPath())) << c.name;
        ASSERT_EQ(MessageBox::shownTexts().size(), 1) << c.name;
        EXPECT_TRUE(MessageBox::lastText().contains(c.message)) << c.name;
        if (c.updater) {
            EXPECT_TRUE(busyText.startsWith(u"The updater has been running for "_s)) << c.name;
            // The limit is shown in whole seconds: 1500 ms shows as "1 s" by integer division.
            EXPECT_TRUE(busyText.endsWith(u" s of at most %1 s"_s.arg(c.limitMs / 1000))) << c.name;
            EXPECT_TRUE(windowBlocked) << c.name;
            EXPECT_TRUE(QFileInfo::exists(pidPath())) << c.name;
        }
        if (c.limitMs != Updater::LimitMs)
            stopLeftUpdater();
        EXPECT_TRUE(window->isVisible()) << c.name;
        EXPECT_EQ(fields(), "127|0|0|1") << c.name;

        // What a real start remembers, the next opening shows.
        const Remembered after = remembered();
        EXPECT_EQ(after, (c.started ? Remembered{u"127.0.0.1"_s, 2, false} : before)) << c.name;
        reopen();
        EXPECT_EQ(option(), after.option) << c.name;
        EXPECT_EQ(readBack(), after.readBack) << c.name;
        // The state is reset for the next case, so it starts with the first option again.
        state.Update_Option_Index = 0;
        state.Update_Read_Back = true;
        window->hide();
    }
}

// With the configuration's flashes: what changed since the last flash to the address typed is
// shown before the update, and a successful update is recorded.
class UpdateWindowFlashes : public UpdateWindow {
protected:
    void SetUp() override
    {
        UpdateWindow::SetUp();
        // The history lives in Exe_Folder; the window gets a raw pointer to it.
        history = std::make_unique<ConfigurationFlashHistory>(state.Exe_Folder, state.Texts);
        window->setFlashHistory(history.get());
        BankCompiler banks;
        // The configuration's banks are compiled and saved before any update runs.
        banks.Compile_Banks(ConfigurationFolder(state.Conf_Folder, state.Exe_Folder).sources());
        banks.Save_Banks(state.Conf_Folder);
        writeFirmware();
    }
    void TearDown() override
    {
        // The window goes before history, to which it holds a raw pointer.
        window.reset();
        UpdateWindow::TearDown();
    }

    QString lastFlash() const { return control<QLabel>(u"L_Last_Flash"_s)->text(); }
    // The newest record for the address the tests flash to.
    QString record() const { return FlashRecord::latest(state.Conf_Folder, u"127.0.0.1"_s); }
    void update(const QByteArray& steps)
    {
        MessageBox::clearShown();
        writeUpdater(steps);
        setFields({u"127"_s, u"0"_s, u"0"_s, u"1"_s});
        choose(2, false);
        clickUpdate();
    }

    std::unique_ptr<ConfigurationFlashHistory> history;
};

TEST_F(UpdateWindowFlashes, ShowsTheChangesSinceTheLastFlashToTheAddress)
{
    open();
    setFields({u"127"_s, u"0"_s, u"0"_s, u"1"_s});
    // No flash has been recorded for the address yet.
    EXPECT_EQ(lastFlash(), u"Never flashed from here"_s);
    update("exit 0");
    ASSERT_EQ(MessageBox::shownTexts().size(), 1) << MessageBox::lastText().toStdString();
    ASSERT_FALSE(record().isEmpty());
    // Right after a flash, nothing has changed since it.
    EXPECT_EQ(lastFlash(), u"Changes since the last flash to 127.0.0.1: 0"_s);

    const QString parameters = state.Conf_Folder + u"/ParGen.xml"_s;
    ParameterSet edited = ParGenFile::read(parameters);
    // A single edited parameter counts as one change.
    edited.setValue(ParameterKey::MQTT_Server_Port, u"1884"_s);
    ParGenFile::write(edited, parameters);
    reopen();
    EXPECT_EQ(lastFlash(), u"Changes since the last flash to 127.0.0.1: 1"_s);
    // Another address was never flashed.
    field(4)->setText(u"2"_s);
    EXPECT_EQ(lastFlash(), u"Never flashed from here"_s);
}

TEST_F(UpdateWindowFlashes, OnlyASuccessfulUpdateIsRecorded)
{
    open();
    update("exit 3");
    EXPECT_EQ(MessageBox::shownTexts().size(), 1);
    // An updater that exits with 3 leaves no record.
    EXPECT_EQ(record(), QString());
}

TEST_F(UpdateWindowFlashes, ARecordThatCannotBeWrittenIsSaidAfterTheSuccess)
{
    // A plain file named "flashed" in the configuration folder keeps the record from being
    // written, as the second message shows.
    TestSupport::writeFile(state.Conf_Folder + u"/flashed"_s, "in the way");
    open();
    update("exit 0");
    // The success message comes first, and the one about the record follows it.
    ASSERT_EQ(MessageBox::shownTexts().size(), 2);
    EXPECT_TRUE(MessageBox::shownTexts()[0].contains(u"finished without an error"_s));
    EXPECT_TRUE(MessageBox::shownTexts()[1].startsWith(
        u"The update succeeded, but its record could not be written: "_s))
        << MessageBox::shownTexts()[1].toStdString();
}

} // namespace
