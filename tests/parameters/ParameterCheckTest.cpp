/*
 * Tests Controllo_Dati, which checks a ParameterSet and reports the result as a CheckResult whose
 * messages draw on a TextTable. Each case builds a fresh set, sets the NTP poll time to 60,
 * applies its edits, runs the check and compares the passed flag with the messages. A failing set
 * yields exactly one Error message. Its text is either a whole text-table entry or contains the
 * offending value, and its where names the failing key. Switches such as the DNS, gateway, DHCP
 * and Will flags decide whether dependent fields are checked at all. The TextTable must be filled
 * with its default texts before checking, since expected texts are read back from it.
 */
#include "parameters/ParameterCheck.h"
#include "parameters/ParameterSet.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Key = ParameterKey;
using Edit = std::pair<Key, QString>;

// One row of the first table: a label printed on failure, the edits to make and the expected
// outcome.
struct CheckCase {
    const char* name;
    std::initializer_list<Edit> edits; // applied to the defaults with a valid poll time
    // A nonzero value is the text-table entry whose full text the single message must equal.
    int entry;                         // 0: passes
};

// A switch value of "1" turns a flag on; the cases below use it for every enable key.
const QString on = u"1"_s;

TEST(ParameterCheck, FieldsInOrderStopAtTheFirstFailure)
{
    // Cases that break two fields at once fix the order of the checks. For example, "cable before
    // Wi-Fi" sets both Ethernet_IP1 and WiFi_IP1 to 256 and expects entry 858, the cable one. The
    // port rows pin the bounds: 0, 9999, 10001 and 65535 pass, while 10000, 65536 and empty give
    // 988.
    const CheckCase cases[] = {
        {"defaults with a poll time", {}, 0},
        {"poll time empty", {{Key::NTP_Poll_Time, u""_s}}, 998},
        {"poll time limits", {{Key::NTP_Poll_Time, u"10000000"_s}}, 0},
        {"poll time zero", {{Key::NTP_Poll_Time, u"0"_s}}, 0},
        {"poll time above", {{Key::NTP_Poll_Time, u"10000001"_s}}, 998},
        {"poll time not a number", {{Key::NTP_Poll_Time, u"1.5"_s}}, 998},
        {"DNS off ignores its bytes", {{Key::Eth_Conn_Secondary_DNS1, u"256"_s}}, 0},
        {"DNS on checks them",
         {{Key::Eth_Conn_Enable_DNS, on}, {Key::Eth_Conn_Secondary_DNS1, u"256"_s}},
         1117},
        {"DNS on, fourth secondary byte",
         {{Key::Eth_Conn_Enable_DNS, on}, {Key::Eth_Conn_Secondary_DNS4, u"-1"_s}},
         1120},
        {"DNS on, primary before secondary",
         {{Key::Eth_Conn_Enable_DNS, on},
          {Key::Eth_Conn_Primary_DNS2, u""_s},
          {Key::Eth_Conn_Secondary_DNS1, u"x"_s}},
         1114},
        {"cable address checked even with DHCP",
         {{Key::Eth_Conn_DHCP_Cable, on}, {Key::Ethernet_IP3, u""_s}},
         860},
        {"cable mask", {{Key::Ethernet_SM4, u"255 "_s}}, 865},
        {"gateway off ignores its bytes", {{Key::Ethernet_GAT1, u"abc"_s}}, 0},
        {"gateway on checks them",
         {{Key::Ethernet_EN_GAT, on}, {Key::Ethernet_GAT1, u"abc"_s}},
         866},
        {"cable before Wi-Fi", {{Key::Ethernet_IP1, u"256"_s}, {Key::WiFi_IP1, u"256"_s}}, 858},
        {"access point checks the Wi-Fi address", {{Key::WiFi_IP1, u"300"_s}}, 972},
        {"client mode without automatic address",
         {{Key::WiFi_Type, u"1"_s}, {Key::WiFi_IP1, u"300"_s}},
         972},
        {"client mode with automatic address",
         {{Key::WiFi_Type, u"1"_s}, {Key::WiFi_IP_Auto, on}, {Key::WiFi_IP1, u"300"_s}},
         0},
        {"WiFi Direct checks like an access point",
         {{Key::WiFi_Type, u"2"_s}, {Key::WiFi_SM2, u""_s}},
         977},
        {"no type chosen skips the address",
         {{Key::WiFi_Type, u"-1"_s}, {Key::WiFi_IP1, u"x"_s}},
         0},
        {"Wi-Fi gateway off", {{Key::WiFi_GAT4, u"x"_s}}, 0},
        {"Wi-Fi gateway on", {{Key::WiFi_EN_Gateway, on}, {Key::WiFi_GAT4, u"x"_s}}, 983},
        {"Wi-Fi DNS on", {{Key::WiFi_EN_DNS, on}, {Key::WiFi_DNS3, u"999"_s}}, 986},
        {"Wi-Fi DNS on, automatic address",
         {{Key::WiFi_Type, u"1"_s},
          {Key::WiFi_IP_Auto, on},
          {Key::WiFi_EN_DNS, on},
          {Key::WiFi_DNS3, u"999"_s}},
         0},
        {"port 10000", {{Key::WiFi_Port, u"10000"_s}}, 988},
        {"port 9999", {{Key::WiFi_Port, u"9999"_s}}, 0},
        {"port 10001", {{Key::WiFi_Port, u"10001"_s}}, 0},
        {"port 0", {{Key::WiFi_Port, u"0"_s}}, 0},
        {"port 65535", {{Key::WiFi_Port, u"65535"_s}}, 0},
        {"port 65536", {{Key::WiFi_Port, u"65536"_s}}, 988},
        {"port empty", {{Key::WiFi_Port, u""_s}}, 988},
        {"port checked with automatic address",
         {{Key::WiFi_Type, u"1"_s}, {Key::WiFi_IP_Auto, on}, {Key::WiFi_Port, u"10000"_s}},
         988},
        {"access point checks the lease without DHCP", {{Key::WiFi_Lease_Time, u"0"_s}}, 997},
        {"client mode without DHCP skips the lease",
         {{Key::WiFi_Type, u"1"_s}, {Key::WiFi_Lease_Time, u"0"_s}},
         0},
        {"client mode with DHCP checks it",
         {{Key::WiFi_Type, u"1"_s}, {Key::WiFi_EN_DHCP, on}, {Key::WiFi_Lease_Time, u"0"_s}},
         997},
        {"lease 99999999", {{Key::WiFi_Lease_Time, u"99999999"_s}}, 0},
        {"lease 100000000", {{Key::WiFi_Lease_Time, u"100000000"_s}}, 997},
        {"DHCP first address", {{Key::WiFi_DHCP_First_IP2, u"256"_s}}, 990},
        {"DHCP mask", {{Key::WiFi_DHCP_SM4, u"x"_s}}, 996},
        {"port before DHCP", {{Key::WiFi_Port, u"10000"_s}, {Key::WiFi_DHCP_SM1, u"x"_s}}, 988},
        {"whole addresses are not judged",
         {{Key::Ethernet_IP1, u"0"_s}, {Key::Ethernet_IP4, u"0"_s}},
         0},
        {"MQTT texts are saved as typed",
         {{Key::MQTT_Server_URL, u"not a host"_s}, {Key::MQTT_Client_ID, u""_s}},
         0},
    };
    TextTable texts;
    // The expected texts are read from this same table, so the comparison holds whatever the
    // default wording is.
    texts.Fill_Default_Texts();
    for (const CheckCase& c : cases) {
        ParameterSet p;
        // The poll time is set before the edits so that only the case's own edits decide the
        // result; an empty poll time fails with entry 998.
        p.setValue(Key::NTP_Poll_Time, u"60"_s);
        for (const Edit& edit : c.edits)
            p.setValue(edit.first, edit.second);
        // The check runs once per set and returns both the verdict and the list of messages.
        const CheckResult result = Controllo_Dati(p, texts);
        EXPECT_EQ(result.passed, c.entry == 0) << c.name;
        if (c.entry != 0) {
            // ASSERT ends the test on a wrong count, so messages[0] below is never read from an
            // empty list.
            ASSERT_EQ(result.messages.size(), 1) << c.name;
            EXPECT_EQ(result.messages[0].kind, Message::Kind::Error);
            EXPECT_EQ(result.messages[0].text, texts.text(c.entry)) << c.name;
        } else {
            // A passing set carries no messages at all, not even warnings.
            EXPECT_TRUE(result.messages.isEmpty()) << c.name;
        }
    }
}

// The message names the field that failed, so the window can lead the user to it.
TEST(ParameterCheck, MessageNamesTheField)
{
    // Each row gives one key and a value it refuses; the where of the message must point back to
    // that key.
    const struct {
        Key failing;
        QString value;
    } cases[] = {{Key::NTP_Poll_Time, u""_s},
                 {Key::WiFi_Port, u"10000"_s},
                 {Key::WiFi_DHCP_SM4, u"x"_s},
                 {Key::Ethernet_GAT3, u"-1"_s}};
    TextTable texts;
    texts.Fill_Default_Texts();
    for (const auto& c : cases) {
        ParameterSet p;
        p.setValue(Key::NTP_Poll_Time, u"60"_s);
        // The gateway switch is on for every row so that the Ethernet_GAT3 value of -1 is judged.
        // The other rows then expect their own key, which holds only if the default gateway bytes
        // pass.
        p.setOn(Key::Ethernet_EN_GAT, true);
        p.setValue(c.failing, c.value);
        const CheckResult result = Controllo_Dati(p, texts);
        ASSERT_EQ(result.messages.size(), 1) << int(c.failing);
        // Where carries the key as an int, the form the window uses to find the field.
        EXPECT_EQ(result.messages[0].where, Message::Where{int(c.failing)}) << int(c.failing);
    }
}

// Every value the converter receives, every switch and the variant, as the compiler takes them:
// what the window's fields do not limit, a file written by hand may hold. A field of the window
// is named by its panel and caption, a key the window does not offer by the file's element.
TEST(ParameterCheck, ValuesTheConverterCannotHoldAreRefused)
{
    // Rows of this table match part of the message rather than the whole text, because these
    // messages quote the refused value.
    const struct {
        const char* name;
        std::initializer_list<Edit> edits;
        // Key{} is the value-initialised key; it is never compared, since a row with empty
        // mentions returns early.
        Key failing; // Key{} with `mentions` empty: passes
        const char* mentions;
    } cases[] = {
        {"port past its limit",
         {{Key::MQTT_Server_Port, u"70000"_s}},
         Key::MQTT_Server_Port,
         "between 1 and 65535, but it is \"70000\""},
        {"port not a number",
         {{Key::MQTT_Server_Port, u"abc"_s}},
         Key::MQTT_Server_Port,
         "\"abc\""},
        {"port at its limit", {{Key::MQTT_Server_Port, u"65535"_s}}, Key{}, ""},
        {"port empty: its default", {{Key::MQTT_Server_Port, u""_s}}, Key{}, ""},
        {"keep alive", {{Key::MQTT_Keep_Alive, u"65566"_s}}, Key::MQTT_Keep_Alive, "65535"},
        {"keep alive at its limit", {{Key::MQTT_Keep_Alive, u"65535"_s}}, Key{}, ""},
        {"Will QoS with the Will on",
         {{Key::MQTT_WillFlag, u"1"_s}, {Key::MQTT_Will_QoS, u"-1"_s}},
         Key::MQTT_Will_QoS,
         "\"-1\""},
        {"Will QoS with the Will off is not sent", {{Key::MQTT_Will_QoS, u"-1"_s}}, Key{}, ""},
        {"send time, which the window hides",
         {{Key::MQTT_ASync_Send_Time, u"-5"_s}},
         Key::MQTT_ASync_Send_Time,
         "ParGen.xml!! The element MQTT_ASync_Send_Time must hold a whole number between 0 and "
         "4294967295, but it holds \"-5\""},
        {"TLS switch 01 is on", {{Key::TLS_Enable, u"01"_s}}, Key{}, ""},
        {"TLS switch true", {{Key::TLS_Enable, u"true"_s}}, Key::TLS_Enable, "\"true\""},
        {"switch of the Wi-Fi", {{Key::WiFi_EN_DHCP, u"yes"_s}}, Key::WiFi_EN_DHCP, "\"yes\""},
        {"switch the window never reads back",
         {{Key::Eth_Conn_DHCP_WiFi, u"on"_s}},
         Key::Eth_Conn_DHCP_WiFi,
         "The element Eth_Conn_DHCP_WiFi must be 1 (on) or 0 (off), but it holds \"on\""},
        {"device name of 37 characters",
         {{Key::Eth_Conn_Device_Name, QString(37, u'd')}},
         Key::Eth_Conn_Device_Name,
         "at most 31 characters"},
        {"device name of 31 characters",
         {{Key::Eth_Conn_Device_Name, QString(31, u'd')}},
         Key{},
         ""},
        {"device name beyond one byte",
         {{Key::Eth_Conn_Device_Name, u"\u0100lpha"_s}},
         Key::Eth_Conn_Device_Name,
         "\"\u0100\" is not one of them"},
        {"web user name",
         {{Key::WebServer_Username, u"administrator"_s}},
         Key::WebServer_Username,
         "at most 7 characters"},
        {"web password",
         {{Key::WebServer_Password, u"Sup3rSecretPW"_s}},
         Key::WebServer_Password,
         "at most 7 characters"},
        {"variant in lower case", {{Key::IOLink_SelectDevice, u"gw40512-a1-2a"_s}}, Key{}, ""},
        {"unknown variant",
         {{Key::IOLink_SelectDevice, u"GW40512-Z9"_s}},
         Key::IOLink_SelectDevice,
         "GW40512-A1-4A, GW40512-A1-2A,"},
        {"DNS bytes past their limit are checked as always",
         {{Key::Eth_Conn_Enable_DNS, u"01"_s}, {Key::Eth_Conn_Primary_DNS1, u"300"_s}},
         Key::Eth_Conn_Primary_DNS1,
         "DNS 1 must be between 0 and 255"},
    };
    TextTable texts;
    texts.Fill_Default_Texts();
    for (const auto& c : cases) {
        ParameterSet p;
        p.setValue(Key::NTP_Poll_Time, u"60"_s);
        for (const Edit& edit : c.edits)
            p.setValue(edit.first, edit.second);
        const CheckResult result = Controllo_Dati(p, texts);
        // A row passes exactly when its mentions text is empty; its failing key is then not looked
        // at.
        const bool passes = *c.mentions == 0;
        EXPECT_EQ(result.passed, passes) << c.name;
        if (passes)
            continue;
        ASSERT_EQ(result.messages.size(), 1) << c.name;
        EXPECT_EQ(result.messages[0].where, Message::Where{int(c.failing)}) << c.name;
        // Only a substring is required. The full message is printed on failure so that a change of
        // wording can be seen.
        EXPECT_TRUE(result.messages[0].text.contains(QString::fromUtf8(c.mentions)))
            << c.name << ": " << result.messages[0].text.toStdString();
    }
}

// The port rows above map both 10000 and 65536 to entry 988. This test checks that the text of
// that entry mentions both the limit 65535 and the refused 10000.
TEST(ParameterCheck, PortMessageStatesTheRule)
{
    TextTable texts;
    texts.Fill_Default_Texts();
    const QString text = texts.text(988);
    EXPECT_TRUE(text.contains(u"65535"_s) && text.contains(u"10000"_s)) << text.toStdString();
}

// The converter publishes its Will and its connection message: a topic with a wildcard or of
// the broker's own ($) would close its connection. Checked only while the message is on.
TEST(ParameterCheck, TheWillAndConnectionTopicsFollowMqttsRules)
{
    // Each row pairs the switch that turns a published message on with the topic it sends, so the
    // same loop covers the Will and the connection message.
    struct Case {
        Key flag;
        Key topic;
        bool on;
        QString text;
        int entry; // 0: passes
    };
    // Empty levels, as in "gw//will/", are accepted. A '+' or '#' anywhere, or a leading '$', is
    // refused with 3748 for the Will and 3749 for the connection topic. With the switch off, even
    // "#" passes.
    const Case cases[] = {
        {Key::MQTT_WillFlag, Key::MQTT_Will_Topic_Name, true, u"gw/will"_s, 0},
        {Key::MQTT_WillFlag, Key::MQTT_Will_Topic_Name, true, u"gw//will/"_s, 0},
        {Key::MQTT_WillFlag, Key::MQTT_Will_Topic_Name, true, u"gw/+/will"_s, 3748},
        {Key::MQTT_WillFlag, Key::MQTT_Will_Topic_Name, true, u"gw/#"_s, 3748},
        {Key::MQTT_WillFlag, Key::MQTT_Will_Topic_Name, true, u"$SYS/will"_s, 3748},
        {Key::MQTT_WillFlag, Key::MQTT_Will_Topic_Name, false, u"gw/#"_s, 0},
        {Key::MQTT_PublishTopicConnection, Key::MQTT_Connection_Topic_Name, true, u"gw/up"_s, 0},
        {Key::MQTT_PublishTopicConnection, Key::MQTT_Connection_Topic_Name, true, u"gw/up+"_s,
         3749},
        {Key::MQTT_PublishTopicConnection, Key::MQTT_Connection_Topic_Name, true, u"$gw"_s, 3749},
        {Key::MQTT_PublishTopicConnection, Key::MQTT_Connection_Topic_Name, false, u"#"_s, 0},
    };
    TextTable texts;
    texts.Fill_Default_Texts();
    for (const Case& c : cases) {
        // The trace adds the topic to every failure reported in this iteration, since the rows
        // have no name field.
        SCOPED_TRACE(c.text.toStdString());
        ParameterSet p;
        p.setValue(Key::NTP_Poll_Time, u"60"_s);
        // The flag is set through setOn rather than a text value. The topic follows, so each row
        // changes only its own switch and topic.
        p.setOn(c.flag, c.on);
        p.setValue(c.topic, c.text);
        const CheckResult result = Controllo_Dati(p, texts);
        EXPECT_EQ(result.passed, c.entry == 0);
        if (c.entry != 0) {
            ASSERT_EQ(result.messages.size(), 1);
            EXPECT_EQ(result.messages[0].text, texts.text(c.entry));
            // The message points at the topic field, not at the switch that made it checked.
            EXPECT_EQ(result.messages[0].where, Message::Where{int(c.topic)});
        }
    }
}

} // namespace
