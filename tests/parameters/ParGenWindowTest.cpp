#include "ParGenWindowFixture.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/PortLayout.h"
#include "iolink/VariantFit.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterKeys.h"
#include "shell/Configurations.h"
#include "state/AppState.h"
#include "support/TestSupport.h"
#include "widgets/CategoryPanel.h"
#include "widgets/MessageBox.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Key = ParameterKey;

// New gives the window its default values, a width of 460 and eight expanded panels with numbered
// captions.
TEST_F(ParGenWindow, NewConfigurationShowsTheDefaultArrangement)
{
    open();
    EXPECT_EQ(window->windowTitle(), u"Set Communication"_s);
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(control<QLineEdit>(u"E_Ethernet_IP1"_s)->text(), u"192"_s);
    EXPECT_EQ(control<QLineEdit>(u"E_MQTT_Server_Port"_s)->text(), u"1883"_s);
    EXPECT_EQ(control<QLineEdit>(u"E_MQTT_Client_ID"_s)->text(), u"Line4"_s);
    EXPECT_EQ(control<QLineEdit>(u"E_NTP_Poll_Time"_s)->text(), u"1000"_s);
    EXPECT_EQ(control<QComboBox>(u"CB_WiFi_Channel"_s)->currentText(), u"1"_s);
    EXPECT_EQ(control<QComboBox>(u"CB_WiFi_Max_Client"_s)->currentText(), u"1"_s);
    EXPECT_EQ(control<QComboBox>(u"CB_IOLink_SelectDevice"_s)->currentText(), u"GW40512-A1-4A"_s);

    EXPECT_EQ(shownRows(u"CP_MQTT"_s),
              (QStringList{u"L_MQTT_Server"_s, u"L_MQTT_Server_Port"_s, u"L_MQTT_Client_ID"_s,
                           u"L_MQTT_Keep_Alive"_s, u"CB_MQTT_Clean_Session"_s,
                           u"CB_MQTT_WillFlag"_s, u"CB_MQTT_PublishTopicConnection"_s,
                           u"L_MQTT_Username"_s, u"L_MQTT_Password"_s}));
    EXPECT_EQ(shownRows(u"CP_TLS"_s), QStringList{u"CB_TLS_Enable"_s});
    EXPECT_EQ(shownRows(u"CP_WiFi"_s),
              (QStringList{u"L_WiFi_Type"_s, u"L_WiFi_IP"_s, u"L_WiFi_SM"_s, u"CB_WiFi_En_Gat"_s,
                           u"CB_WiFi_En_DNS"_s, u"L_WiFi_Port"_s, u"L_WiFi_SSID"_s,
                           u"L_WiFi_Secure_Type"_s, u"CB_WiFi_En_DHCP"_s, u"L_WiFi_Max_Client"_s,
                           u"L_WiFi_Channel"_s}));
    EXPECT_EQ(shownRows(u"CP_Ethernet"_s),
              (QStringList{u"L_Ethernet_IP"_s, u"L_Ethernet_SM"_s, u"CB_Ethernet_En_GAT"_s}));
    // The Wi-Fi DHCP switch of the Ethernet connection is greyed on a new configuration.
    EXPECT_FALSE(control<QCheckBox>(u"CB_EthConn_En_DHCP_WiFi"_s)->isEnabled());

    const char* captions[] = {"1. Ethernet Connection",
                              "2. IO-Link",
                              "3. MQTT",
                              "4. Ethernet",
                              "5. Wi-Fi",
                              "6. TLS (Transport Layer Security)",
                              "7. NTP (Network Time Protocol)",
                              "8. WebServer"};
    // Panels are matched with captions by index, so findChildren must list them in their numbered
    // order.
    const QList<CategoryPanel*> panels = window->findChildren<CategoryPanel*>();
    ASSERT_EQ(panels.size(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(panels[i]->caption(), QString::fromUtf8(captions[i]));
        EXPECT_TRUE(panels[i]->isExpanded());
    }
}

TEST_F(ParGenWindow, SwitchesInsertTheirRows)
{
    open();
    // Tops are taken before the switch so that the shift of the rows below can be measured.
    const int publishTop = control(u"CB_MQTT_PublishTopicConnection"_s)->y();
    const int passwordTop = control(u"L_MQTT_Password"_s)->y();
    tick(u"CB_MQTT_WillFlag"_s);
    // From the sixth row on, the Will flag is followed by its four rows, then the publish switch.
    EXPECT_EQ(shownRows(u"CP_MQTT"_s).mid(5, 6),
              (QStringList{u"CB_MQTT_WillFlag"_s, u"L_MQTT_Will_TopicName"_s,
                           u"L_MQTT_Will_Message"_s, u"CB_MQTT_Will_Retained"_s,
                           u"L_MQTT_Will_QoS"_s, u"CB_MQTT_PublishTopicConnection"_s}));
    // Four rows were inserted, and the rows below moved down by 4 * 28 pixels, 28 for each row.
    EXPECT_EQ(control(u"CB_MQTT_PublishTopicConnection"_s)->y(), publishTop + 4 * 28);
    EXPECT_EQ(control(u"L_MQTT_Password"_s)->y(), passwordTop + 4 * 28);

    tick(u"CB_MQTT_PublishTopicConnection"_s);
    // With the four Will rows the publish switch is now the eleventh row, followed by its three
    // rows.
    EXPECT_EQ(shownRows(u"CP_MQTT"_s).mid(10, 4),
              (QStringList{u"CB_MQTT_PublishTopicConnection"_s, u"L_MQTT_Connection_TopicName"_s,
                           u"L_MQTT_Connection_Message"_s, u"CB_MQTT_Connection_Retained"_s}));

    tick(u"CB_TLS_Enable"_s);
    // Enabling TLS shows its two authentication switches; each of these adds its own rows below
    // it.
    EXPECT_EQ(shownRows(u"CP_TLS"_s), (QStringList{u"CB_TLS_Enable"_s, u"CB_TLS_En_Server_Auth"_s,
                                                   u"CB_TLS_En_Client_Auth"_s}));
    tick(u"CB_TLS_En_Server_Auth"_s);
    tick(u"CB_TLS_En_Client_Auth"_s);
    EXPECT_EQ(shownRows(u"CP_TLS"_s),
              (QStringList{u"CB_TLS_Enable"_s, u"CB_TLS_En_Server_Auth"_s, u"L_TLS_Server_Cert"_s,
                           u"CB_TLS_En_Client_Auth"_s, u"L_TLS_Client_Cert"_s,
                           u"L_TLS_Client_Cert_Key"_s, u"L_TLS_Client_Cert_Key_Pass"_s}));
    // Switching TLS off hides every row under it, even those of the authentication switches still
    // ticked.
    tick(u"CB_TLS_Enable"_s);
    EXPECT_EQ(shownRows(u"CP_TLS"_s), QStringList{u"CB_TLS_Enable"_s});
}

TEST_F(ParGenWindow, WiFiRowsFollowTheRole)
{
    open();
    // Access point: the password with any security but "Unsecured", the DHCP range with DHCP.
    choose(u"CB_WiFi_Secure_Type"_s, 2);
    tick(u"CB_WiFi_En_DHCP"_s);
    EXPECT_EQ(shownRows(u"CP_WiFi"_s).mid(7),
              (QStringList{u"L_WiFi_Secure_Type"_s, u"L_WiFi_Password"_s, u"CB_WiFi_En_DHCP"_s,
                           u"L_WiFi_DHCP_First_IP"_s, u"L_WiFi_DHCP_SM"_s, u"L_WiFi_Lease_Time"_s,
                           u"L_WiFi_Max_Client"_s, u"L_WiFi_Channel"_s}));

    // Client mode, index 1, drops the access point's DHCP range, client count and channel rows and
    // adds the automatic IP switch.
    choose(u"CB_WiFi_Type"_s, 1);
    const QStringList clientRows{u"L_WiFi_Type"_s, u"CB_WiFi_IP_Auto"_s, u"L_WiFi_IP"_s,
                                 u"L_WiFi_SM"_s,   u"CB_WiFi_En_Gat"_s,  u"CB_WiFi_En_DNS"_s,
                                 u"L_WiFi_Port"_s, u"L_WiFi_SSID"_s,     u"L_WiFi_Password"_s};
    EXPECT_EQ(shownRows(u"CP_WiFi"_s), clientRows);

    // Automatic IP replaces the address, mask, gateway and DNS rows with a name row.
    tick(u"CB_WiFi_IP_Auto"_s);
    const QStringList automaticRows{u"L_WiFi_Type"_s, u"CB_WiFi_IP_Auto"_s, u"L_WiFi_Name"_s,
                                    u"L_WiFi_Port"_s, u"L_WiFi_SSID"_s,     u"L_WiFi_Password"_s};
    EXPECT_EQ(shownRows(u"CP_WiFi"_s), automaticRows);

    // WiFi Direct has no arrangement of its own: the last one stays.
    choose(u"CB_WiFi_Type"_s, 2);
    EXPECT_EQ(shownRows(u"CP_WiFi"_s), automaticRows);
    // Under WiFi Direct unticking automatic IP does not bring the address rows back either.
    tick(u"CB_WiFi_IP_Auto"_s);
    EXPECT_EQ(shownRows(u"CP_WiFi"_s), automaticRows);
}

TEST_F(ParGenWindow, FullStopMovesAlongTheAddress)
{
    open();
    // The full stop is not typed into the byte: it moves the focus on, and "168" lands in the
    // second byte.
    type(u"E_Ethernet_IP1"_s, u"192.168"_s);
    EXPECT_EQ(control<QLineEdit>(u"E_Ethernet_IP1"_s)->text(), u"192"_s);
    EXPECT_EQ(control<QLineEdit>(u"E_Ethernet_IP2"_s)->text(), u"168"_s);
    EXPECT_TRUE(control(u"E_Ethernet_IP2"_s)->hasFocus());

    // From the last byte of the address to the first of the mask: one chain.
    type(u"E_Ethernet_IP4"_s, u"7."_s);
    EXPECT_TRUE(control(u"E_Ethernet_SM1"_s)->hasFocus());

    // The last byte of the gateway and of the Wi-Fi DNS ends its chain: the full stop is dropped
    // and the focus stays.
    for (const QString& last : {u"E_Ethernet_GAT4"_s, u"E_WiFi_DNS4"_s}) {
        type(last, u"1."_s);
        EXPECT_EQ(control<QLineEdit>(last)->text(), u"1"_s);
        EXPECT_TRUE(control(last)->hasFocus()) << last.toStdString();
    }

    // Primary to secondary DNS is one chain, which DHCP for the cable does not grey.
    tick(u"CB_EthConn_En_DHCP_Cable"_s);
    type(u"E_EthConn_Pri_DNS_IP4"_s, u"8."_s);
    EXPECT_TRUE(control(u"E_EthConn_Sec_DNS_IP1"_s)->hasFocus());
    // The full stop moved the focus and was not kept in the byte.
    EXPECT_EQ(control<QLineEdit>(u"E_EthConn_Pri_DNS_IP4"_s)->text(), u"8"_s);
}

TEST_F(ParGenWindow, LengthLimits)
{
    open();
    const struct {
        QString name;
        int limit;
    } limits[] = {{u"E_EthConn_Device_Name"_s, 31},
                  {u"E_WebServer_Username"_s, 7},
                  {u"E_WebServer_Password"_s, 7}};
    for (const auto& l : limits) {
        // 40 characters are typed into each field; only as many as its limit stay.
        type(l.name, QString(40, u'x'));
        EXPECT_EQ(control<QLineEdit>(l.name)->text().size(), l.limit) << l.name.toStdString();
    }
    // The client ID takes all 100, so it has no limit up to that length.
    type(u"E_MQTT_Client_ID"_s, QString(100, u'x'));
    EXPECT_EQ(control<QLineEdit>(u"E_MQTT_Client_ID"_s)->text().size(), 100);
}

// The limits stop typing only: a longer stored text is shown whole, never cut in silence, and
// OK refuses it and leads to the field, since the converter's field cannot hold it. The user may
// shorten it but never lengthen it.
TEST_F(ParGenWindow, StoredTextsLongerThanTheLimitAreShownWholeAndRefused)
{
    const struct {
        Key key;
        QString name;
        QString stored;
    } fields[] = {{Key::Eth_Conn_Device_Name, u"E_EthConn_Device_Name"_s, QString(40, u'd')},
                  {Key::WebServer_Username, u"E_WebServer_Username"_s, u"operator1"_s},
                  {Key::WebServer_Password, u"E_WebServer_Password"_s, u"s3cret-pass"_s}};
    // The poll time is set since an empty one is refused by OK, and that refusal would come
    // instead of the length check's.
    ParameterSet stored;
    stored.setValue(Key::NTP_Poll_Time, u"60"_s);
    for (const auto& f : fields)
        stored.setValue(f.key, f.stored);
    ParGenFile::write(stored, state.File_ParGen);
    const QByteArray before = TestSupport::readFile(state.File_ParGen);

    open();
    QApplication::setActiveWindow(window.get());
    for (const auto& f : fields)
        EXPECT_EQ(control<QLineEdit>(f.name)->text(), f.stored) << f.name.toStdString();
    // The preset answer closes the message box the refusal shows.
    MessageBox::setNextAnswer(MessageBox::Answer::Ok);
    click(u"Btn_OK"_s);
    QApplication::processEvents();
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    // The device name's limit of 31 is named, and the focus goes to that field, the first of the
    // three.
    EXPECT_TRUE(MessageBox::shownTexts()[0].contains(u"at most 31 characters"_s))
        << MessageBox::shownTexts()[0].toStdString();
    EXPECT_TRUE(window->isVisible());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), u"E_EthConn_Device_Name"_s);
    EXPECT_EQ(TestSupport::readFile(state.File_ParGen), before) << "nothing was saved";

    for (const auto& f : fields) {
        auto* field = control<QLineEdit>(f.name);
        field->setFocus();
        // The cursor goes to the end without a selection, so a key adds to the text instead of
        // replacing it.
        field->end(false);
        QTest::keyClick(field, Qt::Key_X);
        EXPECT_EQ(field->text(), f.stored) << "no typing past the limit " << f.name.toStdString();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_X);
        // After Backspace the text is still longer than the limit, 39 of 31, 8 of 7, 10 of 7, so
        // the next X is refused too.
        EXPECT_EQ(field->text(), f.stored.chopped(1))
            << "deleting is allowed, typing is not " << f.name.toStdString();
    }
}

TEST_F(ParGenWindow, CableDhcpGreysTheFieldsButOkStillChecksThem)
{
    // The bytes New wrote; a refused OK must leave them unchanged.
    const QByteArray made = TestSupport::readFile(state.File_ParGen);
    open();
    tick(u"CB_EthConn_En_DHCP_Cable"_s);
    // DHCP for the cable greys the address, mask and gateway bytes and the gateway switch, but
    // keeps their values.
    for (const QString& name :
         {u"E_Ethernet_IP1"_s, u"E_Ethernet_SM4"_s, u"E_Ethernet_GAT2"_s, u"CB_Ethernet_En_GAT"_s})
        EXPECT_FALSE(control(name)->isEnabled()) << name.toStdString();
    EXPECT_EQ(control<QLineEdit>(u"E_Ethernet_IP1"_s)->text(), u"192"_s) << "values are kept";

    // An empty byte of a greyed address is still refused by OK, with the same message text and
    // nothing saved.
    control<QLineEdit>(u"E_Ethernet_IP3"_s)->clear();
    click(u"Btn_OK"_s);
    EXPECT_EQ(MessageBox::shownTexts(), QStringList{state.text(860)});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(TestSupport::readFile(state.File_ParGen), made);

    // Unticking the switch enables the fields again.
    tick(u"CB_EthConn_En_DHCP_Cable"_s);
    EXPECT_TRUE(control(u"E_Ethernet_IP3"_s)->isEnabled());
}

// A variant chosen smaller than the channels in use says at once which channels fall outside it
// and what the IO-Link step will ask; a choice that leaves out no further channel says nothing,
// and neither does the opening.
TEST_F(ParGenWindow, ASmallerVariantSaysAtOnceWhichChannelsFallOutside)
{
    const QStringList& codes = ParameterKeys::variantCodes();
    const int eightPorts = int(codes.indexOf(u"GW40512-A1-8A"_s));
    ParameterSet parameters;
    parameters.setValue(Key::IOLink_SelectDevice, codes[eightPorts]);
    ParGenFile::write(parameters, state.File_ParGen);
    // Channels 5 and 7 get a timeout, so these two hold settings in the IO-Link file of the
    // eight-port variant.
    IoLinkConfiguration channels(
        PortLayout::fromVariantCode(codes[eightPorts]),
        {state.Conf_Folder, state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder});
    channels.setTimeOut(5, u"17"_s);
    channels.setTimeOut(7, u"17"_s);
    channels.Save_Configuration(state.File_IOLink_SetAccess);
    // The window asks this function for its notice on each change of variant; here it reads the
    // IO-Link file just saved.
    window->setVariantNotice([this](const QString& previousCode, const QString& chosenCode) {
        return VariantFit::notice(state.File_IOLink_SetAccess, previousCode, chosenCode,
                                  state.Texts);
    });

    openActive();
    // Opening the window with the stored variant shows no message.
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    auto* variant = control<QComboBox>(u"CB_IOLink_SelectDevice"_s);
    variant->setFocus();
    const struct {
        Qt::Key key;
        QString chosen;
        QString notice; // the channels named; empty: no message
    } steps[] = {
        {Qt::Key_Down, u"GW40512-A1-6A"_s, u"#07"_s},
        {Qt::Key_Down, u"GW40512-A1-2A-4B"_s, {}},
        {Qt::Key_Home, u"GW40512-A1-4A"_s, u"#05, #07"_s},
        {Qt::Key_Down, u"GW40512-A1-2A"_s, {}},
        {Qt::Key_End, u"GW40512-A1-4A-2B"_s, {}},
    };
    for (const auto& step : steps) {
        // Cleared before each key, so each step is judged only by the message it shows.
        MessageBox::clearShown();
        QTest::keyClick(variant, step.key);
        ASSERT_EQ(variant->currentText(), step.chosen);
        // An empty notice means no message at all for that choice.
        if (step.notice.isEmpty()) {
            EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << step.chosen.toStdString();
            continue;
        }
        ASSERT_EQ(MessageBox::shownTexts().size(), 1) << step.chosen.toStdString();
        // Only the start of the message is compared: it names the channels and the chosen variant
        // and goes on after the step sentence.
        EXPECT_TRUE(MessageBox::lastText().startsWith(
            u"Channels %1 hold settings but are not ports of the variant %2. Step 3 will warn"_s
                .arg(step.notice, step.chosen)))
            << MessageBox::lastText().toStdString();
    }
}

TEST_F(ParGenWindow, OkSavesOnlyAfterTheCheckPasses)
{
    const QByteArray made = TestSupport::readFile(state.File_ParGen);
    open();
    // An empty poll time is refused by its message text, the file unchanged and the window left
    // open.
    control<QLineEdit>(u"E_NTP_Poll_Time"_s)->clear();
    click(u"Btn_OK"_s);
    EXPECT_EQ(MessageBox::shownTexts(), QStringList{state.text(998)});
    EXPECT_EQ(TestSupport::readFile(state.File_ParGen), made);
    EXPECT_TRUE(window->isVisible());

    MessageBox::clearShown();
    type(u"E_NTP_Poll_Time"_s, u"60"_s);
    type(u"E_MQTT_Server"_s, u"broker.local"_s);
    tick(u"CB_MQTT_WillFlag"_s);
    choose(u"CB_MQTT_Will_QoS"_s, 2);
    // Index 3 of the variant list is saved as its code GW40512-A1-2B.
    choose(u"CB_IOLink_SelectDevice"_s, 3);
    click(u"Btn_OK"_s);
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);

    const ParameterSet saved = ParGenFile::read(state.File_ParGen);
    EXPECT_EQ(saved.value(Key::NTP_Poll_Time), u"60"_s);
    EXPECT_EQ(saved.value(Key::MQTT_Server_URL), u"broker.local"_s);
    EXPECT_TRUE(saved.isOn(Key::MQTT_WillFlag));
    EXPECT_EQ(saved.value(Key::MQTT_Will_QoS), u"2"_s);
    EXPECT_EQ(saved.value(Key::IOLink_SelectDevice), u"GW40512-A1-2B"_s);
    // The Wi-Fi channel, not edited, is saved with its default "1".
    EXPECT_EQ(saved.value(Key::WiFi_Channel), u"1"_s);
    const QByteArray bytes = TestSupport::readFile(state.File_ParGen);
    // The TCP port, which no field shows, is written with 10001.
    EXPECT_TRUE(bytes.contains("<Ethernet_TCP_Port>10001</Ethernet_TCP_Port>"));
}

// New wrote what the window shows: OK without an edit passes the check and saves the same values.
TEST_F(ParGenWindow, NewConfigurationIsSavedWithoutAnEdit)
{
    // The values are compared as a read parameter set, so only what was written counts, not how it
    // was laid out.
    const ParameterSet made = ParGenFile::read(state.File_ParGen);
    open();
    click(u"Btn_OK"_s);
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << MessageBox::lastText().toStdString();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(ParGenFile::read(state.File_ParGen), made);
}

// A refused check leads the user to the field its message names: the panel expanded, the field
// scrolled into view with the focus, or the switch that enables it when the field is greyed.
TEST_F(ParGenWindow, RefusedCheckPutsTheFocusOnTheField)
{
    const struct {
        const char* name;
        std::function<void()> edit;
        int entry;
        QString focus;
        // panel is folded and the group scrolled away before OK, so the refusal itself must
        // unfold, scroll and focus.
        QString panel;         // collapsed before OK
        bool scrolledToBottom; // where the user left the group: far from the field
    } cases[] = {
        {"empty poll time", [this] { control<QLineEdit>(u"E_NTP_Poll_Time"_s)->clear(); }, 998,
         u"E_NTP_Poll_Time"_s, u"CP_NTP"_s, false},
        {"address byte greyed by DHCP",
         [this] {
             tick(u"CB_EthConn_En_DHCP_Cable"_s);
             // setText puts 300 into the greyed field, which takes no typing; the focus then goes
             // to the DHCP switch that greys it.
             control<QLineEdit>(u"E_Ethernet_IP3"_s)->setText(u"300"_s);
         },
         860, u"CB_EthConn_En_DHCP_Cable"_s, u"CP_Ethernet_Connection"_s, true},
    };
    for (const auto& c : cases) {
        MessageBox::clearShown();
        open();
        QApplication::setActiveWindow(window.get());
        c.edit();
        control<CategoryPanel>(c.panel)->setExpanded(false);
        auto* group = control<QAbstractScrollArea>(u"CPG"_s);
        // Events are processed so the scroll bar's range follows the folded panel before the
        // scroll is set.
        QApplication::processEvents();
        QScrollBar* scroll = group->verticalScrollBar();
        scroll->setValue(c.scrolledToBottom ? scroll->maximum() : 0);
        // The focus is put far from the refused field so that the test sees the refusal move it.
        control(u"E_MQTT_Server"_s)->setFocus();
        MessageBox::setNextAnswer(MessageBox::Answer::Ok);
        click(u"Btn_OK"_s);
        QApplication::processEvents();
        EXPECT_EQ(MessageBox::shownTexts(), QStringList{state.text(c.entry)}) << c.name;
        EXPECT_TRUE(window->isVisible()) << c.name;
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << c.name;
        EXPECT_EQ(focus->objectName(), c.focus) << c.name;
        EXPECT_TRUE(control<CategoryPanel>(c.panel)->isExpanded()) << c.name;
        // The focus widget, mapped into the group's viewport, must lie in it whole.
        const QRect shown(focus->mapTo(group->viewport(), QPoint(0, 0)), focus->size());
        EXPECT_TRUE(group->viewport()->rect().contains(shown)) << c.name << " is off-screen";
        // Hidden so that the next case opens the window again.
        window->hide();
    }
}

// Enter in a control is left to the window: it never folds the panel that holds the control.
// Only the focused header folds and unfolds its panel.
TEST_F(ParGenWindow, EnterFoldsAPanelOnlyFromItsHeader)
{
    openActive();
    const struct {
        QString field;
        Qt::Key key;
        QString panel;
    } cases[] = {
        {u"E_MQTT_Server"_s, Qt::Key_Return, u"CP_MQTT"_s},
        {u"E_MQTT_Server"_s, Qt::Key_Enter, u"CP_MQTT"_s},
        {u"E_Ethernet_IP2"_s, Qt::Key_Return, u"CP_Ethernet"_s},
        {u"CB_MQTT_WillFlag"_s, Qt::Key_Return, u"CP_MQTT"_s},
        {u"CB_IOLink_SelectDevice"_s, Qt::Key_Return, u"CP_IOLink"_s},
        {u"E_NTP_Server_URL"_s, Qt::Key_Enter, u"CP_NTP"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        control(c.field)->setFocus(Qt::TabFocusReason);
        // After Enter the focus stays on the control, its panel stays expanded and the window
        // stays open: Enter is not OK here.
        EXPECT_EQ(pressOnFocus(c.key), control(c.field));
        EXPECT_TRUE(control<CategoryPanel>(c.panel)->isExpanded());
        EXPECT_TRUE(control(c.field)->isVisible());
        EXPECT_TRUE(window->isVisible()) << "Enter in a field is no OK here";
    }

    auto* panel = control<CategoryPanel>(u"CP_MQTT"_s);
    panel->setFocus(Qt::TabFocusReason);
    // Return on the focused header folds its panel first and unfolds it the second time.
    for (const bool expanded : {false, true}) {
        pressOnFocus(Qt::Key_Return);
        EXPECT_EQ(panel->isExpanded(), expanded);
    }
}

// Tab from the last button of the window walks the panels' headers and controls and back to
// the buttons: every stop is a control the user sees, in view, never a container.
TEST_F(ParGenWindow, TabStopsAreVisibleControlsInView)
{
    openActive();
    // Panels taller than the view, as on a small screen.
    window->resize(window->width(), window->minimumHeight());
    QApplication::processEvents();
    ASSERT_LT(group()->viewport()->height(), control(u"CP_WiFi"_s)->height());

    control(u"Btn_Cancel"_s)->setFocus(Qt::TabFocusReason);
    QStringList walk;
    // Tab until the focus returns to Cancel; the cap of 200 stops ends a walk that never comes
    // back.
    for (QWidget* focus = pressOnFocus(Qt::Key_Tab);
         focus && focus != control(u"Btn_Cancel"_s) && walk.size() < 200;
         focus = pressOnFocus(Qt::Key_Tab)) {
        const QString name = focus->objectName();
        walk.append(name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(focus->isVisible());
        // Headers start with "CP_", fields with "E_", check boxes and choices with "CB_", buttons
        // with "Btn_".
        const QStringList controlPrefixes{u"CP_"_s, u"E_"_s, u"CB_"_s, u"Btn_"_s};
        EXPECT_TRUE(std::any_of(controlPrefixes.begin(), controlPrefixes.end(),
                                [&](const QString& prefix) { return name.startsWith(prefix); }))
            << "a stop that is no control";
        // Only stops inside the scrolled group need to be in its view; the buttons lie outside it.
        if (group()->widget()->isAncestorOf(focus)) {
            EXPECT_TRUE(inView(focus));
        }
    }
    ASSERT_FALSE(walk.isEmpty());
    // The walk starts at the first header, meets all eight headers and ends at OK just before
    // Cancel.
    EXPECT_EQ(walk.first(), u"CP_Ethernet_Connection"_s);
    EXPECT_EQ(walk.filter(QRegularExpression(u"^CP_"_s)).size(), 8);
    EXPECT_EQ(walk.last(), u"Btn_OK"_s);
}

// However a control of a panel gets the focus, the group shows it: scrolled into view, its
// panel expanded. A header that gets the focus leaves its panel as it is.
TEST_F(ParGenWindow, FocusedControlIsBroughtIntoView)
{
    const struct {
        const char* how;
        QString collapsed; // a panel folded first
        bool scrolledToBottom;
        std::function<void()> move;
        QString focus;
        bool expanded; // the panel of the focus afterwards
    } cases[] = {
        {"Shift+Tab from OK",
         {},
         false,
         [this] {
             control(u"Btn_OK"_s)->setFocus(Qt::TabFocusReason);
             pressOnFocus(Qt::Key_Tab, Qt::ShiftModifier);
         },
         u"E_WebServer_Password"_s,
         true},
        {"Tab from Cancel",
         {},
         true,
         [this] {
             control(u"Btn_Cancel"_s)->setFocus(Qt::TabFocusReason);
             pressOnFocus(Qt::Key_Tab);
         },
         u"CP_Ethernet_Connection"_s,
         true},
        {"by the program",
         {},
         false,
         [this] { control(u"E_NTP_Poll_Time"_s)->setFocus(); },
         u"E_NTP_Poll_Time"_s,
         true},
        {"by the program into a folded panel", u"CP_TLS"_s, false,
         [this] { control(u"CB_TLS_Enable"_s)->setFocus(); }, u"CB_TLS_Enable"_s, true},
        {"Tab onto a folded header", u"CP_NTP"_s, false,
         [this] {
             control(u"CB_TLS_Enable"_s)->setFocus(Qt::TabFocusReason);
             pressOnFocus(Qt::Key_Tab);
         },
         u"CP_NTP"_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        openActive();
        if (!c.collapsed.isEmpty())
            control<CategoryPanel>(c.collapsed)->setExpanded(false);
        QApplication::processEvents();
        QScrollBar* scroll = group()->verticalScrollBar();
        // The group is scrolled to the top or bottom, the far side from the control that gets the
        // focus in that case.
        scroll->setValue(c.scrolledToBottom ? scroll->maximum() : 0);
        c.move();
        const QWidget* now = QApplication::focusWidget();
        EXPECT_EQ(now ? now->objectName() : QString(), c.focus);
        QWidget* focus = control(c.focus);
        EXPECT_TRUE(focus->isVisible());
        EXPECT_TRUE(inView(focus));
        QWidget* panel = focus;
        // Walks up to the panel that holds the focus; a header is itself the panel, so the loop
        // stops at once.
        while (!qobject_cast<CategoryPanel*>(panel))
            panel = panel->parentWidget();
        EXPECT_EQ(static_cast<CategoryPanel*>(panel)->isExpanded(), c.expanded);
        window->hide();
    }
}

// The refused value is selected: what the user types next replaces it.
TEST_F(ParGenWindow, TypingAfterARefusalReplacesTheRefusedValue)
{
    open();
    QApplication::setActiveWindow(window.get());
    // A valid poll time makes the address byte the one refused.
    type(u"E_NTP_Poll_Time"_s, u"60"_s);
    type(u"E_Ethernet_IP3"_s, u"300"_s);
    MessageBox::setNextAnswer(MessageBox::Answer::Ok);
    click(u"Btn_OK"_s);
    ASSERT_EQ(QApplication::focusWidget(), control(u"E_Ethernet_IP3"_s));
    // The refused "300" is selected, so '5' replaces it whole.
    QTest::keyClick(QApplication::focusWidget(), '5');
    EXPECT_EQ(control<QLineEdit>(u"E_Ethernet_IP3"_s)->text(), u"5"_s);
}

TEST_F(ParGenWindow, CancelLeavesTheFileUntouched)
{
    ParameterSet stored;
    stored.setValue(Key::NTP_Poll_Time, u"60"_s);
    stored.setValue(Key::MQTT_Will_QoS, u"1"_s);
    ParGenFile::write(stored, state.File_ParGen);
    const QByteArray before = TestSupport::readFile(state.File_ParGen);

    open();
    // A stored QoS of 1 is shown as index 1.
    EXPECT_EQ(control<QComboBox>(u"CB_MQTT_Will_QoS"_s)->currentIndex(), 1);
    type(u"E_NTP_Poll_Time"_s, u"99"_s);
    click(u"Btn_Cancel"_s);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(TestSupport::readFile(state.File_ParGen), before);

    // Opening again reads the file, where the cancelled 99 never arrived.
    open();
    EXPECT_EQ(control<QLineEdit>(u"E_NTP_Poll_Time"_s)->text(), u"60"_s) << "edits were discarded";
}

TEST_F(ParGenWindow, StoredValuesOutsideTheListsAreSavedAsNoChoice)
{
    TestSupport::writeFile(state.File_ParGen,
                           "<Par_Gen><MQTT_Will_QoS>5</MQTT_Will_QoS><NTP_Poll_Time>1"
                           "</NTP_Poll_Time><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>"
                           "<Ethernet_TCP_Port>7</Ethernet_TCP_Port></Par_Gen>");
    open();
    // A stored QoS of 5 matches no entry, so nothing is chosen.
    EXPECT_EQ(control<QComboBox>(u"CB_MQTT_Will_QoS"_s)->currentIndex(), -1);
    click(u"Btn_OK"_s);
    const QByteArray bytes = TestSupport::readFile(state.File_ParGen);
    // No choice is saved as -1, the stored Wi-Fi DHCP 1 comes back as 0 and the TCP port 7 as
    // 10001.
    EXPECT_TRUE(bytes.contains("<MQTT_Will_QoS>-1</MQTT_Will_QoS>"));
    EXPECT_TRUE(bytes.contains("<Eth_Conn_DHCP_WiFi>0</Eth_Conn_DHCP_WiFi>"));
    EXPECT_TRUE(bytes.contains("<Ethernet_TCP_Port>10001</Ethernet_TCP_Port>"))
        << "the hidden field is not read back";
}

// The window reads switches and the variant by the rule every reader of the file uses; a value
// of a field it hides is refused by naming the file's element.
TEST_F(ParGenWindow, SwitchesAndTheVariantReadAsEveryReaderReadsThem)
{
    TestSupport::writeFile(state.File_ParGen,
                           "<Par_Gen><MQTT_WillFlag>01</MQTT_WillFlag><TLS_Enable>01</TLS_Enable>"
                           "<MQTT_Clean_Session>true</MQTT_Clean_Session>"
                           "<IOLink_SelectDevice>gw40512-a1-2a</IOLink_SelectDevice>"
                           "<NTP_Poll_Time>1</NTP_Poll_Time>"
                           "<MQTT_ASync_Send_Time>-5</MQTT_ASync_Send_Time></Par_Gen>");
    open();
    // "01" reads as on and "true" as off, and the variant's code matches in another case.
    EXPECT_TRUE(control<QCheckBox>(u"CB_MQTT_WillFlag"_s)->isChecked());
    EXPECT_TRUE(control<QCheckBox>(u"CB_TLS_Enable"_s)->isChecked());
    EXPECT_FALSE(control<QCheckBox>(u"CB_MQTT_Clean_Session"_s)->isChecked());
    EXPECT_EQ(control<QComboBox>(u"CB_IOLink_SelectDevice"_s)->currentText(), u"GW40512-A1-2A"_s);
    MessageBox::setNextAnswer(MessageBox::Answer::Ok);
    click(u"Btn_OK"_s);
    // The async send time has no field here; its -5 is refused by naming the element and the range
    // it must hold.
    EXPECT_EQ(MessageBox::shownTexts(),
              QStringList{u"Error ParGen.xml!! The element MQTT_ASync_Send_Time must hold a whole "
                          u"number between 0 and 4294967295, but it holds \"-5\"; correct it in "
                          u"the file"_s});
    EXPECT_TRUE(window->isVisible());
}

// The hidden port fields are read by no one and written with their default, whatever the file
// held or whether there was one.
TEST_F(ParGenWindow, HiddenPortsAreWrittenWithTheirDefault)
{
    // Two cases: no file at all, and a file with an empty TCP port and a UDP port of 7.
    const QByteArray stored[] = {
        {}, // a configuration made before New wrote the file
        "<Par_Gen><NTP_Poll_Time>1</NTP_Poll_Time><Ethernet_TCP_Port></Ethernet_TCP_Port>"
        "<Ethernet_UDP_Port>7</Ethernet_UDP_Port></Par_Gen>",
    };
    for (const QByteArray& bytes : stored) {
        if (bytes.isEmpty())
            QFile::remove(state.File_ParGen);
        else
            TestSupport::writeFile(state.File_ParGen, bytes);
        open();
        click(u"Btn_OK"_s);
        const QByteArray saved = TestSupport::readFile(state.File_ParGen);
        // Both ports are written with 10001 whatever was stored.
        EXPECT_TRUE(saved.contains("<Ethernet_TCP_Port>10001</Ethernet_TCP_Port>"))
            << bytes.constData();
        EXPECT_TRUE(saved.contains("<Ethernet_UDP_Port>10001</Ethernet_UDP_Port>"))
            << bytes.constData();
    }
}

TEST_F(ParGenWindow, FileThatIsNotWellFormedIsReportedAndTheWindowStaysClosed)
{
    // The poll time element is never closed, so the file cannot be read.
    TestSupport::writeFile(state.File_ParGen, "<Par_Gen><NTP_Poll_Time>60</Par_Gen>");
    const QByteArray before = TestSupport::readFile(state.File_ParGen);
    // exec returns Rejected at once with one message naming the file, which stays as it was.
    EXPECT_EQ(window->exec(), QDialog::Rejected);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::lastText().contains(u"ParGen.xml"_s));
    EXPECT_EQ(TestSupport::readFile(state.File_ParGen), before);
}

// A language chosen while the tool runs reaches the panel captions too, and the window grows
// as wide as its longest check-box caption needs, so that none is cut.
TEST_F(ParGenWindow, ALanguageChangeReachesTheCaptionsAndNoCheckBoxIsCut)
{
    open();
    const QString language = dir.filePath(u"Italiano.lng"_s);
    // A language file with two entries; the first panel's caption takes the first.
    TestSupport::writeFile(language, "STR1085 = Connessione Ethernet\r\n"
                                     "STR1088 = Ottieni automaticamente un indirizzo IP (DHCP per "
                                     "connessione via cavo)\r\n");
    state.Texts.Read_Language_File(language);
    // Set_Lang applies the new texts; the window is shown again to lay them out.
    window->Set_Lang();
    window->hide();
    open();
    QApplication::processEvents();

    const QList<CategoryPanel*> panels = window->findChildren<CategoryPanel*>();
    ASSERT_EQ(panels.size(), 8);
    EXPECT_EQ(panels[0]->caption(), u"1. Connessione Ethernet"_s);
    // The long DHCP caption makes the window wider than 460.
    EXPECT_GT(window->width(), 460);
    for (QCheckBox* box : window->findChildren<QCheckBox*>()) {
        if (!box->isVisibleTo(window.get()))
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        // Every check box the user may see is as wide as its size hint wants and ends inside its
        // parent.
        EXPECT_GE(box->width(), box->sizeHint().width());
        EXPECT_LE(box->x() + box->width(), box->parentWidget()->width());
    }

    // The default texts bring the caption back and the width down to 460.
    state.Texts.Fill_Default_Texts();
    window->Set_Lang();
    QApplication::processEvents();
    EXPECT_EQ(panels[0]->caption(), u"1. Ethernet Connection"_s);
    EXPECT_EQ(window->width(), 460);
}

TEST_F(ParGenWindow, WidthStays460WhileTheHeightFollowsTheUser)
{
    open();
    // A width of 800 is not taken: the width stays 460 while the height follows to 500.
    window->resize(800, 500);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), QSize(460, 500));
}

} // namespace
