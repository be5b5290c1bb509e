#include "parameters/ParameterValue.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterSet.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

using Key = ParameterKey;
using ParameterValue::Fault;

// One rule for every switch of the file, wherever it is read.
TEST(ParameterValue, FlagsReadByOneRule)
{
    const struct {
        QString text;
        std::optional<bool> on;
    } cases[] = {
        {u"1"_s, true},
        {u"0"_s, false},
        {u""_s, false},
        {u"01"_s, true},
        {u"00"_s, false},
        {u"+1"_s, true},
        {u"true"_s, std::nullopt},
        {u" 1"_s, std::nullopt},
        {u"2"_s, std::nullopt},
        {u"-1"_s, std::nullopt},
        {u"yes"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParameterValue::flag(c.text), c.on) << c.text.toStdString();
        EXPECT_EQ(ParameterValue::isOn(c.text), c.on.value_or(false)) << c.text.toStdString();
        for (Key key : {Key::TLS_Enable, Key::MQTT_WillFlag, Key::Eth_Conn_DHCP_WiFi}) {
            ParameterSet p;
            p.setValue(key, c.text);
            EXPECT_EQ(p.isOn(key), c.on.value_or(false)) << c.text.toStdString();
            EXPECT_EQ(ParameterValue::fault(key, c.text),
                      c.on ? std::nullopt : std::optional(Fault::NotAFlag))
                << c.text.toStdString();
        }
    }
}

TEST(ParameterValue, VariantIgnoresLetterCaseAndAnEmptyTextIsTheFirstCode)
{
    const struct {
        QString text;
        std::optional<int> position;
    } cases[] = {
        {u"GW40512-A1-4A"_s, 0},
        {u"gw40512-a1-2a"_s, 1},
        {u"Gw40512-A1-4a-2B"_s, 9},
        {u""_s, 0},
        {u"GW40512-Z9"_s, std::nullopt},
        {u" GW40512-A1-2A"_s, std::nullopt},
        {u"GW40512-A1-2A-"_s, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParameterKeys::variantPosition(c.text), c.position) << c.text.toStdString();
        EXPECT_EQ(ParameterValue::fault(Key::IOLink_SelectDevice, c.text),
                  c.position ? std::nullopt : std::optional(Fault::UnknownVariant))
            << c.text.toStdString();
    }
}

// The limits of every value a converter receives, and one value past each.
TEST(ParameterValue, LimitsOfTheValuesAConverterReceives)
{
    const QString name31(31, u'n');
    const struct {
        Key key;
        QString text;
        std::optional<Fault> fault;
    } cases[] = {
        {Key::MQTT_Server_Port, u"1"_s, std::nullopt},
        {Key::MQTT_Server_Port, u"65535"_s, std::nullopt},
        {Key::MQTT_Server_Port, u"0"_s, Fault::NotInRange},
        {Key::MQTT_Server_Port, u"70000"_s, Fault::NotInRange},
        {Key::MQTT_Server_Port, u"abc"_s, Fault::NotInRange},
        {Key::MQTT_Keep_Alive, u"65535"_s, std::nullopt},
        {Key::MQTT_Keep_Alive, u"65566"_s, Fault::NotInRange},
        {Key::MQTT_Keep_Alive, u"-1"_s, Fault::NotInRange},
        {Key::MQTT_Will_QoS, u"2"_s, std::nullopt},
        {Key::MQTT_Will_QoS, u"7"_s, Fault::NotInRange},
        {Key::MQTT_Will_QoS, u"-1"_s, Fault::NotInRange},
        {Key::MQTT_ASync_Send_Time, u"4294967295"_s, std::nullopt},
        {Key::MQTT_ASync_Send_Time, u"4294967296"_s, Fault::NotInRange},
        {Key::MQTT_ASync_Send_Time, u"-5"_s, Fault::NotInRange},
        {Key::NTP_Poll_Time, u"10000000"_s, std::nullopt},
        {Key::NTP_Poll_Time, u"10000001"_s, Fault::NotInRange},
        {Key::Ethernet_IP1, u"255"_s, std::nullopt},
        {Key::Ethernet_IP1, u"256"_s, Fault::NotInRange},
        {Key::Eth_Conn_Device_Name, name31, std::nullopt},
        {Key::Eth_Conn_Device_Name, name31 + u'x', Fault::TooLong},
        {Key::Eth_Conn_Device_Name, u"caf\u00e9 \u00ff"_s, std::nullopt},
        {Key::Eth_Conn_Device_Name, u"\u0100lpha"_s, Fault::NotOneByte},
        {Key::Eth_Conn_Device_Name, u"\u20ac"_s, Fault::NotOneByte},
        {Key::WebServer_Username, u"admin12"_s, std::nullopt},
        {Key::WebServer_Username, u"administrator"_s, Fault::TooLong},
        {Key::WebServer_Password, u"Sup3rSecretPW"_s, Fault::TooLong},
        {Key::MQTT_Password, QString(500, u'\u20ac'), std::nullopt}, // bank 3 stores UTF-8
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParameterValue::fault(c.key, c.text), c.fault)
            << ParameterKeys::info(c.key).name << " \"" << c.text.toStdString() << '"';
        EXPECT_EQ(ParameterValue::fault(c.key, u""_s), std::nullopt)
            << "an empty text takes the default " << ParameterKeys::info(c.key).name;
    }
}

// A missing or empty element compiles to what it always did.
TEST(ParameterValue, AnEmptyTextGivesTheCompileDefault)
{
    const std::pair<Key, qint64> cases[] = {
        {Key::MQTT_Server_Port, 1883}, {Key::MQTT_Keep_Alive, 0}, {Key::MQTT_ASync_Send_Time, 10},
        {Key::NTP_Poll_Time, 1000},    {Key::MQTT_Will_QoS, 0},   {Key::Ethernet_IP1, 192},
        {Key::Ethernet_IP4, 10},       {Key::Ethernet_SM4, 0},    {Key::Eth_Conn_Secondary_DNS3, 4},
    };
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(ParameterValue::number(key, u""_s), value) << ParameterKeys::info(key).name;
        EXPECT_EQ(ParameterValue::number(key, ParameterSet().value(key)), value)
            << "a missing element " << ParameterKeys::info(key).name;
    }
    EXPECT_EQ(ParameterValue::number(Key::MQTT_Server_Port, u"08883"_s), 8883);
}

TEST(ParameterValue, ListPositionsAsTheWindowShowsThem)
{
    const struct {
        Key key;
        QString text;
        int choice;
    } cases[] = {
        {Key::MQTT_Will_QoS, u"2"_s, 2},   {Key::MQTT_Will_QoS, u"5"_s, -1},
        {Key::MQTT_Will_QoS, u"-1"_s, -1}, {Key::MQTT_Will_QoS, u"x"_s, 0},
        {Key::WiFi_Type, u"3"_s, -1},      {Key::WiFi_Secure_Type, u"3"_s, 3},
        {Key::WiFi_Max_Client, u"9"_s, 9}, {Key::WiFi_Max_Client, u"10"_s, -1},
        {Key::WiFi_Channel, u"11"_s, 11},  {Key::WiFi_Channel, u"12"_s, -1},
        {Key::WiFi_Channel, u"auto"_s, 1}, {Key::WiFi_Channel, u"0"_s, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParameterValue::choice(c.key, c.text), c.choice)
            << ParameterKeys::info(c.key).name << " \"" << c.text.toStdString() << '"';
}

TEST(ParameterValue, CompiledKeysFollowTheirSwitches)
{
    ParameterSet p;
    for (Key key : {Key::Eth_Conn_Primary_DNS1, Key::Ethernet_GAT4, Key::MQTT_Will_QoS})
        EXPECT_FALSE(ParameterValue::compiled(p, key)) << ParameterKeys::info(key).name;
    p.setOn(Key::Eth_Conn_Enable_DNS, true);
    p.setOn(Key::Ethernet_EN_GAT, true);
    p.setValue(Key::MQTT_WillFlag, u"01"_s);
    for (Key key : {Key::Eth_Conn_Primary_DNS1, Key::Ethernet_GAT4, Key::MQTT_Will_QoS})
        EXPECT_TRUE(ParameterValue::compiled(p, key)) << ParameterKeys::info(key).name;
    for (Key key : {Key::Eth_Conn_Device_Name, Key::Eth_Conn_DHCP_WiFi, Key::Ethernet_IP1,
                    Key::MQTT_Server_Port, Key::MQTT_ASync_Send_Time, Key::TLS_Enable,
                    Key::NTP_Poll_Time, Key::WebServer_Password})
        EXPECT_TRUE(ParameterValue::compiled(p, key)) << ParameterKeys::info(key).name;
    for (Key key : {Key::IOLink_SelectDevice, Key::Ethernet_DNS1, Key::Ethernet_EN_DNS,
                    Key::Ethernet_TCP_Port, Key::WiFi_Port, Key::WiFi_EN_WPS})
        EXPECT_FALSE(ParameterValue::compiled(p, key)) << ParameterKeys::info(key).name;
}

} // namespace
