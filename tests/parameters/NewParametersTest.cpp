#include "parameters/NewParameters.h"
#include "parameters/ParameterCheck.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Key = ParameterKey;

// The client id keeps what every broker must take: letters a-z, A-Z and digits, 23 at most.
TEST(NewParameters, ClientIdIsTheNamesLettersAndDigits)
{
    const struct {
        QString name;
        QString clientId;
    } cases[] = {
        {u"Line4"_s, u"Line4"_s},
        {u" Line 4 - Press/2"_s, u"Line4Press2"_s},
        {u"Linie \u00FC\u00DF 7"_s, u"Linie7"_s},
        {u"abcdefghijklmnopqrstuvwxyz0123"_s, u"abcdefghijklmnopqrstuvw"_s},
        {u"\u4E00\u4E8C \u00E9"_s, u"GW40512"_s},
        {u"..."_s, u"GW40512"_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewParameters::clientId(c.name), c.clientId) << c.name.toStdString();
}

// Everything else is the table's default, which the parameter window shows, and the set passes
// the check for every variant: a new configuration is saved and compiled without an edit.
TEST(NewParameters, DefaultsWithTheNameAndVariantPassTheCheck)
{
    TextTable texts;
    texts.Fill_Default_Texts();
    const QStringList& variants = ParameterKeys::variantCodes();
    for (int variant = 0; variant < variants.size(); ++variant) {
        const ParameterSet p = NewParameters::of(u"Line 4"_s, variant);
        const CheckResult check = Controllo_Dati(p, texts);
        EXPECT_TRUE(check.passed) << variants[variant].toStdString() << ": "
                                  << (check.messages.isEmpty()
                                          ? std::string()
                                          : check.messages.constFirst().text.toStdString());
        EXPECT_EQ(p.value(Key::IOLink_SelectDevice), variants[variant]);
        EXPECT_EQ(p.value(Key::MQTT_Client_ID), u"Line4"_s);
        for (int k = 0; k < ParameterKeyCount; ++k) {
            const auto key = ParameterKey(k);
            if (key != Key::IOLink_SelectDevice && key != Key::MQTT_Client_ID) {
                EXPECT_EQ(p.value(key), ParameterSet().value(key)) << ParameterKeys::info(key).name;
            }
        }
    }
    const ParameterSet p = NewParameters::of(u"Line 4"_s, 0);
    EXPECT_EQ(p.value(Key::NTP_Poll_Time), u"1000"_s);
    EXPECT_EQ(p.value(Key::Ethernet_IP4), u"10"_s);
    EXPECT_EQ(p.value(Key::MQTT_Server_Port), u"1883"_s);
}

} // namespace
