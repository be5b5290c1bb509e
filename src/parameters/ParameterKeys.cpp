/*
 * Holds one Info per ParameterKey in a constexpr table indexed by the key's value, so the entries
 * must stay in enum order. Small constexpr builders fill in each entry's kind, default and limits,
 * and in() overrides how the window treats it. It also supplies the fixed list of variant codes,
 * built from the product's hardware code, and the case-insensitive lookup of a stored code in that
 * list.
 */
#include "parameters/ParameterKeys.h"

#include "common/ProductIdentity.h"
#include "common/TextRules.h"

#include <array>

namespace ParameterKeys {

namespace {
constexpr Info text(const char* name)
{
    // Text of any length and any characters, empty by default.
    return {name, Kind::Text, ""};
}

// A text of bank 1, which stores one byte per character in a field of `longest` characters.
constexpr Info oneByteText(const char* name, int longest)
{
    // Starts from a plain text entry and sets only the two text limits, leaving the window as
    // Field and the numeric limits at zero; for example, WebServer_Username takes at most 7
    // characters.
    Info info{name, Kind::Text, ""};
    info.longest = longest;
    info.oneByte = true;
    return info;
}

constexpr Info flag(const char* name)
{
    // Every switch starts off.
    return {name, Kind::Flag, "0"};
}

constexpr Info octet(const char* name, const char* defaultText)
{
    // An address byte with range 0..255, so "256" or "-1" gives NotInRange in
    // ParameterValue::fault.
    return {name, Kind::Octet, defaultText, InWindow::Field, 0, 255};
}

constexpr Info number(const char* name, const char* defaultText, qint64 low, qint64 high,
                      qint64 emptyValue)
{
    // emptyValue may differ from the default: MQTT_Keep_Alive has an empty default that a compile
    // reads as 0, and MQTT_ASync_Send_Time has one it reads as 10.
    return {name, Kind::Number, defaultText, InWindow::Field, low, high, emptyValue};
}

constexpr Info index(const char* name, const char* defaultText, int last, int fallback)
{
    // Positions run from 0 to last, so an Index with last 2 offers three choices; fallback is the
    // position taken for text that is not a whole number.
    Info info{name, Kind::Index, defaultText, InWindow::Field, 0, last};
    info.indexFallback = fallback;
    return info;
}

constexpr Info variant(const char* name)
{
    // The default is empty; ParameterSet's constructor replaces it with the first variant code,
    // and an empty text also maps to position 0.
    return {name, Kind::Variant, ""};
}

// Defaults of a new configuration, which the parameter window shows and NewParameters writes;
// also taken by a key missing from a file.
constexpr std::array<Info, ParameterKeyCount> table{{
    oneByteText("Eth_Conn_Device_Name", 31),
    flag("Eth_Conn_DHCP_Cable"),
    flag("Eth_Conn_DHCP_WiFi").in(InWindow::Fixed),
    flag("Eth_Conn_Enable_DNS"),
    octet("Eth_Conn_Primary_DNS1", "8"),
    octet("Eth_Conn_Primary_DNS2", "8"),
    octet("Eth_Conn_Primary_DNS3", "8"),
    octet("Eth_Conn_Primary_DNS4", "8"),
    octet("Eth_Conn_Secondary_DNS1", "8"),
    octet("Eth_Conn_Secondary_DNS2", "8"),
    octet("Eth_Conn_Secondary_DNS3", "4"),
    octet("Eth_Conn_Secondary_DNS4", "4"),
    variant("IOLink_SelectDevice"),
    octet("Ethernet_IP1", "192"),
    octet("Ethernet_IP2", "168"),
    octet("Ethernet_IP3", "0"),
    octet("Ethernet_IP4", "10"),
    octet("Ethernet_SM1", "255"),
    octet("Ethernet_SM2", "255"),
    octet("Ethernet_SM3", "255"),
    octet("Ethernet_SM4", "0"),
    octet("Ethernet_GAT1", "192"),
    octet("Ethernet_GAT2", "168"),
    octet("Ethernet_GAT3", "0"),
    octet("Ethernet_GAT4", "1"),
    flag("Ethernet_EN_GAT"),
    octet("Ethernet_DNS1", "192").in(InWindow::NotRead),
    octet("Ethernet_DNS2", "168").in(InWindow::NotRead),
    octet("Ethernet_DNS3", "0").in(InWindow::NotRead),
    octet("Ethernet_DNS4", "5").in(InWindow::NotRead),
    flag("Ethernet_EN_DNS").in(InWindow::NotRead),
    number("Ethernet_TCP_Port", "10001", 0, 65535, 0).in(InWindow::NotRead),
    number("Ethernet_UDP_Port", "10001", 0, 65535, 0).in(InWindow::NotRead),
    text("MQTT_Server_URL"),
    number("MQTT_Server_Port", "1883", 1, 65535, 1883),
    text("MQTT_Client_ID"),
    number("MQTT_Keep_Alive", "", 0, 65535, 0),
    flag("MQTT_Clean_Session"),
    flag("MQTT_WillFlag"),
    text("MQTT_Will_Topic_Name"),
    text("MQTT_Will_Message"),
    flag("MQTT_Will_Retained"),
    index("MQTT_Will_QoS", "0", 2, 0),
    flag("MQTT_PublishTopicConnection"),
    text("MQTT_Connection_Topic_Name"),
    text("MQTT_Connection_Message"),
    flag("MQTT_Connection_Retained"),
    text("MQTT_Username"),
    text("MQTT_Password"),
    number("MQTT_ASync_Send_Time", "", 0, 4294967295, 10).in(InWindow::Hidden),
    index("WiFi_Type", "0", 2, 0),
    flag("WiFi_IP_Auto"),
    octet("WiFi_IP1", "192"),
    octet("WiFi_IP2", "168"),
    octet("WiFi_IP3", "0"),
    octet("WiFi_IP4", "11"),
    octet("WiFi_SM1", "255"),
    octet("WiFi_SM2", "255"),
    octet("WiFi_SM3", "255"),
    octet("WiFi_SM4", "0"),
    flag("WiFi_EN_Gateway"),
    octet("WiFi_GAT1", "192"),
    octet("WiFi_GAT2", "168"),
    octet("WiFi_GAT3", "0"),
    octet("WiFi_GAT4", "1"),
    flag("WiFi_EN_DNS"),
    octet("WiFi_DNS1", "8"),
    octet("WiFi_DNS2", "8"),
    octet("WiFi_DNS3", "8"),
    octet("WiFi_DNS4", "8"),
    number("WiFi_Port", "502", 0, 65535, 502),
    flag("WiFi_EN_WPS").in(InWindow::Hidden),
    text("WiFi_SSID"),
    text("WiFi_PWD"),
    index("WiFi_Secure_Type", "0", 3, 0),
    flag("WiFi_EN_DHCP"),
    octet("WiFi_DHCP_First_IP1", "192"),
    octet("WiFi_DHCP_First_IP2", "168"),
    octet("WiFi_DHCP_First_IP3", "0"),
    octet("WiFi_DHCP_First_IP4", "200"),
    octet("WiFi_DHCP_SM1", "255"),
    octet("WiFi_DHCP_SM2", "255"),
    octet("WiFi_DHCP_SM3", "255"),
    octet("WiFi_DHCP_SM4", "0"),
    number("WiFi_Lease_Time", "86400", 1, 99999999, 86400),
    text("WiFi_Name"),
    index("WiFi_Max_Client", "0", 9, 0),
    index("WiFi_Channel", "1", 11, 1),
    flag("TLS_Enable"),
    flag("TLS_En_Server_Auth"),
    text("TLS_Server_Auth_Certificate"),
    flag("TLS_En_Client_Auth"),
    text("TLS_Client_Auth_Certificate"),
    text("TLS_Client_Auth_Key"),
    text("TLS_Client_Auth_Key_Password"),
    text("NTP_Server_URL"),
    number("NTP_Poll_Time", "1000", 0, 10000000, 1000),
    oneByteText("WebServer_Username", 7),
    oneByteText("WebServer_Password", 7),
}};
} // namespace

const Info& info(ParameterKey key)
{
    // No bounds check: key must be one of the ParameterKeyCount keys.
    return table[size_t(key)];
}

bool holdsSecret(ParameterKey key)
{
    // Exactly five keys qualify: the MQTT and Wi-Fi passwords, the TLS client key and its
    // password, and the web server password; every other key returns false, including other text
    // keys.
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
    // Built once on first use: ten codes, each the hardware code followed by a suffix, kept in the
    // order in which positions are stored.
    static const QStringList codes = [] {
        QStringList list;
        for (const char* suffix : {"-A1-4A", "-A1-2A", "-A1-2A-2B", "-A1-2B", "-A1-4B", "-A1-4A-4B",
                                   "-A1-8A", "-A1-6A", "-A1-2A-4B", "-A1-4A-2B"})
            list.append(ProductIdentity::HW_Code + QString::fromLatin1(suffix));
        return list;
    }();
    return codes;
}

std::optional<int> variantPosition(QStringView text)
{
    // An empty text counts as the first code, position 0, so it never yields nullopt.
    if (text.isEmpty())
        return 0;
    const QStringList& codes = variantCodes();
    for (int position = 0; position < codes.size(); ++position) {
        // A linear search that ignores letter case; the first match wins, so a stored code in a
        // different case still maps to its position.
        if (TextRules::sameTextIgnoringCase(codes[position], text))
            return position;
    }
    // Any other text, including a partial code, gives no position, and ParameterValue::fault
    // reports it as UnknownVariant.
    return std::nullopt;
}

} // namespace ParameterKeys
