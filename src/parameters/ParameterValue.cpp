/*
 * Interprets a key's stored text by its Kind in ParameterKeys. fault() validates a text, number()
 * and choice() read it for compiling and for lists, and compiled() tells which keys a compile
 * takes given the switches in a set. ParameterCheck calls fault() on these keys, so a rule changed
 * here changes what a save accepts.
 */
#include "parameters/ParameterValue.h"

#include "common/TextRules.h"
#include "parameters/ParameterKeys.h"
#include "parameters/ParameterSet.h"

namespace ParameterValue {

namespace {
using Key = ParameterKey;
using ParameterKeys::Kind;

bool within(Key first, Key key, Key last)
{
    // Inclusive and by enum value, so every range used here depends on the order of ParameterKey.
    return int(key) >= int(first) && int(key) <= int(last);
}

bool inRange(QStringView text, qint64 low, qint64 high)
{
    const std::optional<qint64> value = TextRules::readWholeNumber64(text);
    return value && *value >= low && *value <= high;
}

std::optional<Fault> textFault(const ParameterKeys::Info& info, QStringView text)
{
    // The character set is checked before the length, so a text that is both too long and holds a
    // wide character reports NotOneByte; length counts UTF-16 units.
    if (info.oneByte && !firstWideCharacter(text).isEmpty())
        return Fault::NotOneByte;
    if (info.longest > 0 && text.size() > info.longest)
        return Fault::TooLong;
    return std::nullopt;
}
} // namespace

std::optional<bool> flag(QStringView text)
{
    if (text.isEmpty())
        return false;
    const std::optional<qint64> value = TextRules::readWholeNumber64(text);
    if (value == 0 || value == 1)
        return *value == 1;
    return std::nullopt;
}

bool isOn(QStringView text)
{
    return flag(text).value_or(false);
}

std::optional<Fault> fault(Key key, QStringView text)
{
    // Empty text is never a fault for any kind; number() and variantPosition() give it a meaning.
    if (text.isEmpty())
        return std::nullopt;
    const ParameterKeys::Info& info = ParameterKeys::info(key);
    switch (info.kind) {
    case Kind::Text:
        return textFault(info, text);
    case Kind::Flag:
        return flag(text) ? std::nullopt : std::optional(Fault::NotAFlag);
    case Kind::Octet:
    case Kind::Number:
    case Kind::Index:
        return inRange(text, info.low, info.high) ? std::nullopt : std::optional(Fault::NotInRange);
    case Kind::Variant:
        return ParameterKeys::variantPosition(text) ? std::nullopt
                                                    : std::optional(Fault::UnknownVariant);
    }
    Q_UNREACHABLE();
}

qint64 number(Key key, QStringView text)
{
    const ParameterKeys::Info& info = ParameterKeys::info(key);
    // The default must outlive the view taken of it.
    QString defaultText;
    // An empty Number text takes emptyValue, while an empty Index or Octet parses its default, so
    // an empty WiFi_Channel gives 1. Text that does not parse yields indexFallback.
    if (text.isEmpty()) {
        if (info.kind == Kind::Number)
            return info.emptyValue;
        defaultText = QString::fromLatin1(info.defaultText);
        text = defaultText;
    }
    return TextRules::readWholeNumber64(text).value_or(info.indexFallback);
}

int choice(Key key, QStringView text)
{
    const ParameterKeys::Info& info = ParameterKeys::info(key);
    const qint64 position = TextRules::readWholeNumber64(text).value_or(info.indexFallback);
    // Unlike number(), an empty text is not replaced by the default. A stored "-1" or "3" for
    // MQTT_Will_QoS gives -1.
    return position >= info.low && position <= info.high ? int(position) : -1;
}

QString firstWideCharacter(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == 0 || c > 0xFF) {
            // A high surrogate is returned together with the unit after it, so a message can show
            // a character from outside the Basic Multilingual Plane whole.
            const bool pair = text[i].isHighSurrogate() && i + 1 < text.size();
            return text.mid(i, pair ? 2 : 1).toString();
        }
    }
    return {};
}

bool compiled(const ParameterSet& p, Key key)
{
    // These conditional groups are tested before the broad ranges below, which also contain the
    // gateway bytes; in the reverse order the gateway would count as compiled with its switch off.
    if (within(Key::Eth_Conn_Primary_DNS1, key, Key::Eth_Conn_Secondary_DNS4))
        return p.isOn(Key::Eth_Conn_Enable_DNS);
    if (within(Key::Ethernet_GAT1, key, Key::Ethernet_GAT4))
        return p.isOn(Key::Ethernet_EN_GAT);
    if (key == Key::MQTT_Will_QoS)
        return p.isOn(Key::MQTT_WillFlag);
    // Keys outside these ranges are not compiled: the variant, the Ethernet DNS and port keys, and
    // every Wi-Fi key.
    return within(Key::Eth_Conn_Device_Name, key, Key::Eth_Conn_Enable_DNS) ||
           within(Key::Ethernet_IP1, key, Key::Ethernet_EN_GAT) ||
           within(Key::MQTT_Server_URL, key, Key::MQTT_ASync_Send_Time) ||
           within(Key::TLS_Enable, key, Key::WebServer_Password);
}

} // namespace ParameterValue
