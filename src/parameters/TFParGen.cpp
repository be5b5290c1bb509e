/*
 * Builds the window that edits the ParGen parameters: eight category panels of rows, where each
 * row has a lead (a label or a switch) and its fields, and each control is filed in m_controls
 * under its parameter key. Values move between the controls and a ParameterSet through
 * showParameters and collectParameters. FormShow loads the file, and any recovered copy, that way,
 * and Btn_OKClick checks and writes what collectParameters returns. Each row carries a shown
 * predicate and an optional enabler: arrange lays out only the shown rows, and showField follows
 * enablers back to a control the user can reach. Every change the user makes records the whole
 * window state as one undo step.
 */
#include "parameters/TFParGen.h"

#include "broker/TFBrokerTest.h"
#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/TextFormat.h"
#include "common/Xml.h"
#include "parameters/ParGenFile.h"
#include "parameters/ParameterCheck.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterLabels.h"
#include "parameters/ParameterSet.h"
#include "parameters/ParameterValue.h"
#include "state/AppState.h"
#include "state/RecoveryFolder.h"
#include "widgets/CategoryPanel.h"
#include "widgets/CategoryPanelGroup.h"
#include "widgets/LimitedLineEdit.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/StoredTextEdit.h"
#include "widgets/WindowLook.h"
#include "widgets/WindowUndo.h"
#include "widgets/WindowRecovery.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
using Key = ParameterKey;

// The designed client size; the constructor opens the window at it and fitWidthToCaptions widens
// it from there.
constexpr int ClientWidth = 460;
constexpr int ClientHeight = 700;
// Rows stand RowHeight apart while a field is FieldHeight tall, which leaves a 6-pixel gap; the
// span and body-height sums below subtract that gap so the last row ends without it.
constexpr int RowHeight = 28;
constexpr int RowsTop = 8;
constexpr int LeadLeft = 12;
constexpr int FieldLeft = 190;
constexpr int FieldWidth = 240;
constexpr int FieldHeight = 22;
// Octets advance by OctetPitch: the 36-pixel field plus the 10 pixels where arrange places the dot
// label.
constexpr int OctetWidth = 36;
constexpr int OctetPitch = 46; // an octet and the full stop after it

// Positions in the WiFi_Type and WiFi_Secure_Type lists that the WiFi row predicates compare with
// choice(); any other type position leaves the WiFi arrangement as it was.
constexpr int wifiAccessPoint = 0;
constexpr int wifiClientMode = 1;
constexpr int secureUnsecured = 0;

// Steps that merge while the user types in the field of one key.
constexpr int typingStep = 1;
} // namespace

// Every build step files its controls in m_controls before the later steps use them. buildEthernet
// reads the cable DHCP switch that buildEthernetConnection made, and the list, signal, arrangement
// and undo steps walk every key. The build order is also the panel order that Set_Lang numbers in
// the captions.
TFParGen::TFParGen(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , CPG(new CategoryPanelGroup(content()))
    , m_brokerTest(new TFBrokerTest(state, this))
    , m_undo(addUndo(state.Texts))
{
    setObjectName(QStringLiteral("FParGen"));
    // The recovery copy is taken from the controls each time it is asked for, through the same
    // file bytes that saving uses.
    m_recovery = new WindowRecovery(this, m_state.Texts,
                                    [this] { return ParGenFile::bytes(collectParameters()); });
    CPG->setObjectName(QStringLiteral("CPG"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(CPG);

    buildEthernetConnection();
    buildIOLink();
    buildMQTT();
    buildEthernet();
    buildWiFi();
    buildTLS();
    buildNTP();
    buildWebServer();

    // The width stays 460, or what a language's captions need, whatever the user drags; the
    // height follows the user.
    setMinimumSize(ClientWidth, 300);
    setMaximumWidth(ClientWidth);
    resize(ClientWidth, ClientHeight);

    IOLink_Set_Device_List();
    Order_TAB_Panels();
    Move_GroupBoxs();
    watchSteps();
    okSavesFile();
    // Set_Lang runs last because it refills the translated lists, rearranges the rows and fixes
    // the width to the captions, so every control must already exist.
    Set_Lang();
}

// --- Building the panels --------------------------------------------------------------------

TFParGen::Panel& TFParGen::addPanel(const char* name)
{
    // The CategoryPanel has no parent until Order_TAB_Panels hands it to the group.
    Panel& panel = m_panels.emplace_back();
    panel.panel = new CategoryPanel;
    panel.panel->setObjectName(QString::fromLatin1(name));
    return panel;
}

QLabel* TFParGen::label(Panel& panel, const char* name)
{
    return WindowLook::makeLabel(panel.panel->body(), name, false);
}

// A positive limit makes a LimitedLineEdit, which showParameters fills through setStoredText; zero
// or less makes a plain QLineEdit. Filing the field under its key is what lets showParameters,
// collectParameters and watchSteps reach it.
QLineEdit* TFParGen::lineEdit(Panel& panel, Key key, const char* name, int width, int limit)
{
    QWidget* body = panel.panel->body();
    QLineEdit* edit = limit > 0 ? new LimitedLineEdit(limit, body) : new QLineEdit(body);
    edit->setObjectName(QString::fromLatin1(name));
    edit->resize(width, FieldHeight);
    m_controls[size_t(key)] = edit;
    return edit;
}

QCheckBox* TFParGen::checkBox(Panel& panel, Key key, const char* name)
{
    auto* box = new QCheckBox(panel.panel->body());
    box->setObjectName(QString::fromLatin1(name));
    m_controls[size_t(key)] = box;
    return box;
}

QComboBox* TFParGen::comboBox(Panel& panel, Key key, const char* name, int width)
{
    auto* box = new QComboBox(panel.panel->body());
    box->setObjectName(QString::fromLatin1(name));
    box->resize(width, FieldHeight);
    m_controls[size_t(key)] = box;
    return box;
}

// The box spans several rows: a span of 4 gives 4 × 28 − 6 = 106 pixels, and addFieldRow turns
// that height back into a span of 4.
QWidget* TFParGen::textBox(Panel& panel, Key key, const char* name, int span)
{
    auto* box = new StoredTextEdit(panel.panel->body());
    box->setObjectName(QString::fromLatin1(name));
    box->resize(FieldWidth, span * RowHeight - (RowHeight - FieldHeight));
    m_controls[size_t(key)] = box;
    return box;
}

// The field's key is found by searching m_controls, so lineEdit, comboBox or textBox must already
// have filed the field; the caption comes from that key's labels. The span is read from the
// height: a 22-pixel field gives (22 + 6) / 28 = 1, and a 106-pixel text box gives 4.
TFParGen::Row& TFParGen::addFieldRow(Panel& panel, const char* labelName, QWidget* field,
                                     int hintEntry)
{
    Row& row = panel.rows.emplace_back();
    row.lead = label(panel, labelName);
    const auto control = std::find(m_controls.cbegin(), m_controls.cend(), field);
    Q_ASSERT(control != m_controls.cend());
    row.captionEntry = ParameterLabels::of(Key(control - m_controls.cbegin())).captionEntry;
    row.fields = {field};
    row.hintEntries = {hintEntry};
    row.span = (field->height() + RowHeight - FieldHeight) / RowHeight;
    return row;
}

// The switch is the row's lead, so it carries both the caption and the hint; the row has no
// fields.
TFParGen::Row& TFParGen::addBoxRow(Panel& panel, Key key, const char* name, int hintEntry)
{
    Row& row = panel.rows.emplace_back();
    row.lead = checkBox(panel, key, name);
    row.captionEntry = ParameterLabels::of(key).captionEntry;
    row.leadHintEntry = hintEntry;
    return row;
}

// Files the four bytes under first to first + 3, named fieldBase1 to fieldBase4, with a dot label
// after each of the first three, so fields holds seven widgets and hintEntries holds four. The
// event filter lets the full stop move along the chain, and DotChain::None keeps the bytes out of
// every chain. The caption comes from the first byte's key.
TFParGen::Row& TFParGen::addAddressRow(Panel& panel, QWidget* lead, Key first,
                                       const char* fieldBase, int firstHintEntry, DotChain chain)
{
    Row& row = panel.rows.emplace_back();
    row.lead = lead;
    row.captionEntry = ParameterLabels::of(first).captionEntry;
    for (int i = 0; i < 4; ++i) {
        const QByteArray name = QByteArray(fieldBase) + QByteArray::number(i + 1);
        QLineEdit* octet = lineEdit(panel, first + i, name.constData(), OctetWidth);
        octet->setAlignment(Qt::AlignRight);
        octet->installEventFilter(this);
        row.fields.append(octet);
        row.hintEntries.append(firstHintEntry + i);
        if (chain != DotChain::None)
            m_dotChains[size_t(chain)].append(octet);
        if (i < 3) {
            QLabel* dot = label(panel, "");
            dot->setText(QStringLiteral("."));
            row.fields.append(dot);
        }
    }
    return row;
}

void TFParGen::buildEthernetConnection()
{
    Panel& p = addPanel("CP_Ethernet_Connection");
    m_ethernetConnection = &p;
    QLineEdit* name =
        lineEdit(p, Key::Eth_Conn_Device_Name, "E_EthConn_Device_Name", FieldWidth, 31);
    addFieldRow(p, "L_EthConn_Device_Name", name, 1087);
    addBoxRow(p, Key::Eth_Conn_DHCP_Cable, "CB_EthConn_En_DHCP_Cable", 1089);
    addBoxRow(p, Key::Eth_Conn_DHCP_WiFi, "CB_EthConn_En_DHCP_WiFi", 1091);
    addBoxRow(p, Key::Eth_Conn_Enable_DNS, "CB_EthConn_Enable_DNS", 1093);
    // Both DNS rows join one chain, so a full stop in the last primary byte moves to the first
    // secondary byte.
    addAddressRow(p, label(p, "L_EthConn_Primary_DNS"), Key::Eth_Conn_Primary_DNS1,
                  "E_EthConn_Pri_DNS_IP", 1095, DotChain::EthernetConnectionDNS);
    addAddressRow(p, label(p, "L_EthConn_Secondary_DNS"), Key::Eth_Conn_Secondary_DNS1,
                  "E_EthConn_Sec_DNS_IP", 1100, DotChain::EthernetConnectionDNS);
}

void TFParGen::buildIOLink()
{
    Panel& p = addPanel("CP_IOLink");
    m_ioLink = &p;
    // The device list is filled later, by IOLink_Set_Device_List.
    addFieldRow(p, "L_IOLink_SelectDevice",
                comboBox(p, Key::IOLink_SelectDevice, "CB_IOLink_SelectDevice", FieldWidth), 1042);
}

void TFParGen::buildMQTT()
{
    Panel& p = addPanel("CP_MQTT");
    m_mqtt = &p;
    // These predicates read the switches each time arrange runs, so toggling a switch (connected
    // in Order_TAB_Panels) shows or hides the rows that depend on it.
    auto willOn = [this] { return isOn(Key::MQTT_WillFlag); };
    auto connectionOn = [this] { return isOn(Key::MQTT_PublishTopicConnection); };
    addFieldRow(p, "L_MQTT_Server", lineEdit(p, Key::MQTT_Server_URL, "E_MQTT_Server", FieldWidth),
                408);
    addFieldRow(p, "L_MQTT_Server_Port",
                lineEdit(p, Key::MQTT_Server_Port, "E_MQTT_Server_Port", 80), 410);
    addFieldRow(p, "L_MQTT_Client_ID",
                lineEdit(p, Key::MQTT_Client_ID, "E_MQTT_Client_ID", FieldWidth), 412);
    addFieldRow(p, "L_MQTT_Keep_Alive", lineEdit(p, Key::MQTT_Keep_Alive, "E_MQTT_Keep_Alive", 80),
                414);
    addBoxRow(p, Key::MQTT_Clean_Session, "CB_MQTT_Clean_Session", 416);
    addBoxRow(p, Key::MQTT_WillFlag, "CB_MQTT_WillFlag", 418);
    addFieldRow(p, "L_MQTT_Will_TopicName",
                lineEdit(p, Key::MQTT_Will_Topic_Name, "E_MQTT_Will_TopicName", FieldWidth), 420)
        .shown = willOn;
    addFieldRow(p, "L_MQTT_Will_Message",
                lineEdit(p, Key::MQTT_Will_Message, "E_MQTT_Will_Message", FieldWidth), 422)
        .shown = willOn;
    addBoxRow(p, Key::MQTT_Will_Retained, "CB_MQTT_Will_Retained", 424).shown = willOn;
    QComboBox* qos = comboBox(p, Key::MQTT_Will_QoS, "CB_MQTT_Will_QoS", 80);
    qos->addItems(ParameterLabels::choices(Key::MQTT_Will_QoS, m_state.Texts));
    addFieldRow(p, "L_MQTT_Will_QoS", qos, 426).shown = willOn;
    addBoxRow(p, Key::MQTT_PublishTopicConnection, "CB_MQTT_PublishTopicConnection", 1078);
    addFieldRow(
        p, "L_MQTT_Connection_TopicName",
        lineEdit(p, Key::MQTT_Connection_Topic_Name, "E_MQTT_Connection_TopicName", FieldWidth),
        1080)
        .shown = connectionOn;
    addFieldRow(p, "L_MQTT_Connection_Message",
                lineEdit(p, Key::MQTT_Connection_Message, "E_MQTT_Connection_Message", FieldWidth),
                1082)
        .shown = connectionOn;
    addBoxRow(p, Key::MQTT_Connection_Retained, "CB_MQTT_Connection_Retained", 1084).shown =
        connectionOn;
    addFieldRow(p, "L_MQTT_Username",
                lineEdit(p, Key::MQTT_Username, "E_MQTT_Username", FieldWidth), 428);
    addFieldRow(p, "L_MQTT_Password", textBox(p, Key::MQTT_Password, "E_MQTT_Password", 2), 430);
    // This row is never shown, but its field is still filed, so its value is shown, collected and
    // written like any other.
    addFieldRow(p, "L_MQTT_ASync_Send_Time",
                lineEdit(p, Key::MQTT_ASync_Send_Time, "E_MQTT_ASync_Send_Time", 80), 432)
        .shown = [] { return false; };
    // The broker test stands with the settings it tries.
    Btn_Broker_Test = new PictureButton(p.panel->body(), "Btn_Broker_Test", QStringLiteral("mqtt"));
    Btn_Broker_Test->resize(160, FieldHeight + 2);
    connect(Btn_Broker_Test, &QPushButton::clicked, this, &TFParGen::Btn_Broker_TestClick);
    // The button row has no lead; arrange skips the missing lead and places the button at
    // FieldLeft.
    Row& test = p.rows.emplace_back();
    test.fields = {Btn_Broker_Test};
    test.hintEntries = {2021};
}

void TFParGen::Btn_Broker_TestClick()
{
    // The test uses the values as they stand in the controls, not the saved file.
    m_brokerTest->Test_Parameters(collectParameters(), m_state.text(400));
}

void TFParGen::buildEthernet()
{
    Panel& p = addPanel("CP_Ethernet");
    m_ethernet = &p;
    // DHCP for the cable greys these rows.
    QWidget* cableDhcp = m_controls[size_t(Key::Eth_Conn_DHCP_Cable)];
    // The enabler is the switch on the Ethernet Connection panel. RePosition_Object_Ethernet greys
    // these bytes by that switch, and showField moves to the switch when a greyed byte is refused.
    addAddressRow(p, label(p, "L_Ethernet_IP"), Key::Ethernet_IP1, "E_Ethernet_IP", 435,
                  DotChain::Cable)
        .enabler = cableDhcp;
    addAddressRow(p, label(p, "L_Ethernet_SM"), Key::Ethernet_SM1, "E_Ethernet_SM", 440,
                  DotChain::Cable)
        .enabler = cableDhcp;
    Row& gateway = addAddressRow(p, checkBox(p, Key::Ethernet_EN_GAT, "CB_Ethernet_En_GAT"),
                                 Key::Ethernet_GAT1, "E_Ethernet_GAT", 446, DotChain::Cable);
    // The gateway switch takes hint 445, and its four bytes take 446 to 449.
    gateway.leadHintEntry = 445;
    gateway.enabler = cableDhcp;

    // Not offered by this converter; the controls hold the values written to the file.
    Row& dns = addAddressRow(p, checkBox(p, Key::Ethernet_EN_DNS, "CB_Ethernet_DNS"),
                             Key::Ethernet_DNS1, "E_Ethernet_DNS", 452, DotChain::None);
    dns.leadHintEntry = 451;
    dns.shown = [] { return false; };
    // The TCP and UDP ports share one hidden row. The label between them is a QLabel, so arrange
    // places it as a separator and Set_Lang gives it no hint.
    Row& ports = p.rows.emplace_back();
    ports.lead = label(p, "L_Ethernet_TCP_Port");
    ports.fields = {lineEdit(p, Key::Ethernet_TCP_Port, "E_Ethernet_TCP_Port", 80),
                    label(p, "L_Ethernet_UDP_Port"),
                    lineEdit(p, Key::Ethernet_UDP_Port, "E_Ethernet_UDP_Port", 80)};
    ports.shown = [] { return false; };
}

void TFParGen::buildWiFi()
{
    // The WiFi predicates read m_wifiRows, not the controls, so they follow the snapshot that
    // RePosition_Object_WiFi takes.
    Panel& p = addPanel("CP_WiFi");
    m_wifi = &p;
    // Rows by role: access point, client mode, client mode with an automatic address.
    auto accessPoint = [this] { return m_wifiRows.type == wifiAccessPoint; };
    auto client = [this] { return m_wifiRows.type == wifiClientMode; };
    auto clientAuto = [this, client] { return client() && m_wifiRows.automaticAddress; };
    // An access point always shows its address rows; client mode shows them only when the address
    // is not automatic.
    auto address = [accessPoint, client, clientAuto] {
        return accessPoint() || (client() && !clientAuto());
    };
    // The DHCP range rows are shown only for an access point with DHCP on.
    auto dhcpRange = [this, accessPoint] { return accessPoint() && m_wifiRows.dhcp; };

    // The type decides which switches are there; the switches show the rows below them.
    QComboBox* type = comboBox(p, Key::WiFi_Type, "CB_WiFi_Type", 140);
    addFieldRow(p, "L_WiFi_Type", type, 458);
    Row& automatic = addBoxRow(p, Key::WiFi_IP_Auto, "CB_WiFi_IP_Auto", 463);
    automatic.shown = client;
    // A hidden automatic-address switch sends showField on to the type list.
    automatic.enabler = type;
    Row& address1 =
        addAddressRow(p, label(p, "L_WiFi_IP"), Key::WiFi_IP1, "E_WiFi_IP", 465, DotChain::WiFi);
    Row& mask =
        addAddressRow(p, label(p, "L_WiFi_SM"), Key::WiFi_SM1, "E_WiFi_SM", 470, DotChain::WiFi);
    Row& gateway = addAddressRow(p, checkBox(p, Key::WiFi_EN_Gateway, "CB_WiFi_En_Gat"),
                                 Key::WiFi_GAT1, "E_WiFi_GAT", 476, DotChain::WiFi);
    gateway.leadHintEntry = 475;
    Row& dns = addAddressRow(p, checkBox(p, Key::WiFi_EN_DNS, "CB_WiFi_En_DNS"), Key::WiFi_DNS1,
                             "E_WiFi_DNS", 482, DotChain::WiFi);
    dns.leadHintEntry = 481;
    // Each address row is greyed by the automatic switch, and showField reaches it through that
    // switch.
    for (Row* row : {&address1, &mask, &gateway, &dns}) {
        row->shown = address;
        row->enabler = automatic.lead;
    }
    addFieldRow(p, "L_WiFi_Name", lineEdit(p, Key::WiFi_Name, "E_WiFi_Name", FieldWidth), 515)
        .shown = clientAuto;
    addFieldRow(p, "L_WiFi_Port", lineEdit(p, Key::WiFi_Port, "E_WiFi_Port", 80), 487);
    addBoxRow(p, Key::WiFi_EN_WPS, "CB_WiFi_En_WPS", 489).shown = [] { return false; };
    addFieldRow(p, "L_WiFi_SSID", lineEdit(p, Key::WiFi_SSID, "E_WiFi_SSID", FieldWidth), 491);
    addFieldRow(p, "L_WiFi_Secure_Type",
                comboBox(p, Key::WiFi_Secure_Type, "CB_WiFi_Secure_Type", 140), 495)
        .shown = accessPoint;
    addFieldRow(p, "L_WiFi_Password", lineEdit(p, Key::WiFi_PWD, "E_WiFi_Password", FieldWidth),
                493)
        .shown = [this, accessPoint, client] {
        // Client mode always asks for the password; an access point asks only when its secure type
        // is not position 0.
        return client() || (accessPoint() && m_wifiRows.secureType != secureUnsecured);
    };
    Row& dhcp = addBoxRow(p, Key::WiFi_EN_DHCP, "CB_WiFi_En_DHCP", 501);
    dhcp.shown = accessPoint;
    dhcp.enabler = type;
    for (Row* row :
         {&addAddressRow(p, label(p, "L_WiFi_DHCP_First_IP"), Key::WiFi_DHCP_First_IP1,
                         "E_WiFi_DHCP_First_IP", 503, DotChain::WiFiDHCP),
          &addAddressRow(p, label(p, "L_WiFi_DHCP_SM"), Key::WiFi_DHCP_SM1, "E_WiFi_DHCP_SM", 508,
                         DotChain::WiFiDHCP),
          &addFieldRow(p, "L_WiFi_Lease_Time",
                       lineEdit(p, Key::WiFi_Lease_Time, "E_WiFi_Lease_Time", 80), 513)}) {
        // The range rows hide, grey and are reached through the DHCP switch.
        row->shown = dhcpRange;
        row->enabler = dhcp.lead;
    }
    QComboBox* clients = comboBox(p, Key::WiFi_Max_Client, "CB_WiFi_Max_Client", 80);
    clients->addItems(ParameterLabels::choices(Key::WiFi_Max_Client, m_state.Texts));
    addFieldRow(p, "L_WiFi_Max_Client", clients, 517).shown = accessPoint;
    addFieldRow(p, "L_WiFi_Channel", comboBox(p, Key::WiFi_Channel, "CB_WiFi_Channel", 140), 519)
        .shown = accessPoint;
}

void TFParGen::buildTLS()
{
    Panel& p = addPanel("CP_TLS");
    m_tls = &p;
    // The server and client rows need TLS on as well as their own switch, so turning TLS off hides
    // all of them.
    auto tlsOn = [this] { return isOn(Key::TLS_Enable); };
    auto serverAuth = [this, tlsOn] { return tlsOn() && isOn(Key::TLS_En_Server_Auth); };
    auto clientAuth = [this, tlsOn] { return tlsOn() && isOn(Key::TLS_En_Client_Auth); };
    addBoxRow(p, Key::TLS_Enable, "CB_TLS_Enable", 534);
    addBoxRow(p, Key::TLS_En_Server_Auth, "CB_TLS_En_Server_Auth", 536).shown = tlsOn;
    addFieldRow(p, "L_TLS_Server_Cert",
                textBox(p, Key::TLS_Server_Auth_Certificate, "E_TLS_Server_Cert", 4), 538)
        .shown = serverAuth;
    addBoxRow(p, Key::TLS_En_Client_Auth, "CB_TLS_En_Client_Auth", 540).shown = tlsOn;
    addFieldRow(p, "L_TLS_Client_Cert",
                textBox(p, Key::TLS_Client_Auth_Certificate, "E_TLS_Client_Cert", 4), 542)
        .shown = clientAuth;
    addFieldRow(p, "L_TLS_Client_Cert_Key",
                textBox(p, Key::TLS_Client_Auth_Key, "E_TLS_Client_Cert_Key", 4), 544)
        .shown = clientAuth;
    addFieldRow(
        p, "L_TLS_Client_Cert_Key_Pass",
        lineEdit(p, Key::TLS_Client_Auth_Key_Password, "E_TLS_Client_Cert_Key_Pass", FieldWidth),
        546)
        .shown = clientAuth;
}

void TFParGen::buildNTP()
{
    Panel& p = addPanel("CP_NTP");
    m_ntp = &p;
    addFieldRow(p, "L_NTP_Server_URL",
                lineEdit(p, Key::NTP_Server_URL, "E_NTP_Server_URL", FieldWidth), 549);
    addFieldRow(p, "L_NTP_Poll_Time", lineEdit(p, Key::NTP_Poll_Time, "E_NTP_Poll_Time", 100), 551);
}

void TFParGen::buildWebServer()
{
    Panel& p = addPanel("CP_WebServer");
    m_webServer = &p;
    QLineEdit* user = lineEdit(p, Key::WebServer_Username, "E_WebServer_Username", 100, 7);
    QLineEdit* password = lineEdit(p, Key::WebServer_Password, "E_WebServer_Password", 100, 7);
    addFieldRow(p, "L_WebServer_Username", user, 1072);
    addFieldRow(p, "L_WebServer_Password", password, 1074);
}

void TFParGen::IOLink_Set_Device_List()
{
    // The list holds the variant codes in ParameterKeys order, which showParameters matches by
    // position.
    auto* box = static_cast<QComboBox*>(m_controls[size_t(Key::IOLink_SelectDevice)]);
    box->clear();
    box->addItems(ParameterKeys::variantCodes());
    box->setCurrentIndex(0);
    // Only the user's choice: a variant shown on opening is said by the IO-Link step itself.
    connect(box, &QComboBox::activated, this, &TFParGen::IOLink_SelectDeviceChange);
}

void TFParGen::setVariantNotice(VariantNotice notice)
{
    // With no notice set, a change of variant is still tracked, but nothing is shown.
    m_variantNotice = std::move(notice);
}

void TFParGen::IOLink_SelectDeviceChange()
{
    const QString chosen =
        static_cast<QComboBox*>(m_controls[size_t(Key::IOLink_SelectDevice)])->currentText();
    // The shown variant follows every choice, even one that raises no notice, so the next notice
    // compares with it.
    const QString previous = std::exchange(m_shownVariant, chosen);
    if (!m_variantNotice || chosen == previous)
        return;
    // The notice decides from the old and new codes whether there is anything to say.
    if (const std::optional<Message> notice = m_variantNotice(previous, chosen))
        MessageBox::show(this, {*notice});
}

void TFParGen::Order_TAB_Panels()
{
    // Panels join the group in build order.
    for (Panel& panel : m_panels)
        CPG->addPanel(panel.panel);

    // Only these choices change which rows a panel shows.
    for (Key key : {Key::WiFi_Type, Key::WiFi_Secure_Type}) {
        connect(static_cast<QComboBox*>(m_controls[size_t(key)]), &QComboBox::currentIndexChanged,
                this, &TFParGen::Move_GroupBoxs);
    }
    // Each of these switches hides, shows or greys rows; the cable DHCP switch also greys the
    // Ethernet address bytes.
    for (Key key : {Key::MQTT_WillFlag, Key::MQTT_PublishTopicConnection, Key::TLS_Enable,
                    Key::TLS_En_Server_Auth, Key::TLS_En_Client_Auth, Key::WiFi_IP_Auto,
                    Key::WiFi_EN_DHCP, Key::Eth_Conn_DHCP_Cable, Key::Eth_Conn_DHCP_WiFi}) {
        connect(static_cast<QCheckBox*>(m_controls[size_t(key)]), &QCheckBox::toggled, this,
                &TFParGen::Move_GroupBoxs);
    }
}

// --- Arranging -------------------------------------------------------------------------------

void TFParGen::Move_GroupBoxs()
{
    // Every panel is rearranged whatever changed, because a switch on one panel can grey rows on
    // another.
    RePosition_Object_Ethernet_Connection();
    RePosition_Object_IOLink();
    RePosition_Object_MQTT();
    RePosition_Object_Ethernet();
    RePosition_Object_WiFi();
    RePosition_Object_TLS();
    RePosition_Object_NTP();
    RePosition_Object_WebServer();
}

// Rows stack in slots. A hidden row is still moved to the next free slot but takes no slot, so the
// rows after it close up. Fields run right from FieldLeft: an octet advances 46 pixels and any
// other field its width plus 10, while a dot label steps back into the gap. After an octet at 190
// the next left is 236, so the dot stands at 229, 3 pixels past the octet's edge at 226.
void TFParGen::arrange(Panel& panel)
{
    int slot = 0;
    for (const Row& row : panel.rows) {
        const bool shown = row.shown();
        const int top = RowsTop + slot * RowHeight;
        if (row.lead) {
            row.lead->move(LeadLeft, top + 3); // a field stands 3 pixels above its label
            row.lead->setVisible(shown);
        }
        int left = FieldLeft;
        for (QWidget* field : row.fields) {
            const bool separator = qobject_cast<QLabel*>(field) != nullptr;
            field->move(separator ? left - (OctetPitch - OctetWidth) + 3 : left,
                        separator ? top + 3 : top);
            if (!separator)
                left += field->width() == OctetWidth ? OctetPitch : field->width() + 10;
            field->setVisible(shown);
        }
        if (shown)
            slot += row.span;
    }
    // The body ends at the last shown row plus a margin: two shown single-span rows give 8 + 56 −
    // 6 + 12 = 70.
    panel.panel->setBodyHeight(RowsTop + slot * RowHeight - (RowHeight - FieldHeight) + 12);
}

void TFParGen::RePosition_Object_Ethernet_Connection()
{
    arrange(*m_ethernetConnection);
    // Not offered by this converter: shown so the user knows, never to be ticked.
    m_controls[size_t(Key::Eth_Conn_DHCP_WiFi)]->setEnabled(false);
}

void TFParGen::RePosition_Object_IOLink()
{
    arrange(*m_ioLink);
}

void TFParGen::RePosition_Object_MQTT()
{
    arrange(*m_mqtt);
}

void TFParGen::RePosition_Object_Ethernet()
{
    arrange(*m_ethernet);
    // Only a fixed address (cable DHCP off) lets the user edit the IP, mask and gateway bytes and
    // the gateway switch; the hidden DNS bytes are left as they are.
    const bool fixedAddress = !isOn(Key::Eth_Conn_DHCP_Cable);
    for (int i = 0; i < 4; ++i) {
        for (Key first : {Key::Ethernet_IP1, Key::Ethernet_SM1, Key::Ethernet_GAT1})
            m_controls[size_t(first + i)]->setEnabled(fixedAddress);
    }
    m_controls[size_t(Key::Ethernet_EN_GAT)]->setEnabled(fixedAddress);
}

void TFParGen::RePosition_Object_WiFi()
{
    // WiFi Direct has no arrangement of its own, and neither has no choice: the rows stay as they
    // were.
    const int type = choice(Key::WiFi_Type);
    if (type == wifiAccessPoint || type == wifiClientMode) {
        // The WiFi predicates read this snapshot until an access point or client mode is chosen
        // again.
        m_wifiRows = {type, isOn(Key::WiFi_IP_Auto), isOn(Key::WiFi_EN_DHCP),
                      choice(Key::WiFi_Secure_Type)};
    }
    arrange(*m_wifi);
}

void TFParGen::RePosition_Object_TLS()
{
    arrange(*m_tls);
}

void TFParGen::RePosition_Object_NTP()
{
    arrange(*m_ntp);
}

void TFParGen::RePosition_Object_WebServer()
{
    arrange(*m_webServer);
}

// --- Texts -----------------------------------------------------------------------------------

void TFParGen::fillChoices(QComboBox* box, const QStringList& entries)
{
    // Blocking signals keeps the clear and the refill from rearranging through
    // currentIndexChanged; Set_Lang rearranges once after all the lists are refilled. The first
    // entry is left chosen.
    const QSignalBlocker blocker(box);
    box->clear();
    box->addItems(entries);
    box->setCurrentIndex(0);
}

void TFParGen::Set_Lang()
{
    setWindowTitle(m_state.text(400));
    WindowLook::setText(L_SW_Desc, m_state.text(401));
    Btn_OK->setText(m_state.text(402));
    Btn_Cancel->setText(m_state.text(403));
    Btn_OK->setToolTip(m_state.text(404));
    Btn_Cancel->setToolTip(m_state.text(405));
    Btn_Broker_Test->setText(m_state.text(2020));
    m_undo->Set_Lang();

    // The captions follow a change of language like every other text: a window that kept the
    // language of the start showed "1. Ethernet Connection" in Italian.
    for (size_t number = 0; number < m_panels.size(); ++number) {
        m_panels[number].panel->setCaption(
            QStringLiteral("%1. %2")
                .arg(number + 1)
                .arg(m_state.text(ParameterLabels::panelEntries()[number])));
    }

    for (const Panel& panel : m_panels) {
        for (const Row& row : panel.rows) {
            if (row.captionEntry >= 0) {
                if (auto* label = qobject_cast<QLabel*>(row.lead))
                    WindowLook::setText(label, m_state.text(row.captionEntry));
                else if (auto* box = qobject_cast<QCheckBox*>(row.lead)) {
                    box->setText(m_state.text(row.captionEntry));
                    // The switch resizes to its new caption so that fitWidthToCaptions measures
                    // the translated width.
                    box->adjustSize();
                }
            }
            if (row.leadHintEntry >= 0)
                row.lead->setToolTip(m_state.text(row.leadHintEntry));
            // Hints go to the fields in order, skipping dot labels, so an address row's four bytes
            // take its four entries; the size check leaves any field past the last entry without a
            // hint.
            int hint = 0;
            for (QWidget* field : row.fields) {
                if (!qobject_cast<QLabel*>(field) && hint < row.hintEntries.size())
                    field->setToolTip(m_state.text(row.hintEntries[hint++]));
            }
        }
    }

    // These lists are translated, and refilling them puts each list back at its first entry.
    for (Key key : {Key::WiFi_Type, Key::WiFi_Secure_Type, Key::WiFi_Channel}) {
        fillChoices(static_cast<QComboBox*>(m_controls[size_t(key)]),
                    ParameterLabels::choices(key, m_state.Texts));
    }
    // Rearranging after the refill shows the rows for those first entries.
    Move_GroupBoxs();
    fitWidthToCaptions();
}

void TFParGen::fitWidthToCaptions()
{
    // The fields end where the designed width leaves the same margin as on the left.
    int widest = FieldLeft + FieldWidth;
    for (const Panel& panel : m_panels) {
        for (const Row& row : panel.rows) {
            if (qobject_cast<const QCheckBox*>(row.lead))
                widest = std::max(widest, LeadLeft + row.lead->width());
        }
    }
    // The window widens by as much as the widest switch caption extends past the field column. A
    // switch 450 pixels wide gives widest 462 and a window of 460 + 462 − 430 = 492 pixels;
    // minimum and maximum both take that width, so the user cannot drag it.
    const int width = ClientWidth + widest - (FieldLeft + FieldWidth);
    setMinimumWidth(width);
    setMaximumWidth(width);
}

// --- Values ----------------------------------------------------------------------------------

bool TFParGen::isOn(Key key) const
{
    // The key's control must be a QCheckBox, because the static_cast does not check the type.
    return static_cast<const QCheckBox*>(m_controls[size_t(key)])->isChecked();
}

int TFParGen::choice(Key key) const
{
    // The key's control must be a QComboBox; with no entry chosen the result is -1.
    return static_cast<const QComboBox*>(m_controls[size_t(key)])->currentIndex();
}

void TFParGen::showParameters(const ParameterSet& parameters)
{
    // While m_showing is true, addStep ignores the textChanged signals of the text boxes; the
    // rollback clears the flag on every way out.
    const QScopedValueRollback<bool> showing(m_showing, true);
    // Setting switches and lists emits toggled and currentIndexChanged, which rearrange the rows
    // as the values arrive.
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        const QString& value = parameters.value(key);
        QWidget* control = m_controls[size_t(key)];
        // LimitedLineEdit is tried before QLineEdit because it is a QLineEdit too and would
        // otherwise be filled through setText.
        if (auto* limited = qobject_cast<LimitedLineEdit*>(control)) {
            limited->setStoredText(value);
        } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            edit->setText(value);
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            // Switches go through the set's own switch rule, not the raw text.
            box->setChecked(parameters.isOn(key));
        } else if (auto* text = qobject_cast<StoredTextEdit*>(control)) {
            text->setStoredText(value);
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // An unknown variant code shows the first variant. Other lists take
            // ParameterValue::choice, whose -1 for a text outside the list leaves nothing chosen.
            combo->setCurrentIndex(key == Key::IOLink_SelectDevice
                                       ? ParameterKeys::variantPosition(value).value_or(0)
                                       : ParameterValue::choice(key, value));
        }
    }
}

ParameterSet TFParGen::collectParameters() const
{
    ParameterSet parameters;
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        const QWidget* control = m_controls[size_t(key)];
        if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
            parameters.setValue(key, edit->text());
        } else if (auto* box = qobject_cast<const QCheckBox*>(control)) {
            parameters.setOn(key, box->isChecked());
        } else if (auto* text = qobject_cast<const StoredTextEdit*>(control)) {
            parameters.setValue(key, text->storedText());
        } else if (auto* combo = qobject_cast<const QComboBox*>(control)) {
            // A list's position is stored as decimal text, so a list with nothing chosen gives
            // "-1"; the variant list stores its code instead.
            parameters.setValue(key, key == Key::IOLink_SelectDevice
                                         ? combo->currentText()
                                         : QString::number(combo->currentIndex()));
        }
    }
    return parameters;
}

// --- Undo ------------------------------------------------------------------------------------

TFParGen::State TFParGen::shownState() const
{
    // m_wifiRows is saved with the values because a WiFi type other than access point or client
    // mode keeps rows that the values alone cannot rebuild.
    return {collectParameters(), m_wifiRows};
}

void TFParGen::showState(const State& state)
{
    showParameters(state.parameters);
    // Set after the values, whose signals arrange the rows on their way; an access point or
    // client mode takes its arrangement from the values again, which gives the same.
    m_wifiRows = state.wifiRows;
    Move_GroupBoxs();
    // The next variant notice compares with the restored variant.
    m_shownVariant = state.parameters.value(Key::IOLink_SelectDevice);
    // The next step starts from the restored state.
    m_stepState = state;
}

void TFParGen::watchSteps()
{
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        QWidget* control = m_controls[size_t(key)];
        // Typing steps in the same key carry the same merge tag, built from typingStep and the
        // key's number.
        const StateStep<State>::Merge typing{typingStep, k};
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // textEdited comes only from the user, not from setText, so loading the window raises
            // no step here.
            connect(edit, &QLineEdit::textEdited, this,
                    [this, key, typing] { addStep(key, 2306, typing); });
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            // clicked, unlike toggled, comes only from the user; the step's name tells on from
            // off.
            connect(box, &QCheckBox::clicked, this,
                    [this, key](bool on) { addStep(key, on ? 2307 : 2308); });
        } else if (auto* text = qobject_cast<StoredTextEdit*>(control)) {
            // Typed, pasted or dropped alike; the window's own loading is no step (m_showing).
            connect(text, &QPlainTextEdit::textChanged, this,
                    [this, key, typing] { addStep(key, 2306, typing); });
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // activated comes only from a user choice, even one that picks the entry already
            // shown; addStep then finds no change.
            connect(combo, &QComboBox::activated, this, [this, key] { addStep(key, 2309); });
        }
    }
}

void TFParGen::addStep(ParameterKey key, int textEntry, StateStep<State>::Merge merge)
{
    if (m_showing)
        return;
    // The whole window is compared with the state recorded after the last step.
    State now = shownState();
    // A choice taken again, or a box that ignored the key, changed nothing.
    if (now == m_stepState)
        return;
    // The step name fills the text entry with the panel's name and the key's caption.
    const QString name = TextFormat::printf(m_state.text(textEntry),
                                            m_state.text(ParameterLabels::of(key).panelEntry),
                                            ParameterLabels::caption(key, m_state.Texts));
    // The step runs from the last recorded state to this one, and undo and redo show either state
    // through showState.
    m_undo->push(new StateStep<State>(
        name, m_stepState, now, [this](const State& state) { showState(state); },
        std::move(merge)));
    m_stepState = std::move(now);
}

void TFParGen::opening()
{
    // The controls as shown now become the start of the history, and earlier steps are dropped.
    m_stepState = shownState();
    m_undo->clear();
}

bool TFParGen::FormShow(const QByteArray* recovered)
{
    ParameterSet parameters;
    std::optional<ParameterSet> restored;
    // A read or parse failure is shown over the parent and FormShow returns false, so the window
    // does not open.
    try {
        parameters = ParGenFile::read(m_state.File_ParGen);
        if (recovered) {
            pugi::xml_document document;
            Xml::loadBuffer(document, *recovered, m_state.File_ParGen);
            restored = ParGenFile::fromDocument(document);
        }
    } catch (const KtError& error) {
        MessageBox::error(parentWidget(), error.text());
        return false;
    }
    // Keys not offered are never read back.
    for (ParameterSet* set : {&parameters, restored ? &*restored : nullptr}) {
        for (int k = 0; set && k < ParameterKeyCount; ++k) {
            const ParameterKeys::Info& info = ParameterKeys::info(ParameterKey(k));
            // Such keys take their default text in both the file's set and the recovered set.
            if (info.writesDefault())
                set->setValue(ParameterKey(k), QString::fromLatin1(info.defaultText));
        }
    }
    showParameters(parameters);
    Move_GroupBoxs();
    // The baseline for unsaved edits is read back from the controls, so a value the controls
    // cannot hold as written, such as a switch stored as "01" or an unknown variant, does not
    // count as an edit.
    m_shownParameters = collectParameters();
    m_shownVariant = m_shownParameters.value(Key::IOLink_SelectDevice);
    // The recovery starts from the file as shown, before any recovered values are applied.
    m_recovery->opening(m_state.File_ParGen, ParGenFile::bytes(m_shownParameters));
    // Recovered values are shown over the file's values, so against m_shownParameters they count
    // as unsaved edits.
    if (restored) {
        showParameters(*restored);
        Move_GroupBoxs();
    }
    return true;
}

QString TFParGen::unsavedEditsQuestion() const
{
    // An empty text means there is no question to ask: the controls still give back what the file
    // showed.
    return collectParameters() == m_shownParameters ? QString() : m_state.text(3550);
}

int TFParGen::exec()
{
    // FormShow with no recovered bytes shows the file alone.
    if (!FormShow())
        return Rejected;
    return WindowFrame::exec();
}

int TFParGen::execRecovered(RecoveryFolder::Found&& found)
{
    if (!FormShow(&found.content.bytes))
        return Rejected;
    // The recovery takes the found copy only after the window has loaded it.
    m_recovery->restoring(std::move(found));
    return WindowFrame::exec();
}

void TFParGen::closing()
{
    m_recovery->closing();
}

void TFParGen::Btn_OKClick()
{
    const ParameterSet parameters = collectParameters();
    // Every message of the check is shown, whether the check passed or not.
    const CheckResult check = Controllo_Dati(parameters, m_state.Texts);
    MessageBox::show(this, check.messages);
    if (!check.passed) {
        // A failed check is expected to carry at least one message; the window jumps to the field
        // named in the last message's where.
        if (const auto& where = check.messages.constLast().where)
            showField(ParameterKey(where->field));
        return;
    }
    try {
        // On a write failure the window stays open with the values as typed.
        ParGenFile::write(parameters, m_state.File_ParGen);
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    accept();
}

void TFParGen::showField(Key key)
{
    // Up the switches that hide or grey the field until one the user can reach.
    QWidget* target = m_controls[size_t(key)];
    // Each pass finds the row holding the target. If that row is hidden or the target is greyed,
    // and the row names an enabler, the enabler becomes the target and another pass runs. With
    // cable DHCP on, a refused Ethernet IP byte is greyed, so the target becomes the cable DHCP
    // switch, whose row has no enabler. A WiFi IP byte with an automatic client address sits in a
    // hidden row, so the target becomes the automatic switch, whose row is shown.
    for (bool found = true; found;) {
        found = false;
        for (const Panel& panel : m_panels) {
            for (const Row& row : panel.rows) {
                if (row.lead != target && !row.fields.contains(target))
                    continue;
                if (row.enabler && (!row.shown() || !target->isEnabled())) {
                    target = row.enabler;
                    found = true;
                }
                // A control sits in only one row, so the search of this panel stops there.
                break;
            }
        }
    }
    // The group expands the panel and scrolls the field into view as it takes the focus.
    target->setFocus(Qt::OtherFocusReason);
    // The refused value is replaced, not extended, by what the user types next.
    if (auto* field = qobject_cast<QLineEdit*>(target))
        field->selectAll();
}

// --- The full stop in address fields ---------------------------------------------------------

bool TFParGen::eventFilter(QObject* watched, QEvent* event)
{
    // Only the address bytes have this filter installed.
    if (event->type() == QEvent::KeyPress) {
        if (auto* field = qobject_cast<QLineEdit*>(watched);
            field && static_cast<QKeyEvent*>(event)->text() == u".") {
            // The full stop is swallowed even for a byte in no chain, such as the hidden Ethernet
            // DNS bytes.
            KeyPress(field);
            return true;
        }
    }
    return WindowFrame::eventFilter(watched, event);
}

// The full stop is never entered into a byte: it moves to the next byte of the chain.
void TFParGen::KeyPress(QLineEdit* field)
{
    // The first chain holding the field decides. In the cable chain, a full stop in the fourth IP
    // byte moves to the first mask byte; in a chain's last byte, or when the next byte is hidden
    // or greyed, the focus stays.
    for (const QList<QLineEdit*>& chain : std::as_const(m_dotChains)) {
        const qsizetype at = chain.indexOf(field);
        if (at < 0)
            continue;
        if (at + 1 < chain.size()) {
            QLineEdit* next = chain[at + 1];
            if (next->isVisible() && next->isEnabled()) {
                next->setFocus(Qt::TabFocusReason);
                // Selecting the next byte lets the user type over it.
                next->selectAll();
            }
        }
        return;
    }
}
