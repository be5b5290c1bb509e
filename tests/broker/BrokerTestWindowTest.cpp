// The broker test window as the parameter window opens it: what it says before anything is
// tried, Start against a broker of the test's own, a silent listener and addresses the loopback
// limit refuses, Cancel and Escape while it connects.

#include "BrokerAddresses.h"
#include "BrokerWindowTestSupport.h"
#include "broker/BrokerOutcome.h"
#include "broker/BrokerTexts.h"
#include "broker/TFBrokerTest.h"
#include "common/TextFormat.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterSet.h"
#include "parameters/TFParGen.h"
#include "shell/Configurations.h"
#include "support/ModalDialog.h"
#include "support/MosquittoBroker.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using BrokerWindowTest::button;
using BrokerWindowTest::labelText;

using Key = ParameterKey;

// The port the test data give brokers that are never reached.
constexpr int Test_Data_Port = 18830;

// Waits, without judging the time it takes, until the status is no longer the count-down.
QString outcomeOf(QWidget* window, const QString& countDownStart)
{
    // Polls every 50 ms for up to 600 tries, about 30 s, while the status still opens with the
    // count-down text. It returns whatever the status then says, so a status still counting down
    // after that time fails at the caller's comparison instead of hanging the test.
    for (int tries = 0; tries < 600 && labelText(window, u"L_Status"_s).startsWith(countDownStart);
         ++tries)
        QTest::qWait(50);
    // Reads the label again rather than reusing the last value the loop saw, so a status that
    // changed during the final wait is returned.
    return labelText(window, u"L_Status"_s);
}

class BrokerTestWindow : public WindowTestFixture {
protected:
    void SetUp() override
    {
        WindowTestFixture::SetUp();
        // Stops the test unless outgoing broker addresses are limited to loopback, so no case
        // below can reach a real broker.
        ASSERT_TRUE(BrokerAddresses::loopbackOnly());
        ASSERT_TRUE(Configurations::createConfiguration(state, u"Line 4"_s).passed);
    }

    // Starts from the configuration's saved ParGen file and overrides only server, port and client
    // ID. Every other setting, TLS included, is the configuration's own unless a test changes it.
    ParameterSet parameters(const QString& server, int port, const QString& clientId) const
    {
        ParameterSet set = ParGenFile::read(state.File_ParGen);
        set.setValue(Key::MQTT_Server_URL, server);
        set.setValue(Key::MQTT_Server_Port, QString::number(port));
        set.setValue(Key::MQTT_Client_ID, clientId);
        return set;
    }

    // Opens the test window for `set` and runs `act` in it; the window is closed afterwards.
    void walk(const ParameterSet& set, const std::function<void(TFBrokerTest*)>& act)
    {
        // Test_Parameters runs this window modally and returns only after it closes, so the
        // callback must be registered first.
        TFBrokerTest window(state, nullptr);
        bool acted = false;
        whenModalOpens<TFBrokerTest>([&](TFBrokerTest* shown) {
            act(shown);
            acted = true;
            // Closing the window here is what ends the modal run and lets Test_Parameters return.
            shown->reject();
        });
        window.Test_Parameters(set, u"Set Communication"_s);
        // Fails when the window never opened modally, because the callback would then not have
        // run.
        EXPECT_TRUE(acted);
    }

    // Keeps the part of entry 2036 before its first '%', the fixed opening of the count-down. The
    // rest, after the placeholder, changes as time passes, so only this prefix can be compared.
    QString countDownStart() const { return state.text(2036).section(u'%', 0, 0); }
};

TEST_F(BrokerTestWindow, OpensFromTheMqttPanelWithTheUnsavedSettingsAndTriesNothingBeforeStart)
{
    // A listener that accepts TCP connections but never speaks MQTT, so an attempt stays in the
    // count-down until cancelled. It also shows whether and when anything connects.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TFParGen parGen(state, nullptr);
    ASSERT_TRUE(parGen.FormShow());
    parGen.show();
    // Edits the user has not saved.
    parGen.findChild<QLineEdit*>(u"E_MQTT_Server"_s)->setText(u"127.0.0.1"_s);
    // The port typed in is the listener's own, chosen by the system when it started listening.
    parGen.findChild<QLineEdit*>(u"E_MQTT_Server_Port"_s)
        ->setText(QString::number(silent.serverPort()));
    parGen.findChild<QLineEdit*>(u"E_MQTT_Client_ID"_s)->setText(u"plant-7"_s);
    const QString broker = u"127.0.0.1:%1"_s.arg(silent.serverPort());

    // The button lives in the parameter window; it must take the unsaved field values, not the
    // file.
    QPushButton* test = button(&parGen, u"Btn_Broker_Test"_s);
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->text(), state.text(2020));
    EXPECT_EQ(test->toolTip(), state.text(2021));
    EXPECT_TRUE(test->isVisibleTo(&parGen));

    bool acted = false;
    whenModalOpens<TFBrokerTest>([&](TFBrokerTest* window) {
        acted = true;
        EXPECT_EQ(window->windowTitle(), state.text(2022));
        EXPECT_EQ(labelText(window, u"L_Broker"_s), broker);
        // The test client's ID is the converter's ID with "-check" appended, e.g. "plant-7"
        // becomes "plant-7-check".
        EXPECT_EQ(labelText(window, u"L_Client_ID"_s), u"plant-7-check"_s);
        EXPECT_EQ(labelText(window, u"L_Client_ID_Reason"_s),
                  u"The converter's client ID \"plant-7\" with \"-check\" added: a second client "
                  u"with the converter's own ID would throw the converter off the broker."_s);
        // Entry 2037 is what the status says before Start, with nothing tried yet.
        EXPECT_EQ(labelText(window, u"L_Status"_s), state.text(2037));
        EXPECT_FALSE(window->findChild<QLabel*>(u"L_Notes"_s)->isVisibleTo(window));
        // Nothing is tried before Start.
        EXPECT_FALSE(silent.waitForNewConnection(300));

        QTest::mouseClick(button(window, u"Btn_Start"_s), Qt::LeftButton);
        EXPECT_TRUE(silent.waitForNewConnection(10000)) << "Start connects";
        // Only the fixed prefix is compared, since the remainder of the count-down keeps changing.
        EXPECT_TRUE(labelText(window, u"L_Status"_s).startsWith(countDownStart()));
        EXPECT_FALSE(button(window, u"Btn_Start"_s)->isEnabled());
        EXPECT_TRUE(button(window, u"Btn_Stop"_s)->isEnabled());

        // Cancel returns at once, with the step said.
        QTest::mouseClick(button(window, u"Btn_Stop"_s), Qt::LeftButton);
        // The expected status is built from a BrokerOutcome for the Cancelled step and the same
        // broker. The window must render it through the same outcome text for the strings to
        // match.
        BrokerOutcome cancelled;
        cancelled.step = BrokerOutcome::Step::Cancelled;
        cancelled.broker = broker;
        EXPECT_EQ(labelText(window, u"L_Status"_s), cancelled.text(state.Texts));
        EXPECT_TRUE(button(window, u"Btn_Start"_s)->isEnabled());
        EXPECT_FALSE(button(window, u"Btn_Stop"_s)->isEnabled());
        // Closes the window so the click on the test button below can return.
        window->reject();
    });
    // The click opens the window modally; the callback above runs inside it.
    QTest::mouseClick(test, Qt::LeftButton);
    EXPECT_TRUE(acted);
    // The test took the window's values; the file still holds the saved ones.
    EXPECT_NE(ParGenFile::read(state.File_ParGen).value(Key::MQTT_Client_ID), u"plant-7"_s);
}

TEST_F(BrokerTestWindow, ConnectsToABrokerOfTheTestsOwn)
{
    // Leaves this test out when no Mosquitto broker can be run on this machine.
    KT_REQUIRE_MOSQUITTO();
    const TestSupport::MosquittoBroker broker;
    ASSERT_TRUE(broker.isRunning());
    // The broker listens on loopback, so the address refusal does not apply.
    walk(parameters(u"127.0.0.1"_s, broker.port(), u"plant-7"_s), [&](TFBrokerTest* window) {
        QTest::mouseClick(button(window, u"Btn_Start"_s), Qt::LeftButton);
        const QString outcome = outcomeOf(window, countDownStart());
        // Only the text before the first '%' of the Connected entry is fixed. The broker's address
        // is appended to it to match the start of the outcome.
        const QString connected = state.text(BrokerTexts::Connected).section(u'%', 0, 0);
        EXPECT_TRUE(outcome.startsWith(connected + broker.address())) << outcome.toStdString();
        // After a success Start is enabled again, so the same settings can be tried twice in one
        // window.
        EXPECT_TRUE(button(window, u"Btn_Start"_s)->isEnabled()) << "it can be tried again";
    });
}

// Brokers of the test data are never reached: names and addresses other than loopback are
// refused before a packet leaves; settings that cannot be tried are said without Start.
struct RefusalCase {
    const char* name;
    const char* server;
    bool tls;
    bool serverAuthentication; // with TLS: the broker's certificate is checked, so a CA is needed
    bool tried;                // Start is offered and gives the step
    int entry;                 // the step's or the refusal's entry
};

// googletest prints a case through this in test names and failure messages, instead of dumping the
// struct's bytes.
void PrintTo(const RefusalCase& c, std::ostream* out)
{
    *out << c.name;
}

class BrokerTestRefusal : public BrokerTestWindow,
                          public testing::WithParamInterface<RefusalCase> {};

TEST_P(BrokerTestRefusal, IsSaidInTheWindow)
{
    const RefusalCase& c = GetParam();
    // Every case uses Test_Data_Port, so an attempt that did leave the machine would go to a port
    // no broker of the test data answers.
    ParameterSet set = parameters(QString::fromLatin1(c.server), Test_Data_Port, u"plant-7"_s);
    set.setOn(Key::TLS_Enable, c.tls);
    set.setOn(Key::TLS_En_Server_Auth, c.serverAuthentication);
    const QString broker = u"%1:%2"_s.arg(QString::fromLatin1(c.server)).arg(Test_Data_Port);
    walk(set, [&](TFBrokerTest* window) {
        QPushButton* start = button(window, u"Btn_Start"_s);
        // Start is enabled exactly when the case can be tried. A case that cannot be tried shows
        // its reason at once.
        EXPECT_EQ(start->isEnabled(), c.tried);
        if (!c.tried) {
            EXPECT_EQ(labelText(window, u"L_Status"_s), state.text(c.entry));
            return;
        }
        QTest::mouseClick(start, Qt::LeftButton);
        // The refusal comes only after Start, with the entry filled with the broker address.
        EXPECT_EQ(outcomeOf(window, countDownStart()),
                  TextFormat::printf(state.text(c.entry), broker));
    });
}

// The last argument names each instance after its case, e.g.
// Brokers/BrokerTestRefusal.IsSaidInTheWindow/TlsWithoutCa.
INSTANTIATE_TEST_SUITE_P(
    Brokers, BrokerTestRefusal,
    testing::Values(
        RefusalCase{"Name", "broker.plant", false, false, true, BrokerTexts::Address_Refused},
        RefusalCase{"Address", "10.1.2.3", false, false, true, BrokerTexts::Address_Refused},
        RefusalCase{"NoServer", "", false, false, false, BrokerTexts::No_Server},
        RefusalCase{"TlsWithoutCa", "10.1.2.3", true, true, false, BrokerTexts::Tls_Without_Ca},
        // Without server authentication the converter needs no CA, and neither does the test.
        RefusalCase{"TlsWithoutServerAuthentication", "10.1.2.3", true, false, true,
                    BrokerTexts::Address_Refused}),
    [](const testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(BrokerTestWindow, SaysWhatThisClientCannotDoAsTheConverterWill)
{
    // The ID has 24 characters; "-check" brings it to 30.
    ParameterSet set = parameters(u"127.0.0.1"_s, Test_Data_Port, u"line-4-filling-station-7"_s);
    // A keep alive of 2 s is below the 5 s the test falls back to, which triggers the first note.
    set.setValue(Key::MQTT_Keep_Alive, u"2"_s);
    walk(set, [&](TFBrokerTest* window) {
        auto* notes = window->findChild<QLabel*>(u"L_Notes"_s);
        EXPECT_TRUE(notes->isVisibleTo(window));
        EXPECT_EQ(
            notes->text(),
            u"The converter's keep alive of 2 s is shorter than the client library allows: "
            u"the test uses 5 s\nWith its suffix the client id line-4-filling-station-7-check "
            u"has 30 bytes, more than the 23 that every broker must take: a broker that "
            u"refuses it may still take the converter's own id"_s);
        // The long ID is still used, not shortened; the note only warns that a broker may refuse
        // it.
        EXPECT_EQ(labelText(window, u"L_Client_ID"_s), u"line-4-filling-station-7-check"_s);
    });
}

TEST_F(BrokerTestWindow, EscapeWhileConnectingGivesUpAndCloses)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // The window is created before the callback is registered, but opens only in Test_Parameters
    // below.
    TFBrokerTest window(state, nullptr);
    bool closed = false;
    whenModalOpens<TFBrokerTest>([&](TFBrokerTest* shown) {
        QTest::mouseClick(button(shown, u"Btn_Start"_s), Qt::LeftButton);
        ASSERT_TRUE(silent.waitForNewConnection(10000));
        // Escape during the count-down must give up the attempt and close the window in one step.
        QTest::keyClick(shown, Qt::Key_Escape);
        closed = !shown->isVisible();
        // If Escape left the window open, it is closed here so the test ends instead of waiting in
        // the modal run.
        if (!closed)
            shown->reject();
    });
    // Closing by Escape counts as a rejection, so the dialog's result is Rejected.
    EXPECT_EQ(window.Test_Parameters(parameters(u"127.0.0.1"_s, silent.serverPort(), u"plant-7"_s),
                                     u"Set Communication"_s),
              QDialog::Rejected);
    EXPECT_TRUE(closed);
}

TEST_F(BrokerTestWindow, AConverterWithoutClientIdIsSaidSo)
{
    // An empty client ID gets no suffix: the ID label stays empty and entry 2027 gives the reason.
    walk(parameters(u"127.0.0.1"_s, Test_Data_Port, QString()), [&](TFBrokerTest* window) {
        EXPECT_EQ(labelText(window, u"L_Client_ID"_s), QString());
        EXPECT_EQ(labelText(window, u"L_Client_ID_Reason"_s), state.text(2027));
    });
}

} // namespace
