/*
 * Reads from a unit's parameters and topic file what UnitFacts holds: the cable interface's fixed
 * address, mask and gateway, the broker and client id, the topic lists and the TLS certificates.
 * The helpers turn four consecutive parameter keys into one 32-bit address, or into the typed text
 * when a byte is faulty. They also gather topics without line breaks and without repeats. read is
 * the one entry point. broker, brokerKey, serverIsAddress and caFingerprints then derive
 * comparison texts from the fields it filled.
 */
#include "fleet/UnitFacts.h"

#include "mqtt/TopicFile.h"
#include "parameters/ParameterSet.h"
#include "parameters/ParameterValue.h"
#include "update/IpAddress.h"

#include <QStringList>

namespace {

using Key = ParameterKey;

// The four bytes from `first` on, as the compiler reads them; none when one is no byte.
std::optional<quint32> octets(const ParameterSet& parameters, Key first)
{
    // Each byte shifts the earlier ones up, so keys holding 192, 168, 1 and 20 give 0xC0A80114,
    // with the first key in the top byte.
    quint32 address = 0;
    for (int i = 0; i < 4; ++i) {
        const Key key = Key(int(first) + i);
        // One faulty byte makes the whole address none, never a partial address.
        if (ParameterValue::fault(key, parameters.value(key)))
            return std::nullopt;
        address = address << 8 | quint32(ParameterValue::number(key, parameters.value(key)));
    }
    return address;
}

// Joins the four values exactly as typed, faulty ones included, so a report can show what the user
// wrote when octets gives none.
QString typedOctets(const ParameterSet& parameters, Key first)
{
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts.append(parameters.value(Key(int(first) + i)));
    return parts.join(u'.');
}

QString sent(const QString& topic)
{
    QString kept = topic;
    // Only the line breaks go; blanks and every other character stay as typed.
    kept.removeIf([](QChar c) { return c == u'\r' || c == u'\n'; });
    return kept;
}

void addTopic(QStringList& topics, const QString& topic)
{
    const QString kept = sent(topic);
    // A topic that is empty once its line breaks are gone is dropped, and a topic already listed
    // is not added again, so its first place in the order wins.
    if (!kept.isEmpty() && !topics.contains(kept))
        topics.append(kept);
}

QStringList listTopics(const TopicList& list)
{
    QStringList topics;
    // Only the list's used rows are read, each by its Topic column.
    for (int row = 0; row < list.usedRows(); ++row)
        addTopic(topics, list.cell(row, TopicColumns::Topic));
    return topics;
}

std::optional<UnitFacts::Network> fixedNetwork(const ParameterSet& parameters)
{
    const std::optional<quint32> address = octets(parameters, Key::Ethernet_IP1);
    const std::optional<quint32> mask = octets(parameters, Key::Ethernet_SM1);
    // Address and mask must both be whole; the gateway is looked at only when it is switched on.
    if (!address || !mask)
        return std::nullopt;
    UnitFacts::Network network{*address, *mask, std::nullopt};
    // With the gateway switched on, a faulty gateway drops the whole network, not only the
    // gateway.
    if (parameters.isOn(Key::Ethernet_EN_GAT)) {
        network.gateway = octets(parameters, Key::Ethernet_GAT1);
        if (!network.gateway)
            return std::nullopt;
    }
    return network;
}

} // namespace

QString UnitFacts::dotted(quint32 address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg(address >> 16 & 0xff)
        .arg(address >> 8 & 0xff)
        .arg(address & 0xff);
}

QString UnitFacts::broker() const
{
    // Without a server there is no broker, so the port alone is never shown.
    if (server.isEmpty())
        return {};
    // An IPv6 address holds colons itself.
    return (server.contains(u':') ? u'[' + server + u']' : server) + u':' + port;
}

QString UnitFacts::brokerKey() const
{
    // Case folding makes "Broker.Local" and "broker.local" one key; the line break keeps the
    // server and port apart inside the key.
    return server.isEmpty() ? QString() : server.toCaseFolded() + u'\n' + port;
}

bool UnitFacts::serverIsAddress() const
{
    // Any server text that IpAddress::strictDottedQuad does not accept counts as a host name.
    return IpAddress::strictDottedQuad(server).has_value();
}

QStringList UnitFacts::caFingerprints() const
{
    QStringList fingerprints;
    for (const Certificate& certificate : certificates) {
        // Only the server field's certificates count; the client's are passed over.
        if (certificate.field == Key::TLS_Server_Auth_Certificate)
            fingerprints.append(certificate.info.sha256);
    }
    // Sorted, so two units holding the same CAs in another order give equal lists.
    fingerprints.sort();
    return fingerprints;
}

UnitFacts UnitFacts::read(const ParameterSet& parameters, const TopicFile::Content& topics,
                          const QDateTime& now)
{
    UnitFacts facts;
    // The fixed addressing is read only without DHCP; on DHCP network stays none and addressText
    // stays empty.
    facts.dhcp = parameters.isOn(Key::Eth_Conn_DHCP_Cable);
    if (!facts.dhcp) {
        facts.network = fixedNetwork(parameters);
        const std::optional<quint32> address = octets(parameters, Key::Ethernet_IP1);
        // The address is read again here because network is also none when only the mask or
        // gateway is faulty, and the address text is still wanted then.
        facts.addressText = address ? dotted(*address) : typedOctets(parameters, Key::Ethernet_IP1);
    }
    facts.server = parameters.value(Key::MQTT_Server_URL);
    const QString& port = parameters.value(Key::MQTT_Server_Port);
    // A faulty port keeps its typed text; a good one is written again from its number, so equal
    // ports give equal text.
    facts.port = ParameterValue::fault(Key::MQTT_Server_Port, port)
                     ? port
                     : QString::number(ParameterValue::number(Key::MQTT_Server_Port, port));
    facts.clientId = parameters.value(Key::MQTT_Client_ID);

    // The Will and connection topics come after the publish list, each only with its switch on,
    // and never twice.
    facts.publishes = listTopics(topics.publish);
    if (parameters.isOn(Key::MQTT_WillFlag))
        addTopic(facts.publishes, parameters.value(Key::MQTT_Will_Topic_Name));
    if (parameters.isOn(Key::MQTT_PublishTopicConnection))
        addTopic(facts.publishes, parameters.value(Key::MQTT_Connection_Topic_Name));
    facts.subscribes = listTopics(topics.subscribe);

    // Certificates are read only with TLS on, and for each field only when that field's switch is
    // on.
    if (parameters.isOn(Key::TLS_Enable)) {
        for (const auto& [field, used] :
             {std::pair(Key::TLS_Server_Auth_Certificate, Key::TLS_En_Server_Auth),
              std::pair(Key::TLS_Client_Auth_Certificate, Key::TLS_En_Client_Auth)}) {
            if (!parameters.isOn(used))
                continue;
            // One field may give several certificates; each keeps the field it came from.
            for (const CertificateInfo& info :
                 CertificateReader::read(parameters.value(field), now).certificates)
                facts.certificates.append({field, info});
        }
    }
    return facts;
}
