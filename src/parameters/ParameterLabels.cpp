/*
 * Maps each ParameterKey to the text-table entries that name it: a Label array in enum order gives
 * the panel, the row caption and, for address rows, the byte position. From these and the
 * TextTable, caption() and choices() build the texts, and shownValue() renders a row's stored
 * value as the window shows it, joining address bytes and translating flags, list positions and
 * variant codes.
 */
#include "parameters/ParameterLabels.h"

#include "parameters/ParameterKeys.h"
#include "parameters/ParameterSet.h"
#include "parameters/ParameterValue.h"
#include "texts/TextTable.h"

namespace ParameterLabels {

namespace {
// Text-table entries of the panel captions, shared by the labels and panelEntries().
constexpr int EthernetConnection = 1085;
constexpr int IoLink = 1040;
constexpr int Mqtt = 406;
constexpr int Ethernet = 433;
constexpr int WiFi = 456;
constexpr int Tls = 532;
constexpr int Ntp = 547;
constexpr int WebServer = 1070;

// In the order of ParameterKey.
constexpr std::array<Label, ParameterKeyCount> labels{{
    {EthernetConnection, 1086},
    {EthernetConnection, 1088},
    {EthernetConnection, 1090},
    {EthernetConnection, 1092},
    {EthernetConnection, 1094, 0},
    {EthernetConnection, 1094, 1},
    {EthernetConnection, 1094, 2},
    {EthernetConnection, 1094, 3},
    {EthernetConnection, 1099, 0},
    {EthernetConnection, 1099, 1},
    {EthernetConnection, 1099, 2},
    {EthernetConnection, 1099, 3},
    {IoLink, 1041},
    {Ethernet, 434, 0},
    {Ethernet, 434, 1},
    {Ethernet, 434, 2},
    {Ethernet, 434, 3},
    {Ethernet, 439, 0},
    {Ethernet, 439, 1},
    {Ethernet, 439, 2},
    {Ethernet, 439, 3},
    {Ethernet, 444, 0},
    {Ethernet, 444, 1},
    {Ethernet, 444, 2},
    {Ethernet, 444, 3},
    {Ethernet, 444},
    {Ethernet, 450, 0},
    {Ethernet, 450, 1},
    {Ethernet, 450, 2},
    {Ethernet, 450, 3},
    {Ethernet, 450},
    {Ethernet, -1},
    {Ethernet, -1},
    {Mqtt, 407},
    {Mqtt, 409},
    {Mqtt, 411},
    {Mqtt, 413},
    {Mqtt, 415},
    {Mqtt, 417},
    {Mqtt, 419},
    {Mqtt, 421},
    {Mqtt, 423},
    {Mqtt, 425},
    {Mqtt, 1077},
    {Mqtt, 1079},
    {Mqtt, 1081},
    {Mqtt, 1083},
    {Mqtt, 427},
    {Mqtt, 429},
    {Mqtt, 431},
    {WiFi, 457},
    {WiFi, 462},
    {WiFi, 464, 0},
    {WiFi, 464, 1},
    {WiFi, 464, 2},
    {WiFi, 464, 3},
    {WiFi, 469, 0},
    {WiFi, 469, 1},
    {WiFi, 469, 2},
    {WiFi, 469, 3},
    {WiFi, 474},
    {WiFi, 474, 0},
    {WiFi, 474, 1},
    {WiFi, 474, 2},
    {WiFi, 474, 3},
    {WiFi, 480},
    {WiFi, 480, 0},
    {WiFi, 480, 1},
    {WiFi, 480, 2},
    {WiFi, 480, 3},
    {WiFi, 486},
    {WiFi, 488},
    {WiFi, 490},
    {WiFi, 492},
    {WiFi, 494},
    {WiFi, 500},
    {WiFi, 502, 0},
    {WiFi, 502, 1},
    {WiFi, 502, 2},
    {WiFi, 502, 3},
    {WiFi, 507, 0},
    {WiFi, 507, 1},
    {WiFi, 507, 2},
    {WiFi, 507, 3},
    {WiFi, 512},
    {WiFi, 514},
    {WiFi, 516},
    {WiFi, 518},
    {Tls, 533},
    {Tls, 535},
    {Tls, 537},
    {Tls, 539},
    {Tls, 541},
    {Tls, 543},
    {Tls, 545},
    {Ntp, 548},
    {Ntp, 550},
    {WebServer, 1071},
    {WebServer, 1073},
}};
// A short initializer list would leave trailing labels as {0, 0, -1}, so checking that the last
// label belongs to the web server password catches a missing entry; a longer list does not
// compile.
static_assert(labels.back().panelEntry == WebServer && labels.back().captionEntry == 1073,
              "one label for every key");

QStringList entryTexts(const TextTable& texts, int first, int last)
{
    QStringList list;
    for (int entry = first; entry <= last; ++entry)
        list.append(texts.text(entry));
    return list;
}

// Decimal texts from first to last inclusive: numbers(1, 10) gives "1" to "10".
QStringList numbers(int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list.append(QString::number(n));
    return list;
}
} // namespace

const std::array<int, PanelCount>& panelEntries()
{
    static constexpr std::array<int, PanelCount> panels{
        EthernetConnection, IoLink, Mqtt, Ethernet, WiFi, Tls, Ntp, WebServer};
    return panels;
}

const Label& of(ParameterKey key)
{
    return labels[size_t(key)];
}

QString caption(ParameterKey key, const TextTable& texts)
{
    const int entry = of(key).captionEntry;
    // Only the two hidden port keys have -1, so they fall back to their element names,
    // Ethernet_TCP_Port and Ethernet_UDP_Port.
    return entry >= 0 ? texts.text(entry) : QString::fromLatin1(ParameterKeys::info(key).name);
}

QStringList choices(ParameterKey key, const TextTable& texts)
{
    // Each list's length matches the key's Index range in ParameterKeys: WiFi_Type uses entries
    // 459-461 for positions 0..2, WiFi_Secure_Type four entries for 0..3, and WiFi_Channel twelve
    // for 0..11.
    switch (key) {
    case ParameterKey::MQTT_Will_QoS:
        return numbers(0, 2);
    case ParameterKey::WiFi_Type:
        return entryTexts(texts, 459, 461);
    case ParameterKey::WiFi_Secure_Type:
        return entryTexts(texts, 496, 499);
    case ParameterKey::WiFi_Max_Client:
        // Stored positions 0..9 read as 1 to 10 clients, so a stored "0" shows "1".
        return numbers(1, 10);
    case ParameterKey::WiFi_Channel:
        return entryTexts(texts, 520, 531);
    default:
        return {};
    }
}

QString shownValue(const ParameterSet& parameters, ParameterKey key, const TextTable& texts)
{
    constexpr int AddressBytes = 4;
    if (of(key).octet == 0) {
        QStringList bytes;
        for (int i = 0; i < AddressBytes; ++i)
            bytes.append(parameters.value(key + i));
        return bytes.join(u'.');
    }
    switch (ParameterKeys::info(key).kind) {
    case ParameterKeys::Kind::Flag:
        // Only a flag that reads as 1 shows as on; empty or invalid text shows as off.
        return texts.text(parameters.isOn(key) ? OnEntry : OffEntry);
    case ParameterKeys::Kind::Index: {
        const QStringList offered = choices(key, texts);
        // choice gives -1 for a position outside the range; that, or any position past the end of
        // the list, shows the stored text unchanged, so "7" for WiFi_Type shows "7".
        const int position = ParameterValue::choice(key, parameters.value(key));
        return position >= 0 && position < offered.size() ? offered[position]
                                                          : parameters.value(key);
    }
    case ParameterKeys::Kind::Variant: {
        const std::optional<int> position = ParameterKeys::variantPosition(parameters.value(key));
        // Shows the list's own spelling of a code matched regardless of case, the first code for
        // an empty text, and the stored text when no code matches.
        return position ? ParameterKeys::variantCodes().at(*position) : parameters.value(key);
    }
    default:
        return parameters.value(key);
    }
}

} // namespace ParameterLabels
