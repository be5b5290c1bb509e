#include "parameters/ParameterKeys.h"

#include "common/ProductIdentity.h"

#include <array>

namespace ParameterKeys {

namespace {
// Defaults of a new configuration, also taken by a key missing from a file.
constexpr std::array<Info, ParameterKeyCount> table{{
    {"Eth_Conn_Device_Name", ReadRule::AsText, ""},
    {"Eth_Conn_DHCP_Cable", ReadRule::FlagExact, "0"},
    {"Eth_Conn_DHCP_WiFi", ReadRule::NotRead, "0"},
    {"Eth_Conn_Enable_DNS", ReadRule::FlagExact, "0"},
    {"Eth_Conn_Primary_DNS1", ReadRule::AsText, "8"},
    {"Eth_Conn_Primary_DNS2", ReadRule::AsText, "8"},
    {"Eth_Conn_Primary_DNS3", ReadRule::AsText, "8"},
    {"Eth_Conn_Primary_DNS4", ReadRule::AsText, "8"},
    {"Eth_Conn_Secondary_DNS1", ReadRule::AsText, "8"},
    {"Eth_Conn_Secondary_DNS2", ReadRule::AsText, "8"},
    {"Eth_Conn_Secondary_DNS3", ReadRule::AsText, "4"},
    {"Eth_Conn_Secondary_DNS4", ReadRule::AsText, "4"},
    {"IOLink_SelectDevice", ReadRule::Variant, ""},
    {"Ethernet_IP1", ReadRule::AsText, "192"},
    {"Ethernet_IP2", ReadRule::AsText, "168"},
    {"Ethernet_IP3", ReadRule::AsText, "0"},
    {"Ethernet_IP4", ReadRule::AsText, "10"},
    {"Ethernet_SM1", ReadRule::AsText, "255"},
    {"Ethernet_SM2", ReadRule::AsText, "255"},
    {"Ethernet_SM3", ReadRule::AsText, "255"},
    {"Ethernet_SM4", ReadRule::AsText, "0"},
    {"Ethernet_GAT1", ReadRule::AsText, "192"},
    {"Ethernet_GAT2", ReadRule::AsText, "168"},
    {"Ethernet_GAT3", ReadRule::AsText, "0"},
    {"Ethernet_GAT4", ReadRule::AsText, "1"},
    {"Ethernet_EN_GAT", ReadRule::FlagExact, "0"},
    {"Ethernet_DNS1", ReadRule::NotRead, "192"},
    {"Ethernet_DNS2", ReadRule::NotRead, "168"},
    {"Ethernet_DNS3", ReadRule::NotRead, "0"},
    {"Ethernet_DNS4", ReadRule::NotRead, "5"},
    {"Ethernet_EN_DNS", ReadRule::NotRead, "0"},
    {"Ethernet_TCP_Port", ReadRule::HiddenField, ""},
    {"Ethernet_UDP_Port", ReadRule::HiddenField, ""},
    {"MQTT_Server_URL", ReadRule::AsText, ""},
    {"MQTT_Server_Port", ReadRule::AsText, "1883"},
    {"MQTT_Client_ID", ReadRule::AsText, ""},
    {"MQTT_Keep_Alive", ReadRule::AsText, ""},
    {"MQTT_Clean_Session", ReadRule::FlagExact, "0"},
    {"MQTT_WillFlag", ReadRule::FlagExact, "0"},
    {"MQTT_Will_Topic_Name", ReadRule::AsText, ""},
    {"MQTT_Will_Message", ReadRule::AsText, ""},
    {"MQTT_Will_Retained", ReadRule::FlagExact, "0"},
    {"MQTT_Will_QoS", ReadRule::Index, "0", 3, 0},
    {"MQTT_PublishTopicConnection", ReadRule::FlagExact, "0"},
    {"MQTT_Connection_Topic_Name", ReadRule::AsText, ""},
    {"MQTT_Connection_Message", ReadRule::AsText, ""},
    {"MQTT_Connection_Retained", ReadRule::FlagExact, "0"},
    {"MQTT_Username", ReadRule::AsText, ""},
    {"MQTT_Password", ReadRule::AsText, ""},
    {"MQTT_ASync_Send_Time", ReadRule::AsText, ""},
    {"WiFi_Type", ReadRule::Index, "0", 3, 0},
    {"WiFi_IP_Auto", ReadRule::FlagInteger, "0"},
    {"WiFi_IP1", ReadRule::AsText, "192"},
    {"WiFi_IP2", ReadRule::AsText, "168"},
    {"WiFi_IP3", ReadRule::AsText, "0"},
    {"WiFi_IP4", ReadRule::AsText, "11"},
    {"WiFi_SM1", ReadRule::AsText, "255"},
    {"WiFi_SM2", ReadRule::AsText, "255"},
    {"WiFi_SM3", ReadRule::AsText, "255"},
    {"WiFi_SM4", ReadRule::AsText, "0"},
    {"WiFi_EN_Gateway", ReadRule::FlagInteger, "0"},
    {"WiFi_GAT1", ReadRule::AsText, "192"},
    {"WiFi_GAT2", ReadRule::AsText, "168"},
    {"WiFi_GAT3", ReadRule::AsText, "0"},
    {"WiFi_GAT4", ReadRule::AsText, "1"},
    {"WiFi_EN_DNS", ReadRule::FlagInteger, "0"},
    {"WiFi_DNS1", ReadRule::AsText, "8"},
    {"WiFi_DNS2", ReadRule::AsText, "8"},
    {"WiFi_DNS3", ReadRule::AsText, "8"},
    {"WiFi_DNS4", ReadRule::AsText, "8"},
    {"WiFi_Port", ReadRule::AsText, "502"},
    {"WiFi_EN_WPS", ReadRule::FlagInteger, "0"},
    {"WiFi_SSID", ReadRule::AsText, ""},
    {"WiFi_PWD", ReadRule::AsText, ""},
    {"WiFi_Secure_Type", ReadRule::Index, "0", 4, 0},
    {"WiFi_EN_DHCP", ReadRule::FlagInteger, "0"},
    {"WiFi_DHCP_First_IP1", ReadRule::AsText, "192"},
    {"WiFi_DHCP_First_IP2", ReadRule::AsText, "168"},
    {"WiFi_DHCP_First_IP3", ReadRule::AsText, "0"},
    {"WiFi_DHCP_First_IP4", ReadRule::AsText, "200"},
    {"WiFi_DHCP_SM1", ReadRule::AsText, "255"},
    {"WiFi_DHCP_SM2", ReadRule::AsText, "255"},
    {"WiFi_DHCP_SM3", ReadRule::AsText, "255"},
    {"WiFi_DHCP_SM4", ReadRule::AsText, "0"},
    {"WiFi_Lease_Time", ReadRule::AsText, "86400"},
    {"WiFi_Name", ReadRule::AsText, ""},
    {"WiFi_Max_Client", ReadRule::Index, "0", 10, 0},
    {"WiFi_Channel", ReadRule::Index, "1", 12, 1},
    {"TLS_Enable", ReadRule::FlagInteger, "0"},
    {"TLS_En_Server_Auth", ReadRule::FlagInteger, "0"},
    {"TLS_Server_Auth_Certificate", ReadRule::AsText, ""},
    {"TLS_En_Client_Auth", ReadRule::FlagInteger, "0"},
    {"TLS_Client_Auth_Certificate", ReadRule::AsText, ""},
    {"TLS_Client_Auth_Key", ReadRule::AsText, ""},
    {"TLS_Client_Auth_Key_Password", ReadRule::AsText, ""},
    {"NTP_Server_URL", ReadRule::AsText, ""},
    {"NTP_Poll_Time", ReadRule::AsText, ""},
    {"WebServer_Username", ReadRule::AsText, ""},
    {"WebServer_Password", ReadRule::AsText, ""},
}};
} // namespace

const Info& info(ParameterKey key)
{
    return table[size_t(key)];
}

bool holdsSecret(ParameterKey key)
{
    switch (key) {
    case ParameterKey::MQTT_Password:
    case ParameterKey::WiFi_PWD:
    case ParameterKey::TLS_Client_Auth_Key:
    case ParameterKey::TLS_Client_Auth_Key_Password:
    case ParameterKey::WebServer_Password:
        return true;
    default:
        return false;
    }
}

const QStringList& variantCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const char* suffix : {"-A1-4A", "-A1-2A", "-A1-2A-2B", "-A1-2B", "-A1-4B", "-A1-4A-4B",
                                   "-A1-8A", "-A1-6A", "-A1-2A-4B", "-A1-4A-2B"})
            list.append(ProductIdentity::HW_Code + QString::fromLatin1(suffix));
        return list;
    }();
    return codes;
}

} // namespace ParameterKeys
