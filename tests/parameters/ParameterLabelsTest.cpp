#include "parameters/ParameterLabels.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterSet.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using Key = ParameterKey;

TextTable defaultTexts()
{
    TextTable texts;
    texts.Fill_Default_Texts();
    return texts;
}

TEST(ParameterLabels, EveryShownKeyHasAPanelAndACaption)
{
    const auto& panels = ParameterLabels::panelEntries();
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = Key(k);
        const ParameterLabels::Label& label = ParameterLabels::of(key);
        EXPECT_NE(std::find(panels.cbegin(), panels.cend(), label.panelEntry), panels.cend())
            << ParameterKeys::info(key).name;
        const bool hiddenPort = key == Key::Ethernet_TCP_Port || key == Key::Ethernet_UDP_Port;
        EXPECT_EQ(label.captionEntry < 0, hiddenPort) << ParameterKeys::info(key).name;
    }
}

TEST(ParameterLabels, AnAddressIsFourKeysInARowUnderOneCaption)
{
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const ParameterLabels::Label& label = ParameterLabels::of(Key(k));
        if (label.octet != 0)
            continue;
        ASSERT_LE(k + 3, ParameterKeyCount - 1);
        for (int i = 1; i < 4; ++i) {
            const ParameterLabels::Label& next = ParameterLabels::of(Key(k + i));
            EXPECT_EQ(next.octet, i) << ParameterKeys::info(Key(k + i)).name;
            EXPECT_EQ(next.captionEntry, label.captionEntry);
            EXPECT_EQ(next.panelEntry, label.panelEntry);
        }
        k += 3;
    }
}

TEST(ParameterLabels, KeysOfTheSameCaptionAreToldApartByTheirPanel)
{
    const TextTable texts = defaultTexts();
    const struct {
        Key key;
        const char* panel;
        const char* caption;
    } named[] = {
        {Key::MQTT_Password, "MQTT", "Password"},
        {Key::WiFi_PWD, "Wi-Fi", "Password"},
        {Key::WebServer_Password, "WebServer", "Password"},
        {Key::Ethernet_IP1, "Ethernet", "IP Address"},
        {Key::WiFi_IP1, "Wi-Fi", "IP Address"},
        {Key::TLS_Client_Auth_Key, "TLS (Transport Layer Security)", "Client Key"},
    };
    for (const auto& [key, panel, caption] : named) {
        const ParameterLabels::Label& label = ParameterLabels::of(key);
        EXPECT_EQ(texts.text(label.panelEntry), QString::fromUtf8(panel));
        EXPECT_EQ(texts.text(label.captionEntry), QString::fromUtf8(caption));
    }
}

TEST(ParameterLabels, ListKeysOfferAChoiceForEveryStoredPosition)
{
    const TextTable texts = defaultTexts();
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = Key(k);
        const ParameterKeys::Info& info = ParameterKeys::info(key);
        const QStringList choices = ParameterLabels::choices(key, texts);
        EXPECT_EQ(choices.size(),
                  info.kind == ParameterKeys::Kind::Index ? int(info.high - info.low + 1) : 0)
            << info.name;
    }
    EXPECT_EQ(ParameterLabels::choices(Key::WiFi_Type, texts).first(), u"Access Point"_s);
    EXPECT_EQ(ParameterLabels::choices(Key::WiFi_Max_Client, texts).first(), u"1"_s);
}

// Every switch reads "on" or "off" by the one flag rule, the ones the window never reads back
// too; the variant by its code as every reader takes it.
TEST(ParameterLabels, SwitchesAndTheVariantAreShownAsTheyAreRead)
{
    const TextTable texts = defaultTexts();
    const struct {
        Key key;
        QString stored;
        QString shown;
    } cases[] = {
        {Key::Eth_Conn_DHCP_WiFi, u"0"_s, u"off"_s},
        {Key::Eth_Conn_DHCP_WiFi, u"1"_s, u"on"_s},
        {Key::Ethernet_EN_DNS, u"0"_s, u"off"_s},
        {Key::Ethernet_EN_DNS, u""_s, u"off"_s},
        {Key::TLS_Enable, u"01"_s, u"on"_s},
        {Key::MQTT_WillFlag, u"01"_s, u"on"_s},
        {Key::WiFi_EN_WPS, u"1"_s, u"on"_s},
        {Key::IOLink_SelectDevice, u"gw40512-a1-2a"_s, u"GW40512-A1-2A"_s},
        {Key::IOLink_SelectDevice, u"GW40512-Z9"_s, u"GW40512-Z9"_s},
    };
    for (const auto& c : cases) {
        ParameterSet p;
        p.setValue(c.key, c.stored);
        EXPECT_EQ(ParameterLabels::shownValue(p, c.key, texts), c.shown)
            << ParameterKeys::info(c.key).name << " " << c.stored.toStdString();
    }
    EXPECT_EQ(ParameterLabels::shownValue(ParameterSet(), Key::Eth_Conn_DHCP_WiFi, texts),
              u"off"_s);
}

TEST(ParameterKeys, SecretsArePasswordsAndThePrivateKey)
{
    QStringList secrets;
    for (int k = 0; k < ParameterKeyCount; ++k) {
        if (ParameterKeys::holdsSecret(Key(k)))
            secrets.append(QString::fromLatin1(ParameterKeys::info(Key(k)).name));
    }
    EXPECT_EQ(secrets, (QStringList{u"MQTT_Password"_s, u"WiFi_PWD"_s, u"TLS_Client_Auth_Key"_s,
                                    u"TLS_Client_Auth_Key_Password"_s, u"WebServer_Password"_s}));
}

} // namespace
