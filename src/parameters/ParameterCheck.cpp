#include "parameters/ParameterCheck.h"

#include "common/MqttTopicRules.h"
#include "parameters/ParameterSet.h"
#include "texts/TextTable.h"

namespace {
using Key = ParameterKey;

constexpr int wifiAccessPoint = 0;
constexpr int wifiClientMode = 1;
constexpr int wifiDirect = 2;

// Runs the range checks in order and keeps the first failure.
class Checker final {
public:
    Checker(const ParameterSet& parameters, const TextTable& texts)
        : m_parameters(parameters)
        , m_texts(texts)
    {}

    // One key: value within [low, high], else the entry's message.
    void range(Key key, int low, int high, int entry)
    {
        const int value = m_parameters.number(key);
        if (value < low || value > high)
            fail(entry, key);
    }

    // Consecutive keys sharing a range, each with the entry that follows the previous one.
    void bytes(Key first, int count, int firstEntry)
    {
        for (int i = 0; i < count; ++i)
            range(first + i, 0, 255, firstEntry + i);
    }

    void fail(int entry, Key key)
    {
        if (m_failedEntry == 0) {
            m_failedEntry = entry;
            m_failedKey = key;
        }
    }

    CheckResult result() const
    {
        if (m_failedEntry == 0)
            return {};
        return {false,
                {Message::error(m_texts.text(m_failedEntry), Message::Where{int(m_failedKey)})}};
    }

private:
    const ParameterSet& m_parameters;
    const TextTable& m_texts;
    int m_failedEntry = 0; // the entry of the first failure; 0 while none failed
    Key m_failedKey{};     // the field of the first failure
};
} // namespace

CheckResult Controllo_Dati(const ParameterSet& p, const TextTable& texts)
{
    Checker check(p, texts);

    if (p.isOn(Key::Eth_Conn_Enable_DNS)) {
        check.bytes(Key::Eth_Conn_Primary_DNS1, 4, 1113);
        check.bytes(Key::Eth_Conn_Secondary_DNS1, 4, 1117);
    }

    // Checked even while DHCP greys them out: they are saved and compiled all the same.
    check.bytes(Key::Ethernet_IP1, 4, 858);
    check.bytes(Key::Ethernet_SM1, 4, 862);
    if (p.isOn(Key::Ethernet_EN_GAT))
        check.bytes(Key::Ethernet_GAT1, 4, 866);

    const int wifiType = p.number(Key::WiFi_Type);
    const bool wifiAddress = wifiType == wifiAccessPoint || wifiType == wifiDirect ||
                             (wifiType == wifiClientMode && !p.isOn(Key::WiFi_IP_Auto));
    if (wifiAddress) {
        check.bytes(Key::WiFi_IP1, 4, 972);
        check.bytes(Key::WiFi_SM1, 4, 976);
        if (p.isOn(Key::WiFi_EN_Gateway))
            check.bytes(Key::WiFi_GAT1, 4, 980);
        if (p.isOn(Key::WiFi_EN_DNS))
            check.bytes(Key::WiFi_DNS1, 4, 984);
    }

    const int port = p.number(Key::WiFi_Port);
    if (port < 0 || port > 65535 || port == 10000)
        check.fail(988, Key::WiFi_Port);

    if (wifiType == wifiAccessPoint || p.isOn(Key::WiFi_EN_DHCP)) {
        check.bytes(Key::WiFi_DHCP_First_IP1, 4, 989);
        check.bytes(Key::WiFi_DHCP_SM1, 4, 993);
        check.range(Key::WiFi_Lease_Time, 1, 99999999, 997);
    }

    check.range(Key::NTP_Poll_Time, 0, 10000000, 998);

    // The converter publishes to these topics: a broker closes the connection on a wildcard.
    if (p.isOn(Key::MQTT_WillFlag) &&
        !MqttTopicRules::isTopicName(p.value(Key::MQTT_Will_Topic_Name)))
        check.fail(3748, Key::MQTT_Will_Topic_Name);
    if (p.isOn(Key::MQTT_PublishTopicConnection) &&
        !MqttTopicRules::isTopicName(p.value(Key::MQTT_Connection_Topic_Name)))
        check.fail(3749, Key::MQTT_Connection_Topic_Name);
    return check.result();
}
