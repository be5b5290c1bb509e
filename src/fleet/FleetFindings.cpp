/*
 * Runs the checks that span several units over a list of subjects (a unit name with its facts) and
 * returns the findings. `find` builds one temporary `Rules` that holds references to the subjects
 * and the text table. It calls each rule in a fixed order, and each rule appends to one shared
 * list, so the order of the calls is the order of the findings. Most rules use `groupsBy` to put
 * subject indices into buckets by a key and report every bucket with two or more members. A
 * finding names its units and carries a message formatted from a text entry, which is an error for
 * a failure and a warning for a note.
 */
#include "fleet/FleetFindings.h"

#include "common/MqttTopicRules.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "fleet/FleetTexts.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

#include <QHash>

#include <optional>
#include <type_traits>
#include <utility>

namespace FleetFindings {

namespace {

using Finding = FleetCheck::Finding;
using Members = QList<int>; // subjects, by their place in the list

// Separates the unit names, topics and addresses listed inside one message.
const QString ListSeparator = QStringLiteral(", ");

// The subjects by a key, each group in the order of its first member; a subject without a key
// is in no group.
template <typename KeyOf> QList<Members> groupsBy(qsizetype count, KeyOf keyOf)
{
    using Key = typename std::invoke_result_t<KeyOf, int>::value_type;
    // `at` maps each key to the index of its group in `groups`, so a key seen again adds to that
    // group. Example: keys A, B, A for subjects 0, 1, 2 give groups [[0, 2], [1]].
    QHash<Key, qsizetype> at;
    QList<Members> groups;
    for (int i = 0; i < count; ++i) {
        const std::optional<Key> key = keyOf(i);
        if (!key)
            continue;
        const auto found = at.constFind(*key);
        if (found == at.cend()) {
            at.insert(*key, groups.size());
            groups.append(Members{i});
        } else {
            groups[*found].append(i);
        }
    }
    return groups;
}

class Rules final {
public:
    Rules(const QList<Subject>& subjects, const TextTable& texts)
        : m_subjects(subjects)
        , m_texts(texts)
    {}

    // The failure rules run first and the two note rules (`namesAndAddresses`,
    // `subscriptionsToOthers`) run last; this is what puts failures before notes in the returned
    // list.
    QList<Finding> find()
    {
        addressesTwice();
        gatewaysOutside();
        clientIdsTwice();
        topicsTwice();
        differentCas();
        certificatesExpiring();
        namesAndAddresses();
        subscriptionsToOthers();
        return m_findings;
    }

private:
    const UnitFacts& facts(int i) const { return m_subjects[i].facts; }
    QString name(int i) const { return ShownText::text(m_subjects[i].name); }
    QString names(const Members& members) const
    {
        QStringList named;
        for (const int i : members)
            named.append(name(i));
        return named.join(ListSeparator);
    }

    // `note` picks a warning over an error. The finding lists each unit by its raw name. Only the
    // message text goes through `ShownText` (via `name`/`names`), and `args` fill the placeholders
    // of the text entry.
    template <typename... Args>
    void add(bool note, const Members& members, int entry, const Args&... args)
    {
        QStringList units;
        for (const int i : members)
            units.append(m_subjects[i].name);
        const QString text = TextFormat::printf(m_texts.text(entry), args...);
        m_findings.append({note, units, note ? Message::warning(text) : Message::error(text)});
    }

    void addressesTwice()
    {
        // Subjects without network facts get no key and are never reported here. Addresses compare
        // as `quint32`, and the message shows the first member's `addressText`.
        const auto groups = groupsBy(m_subjects.size(), [&](int i) -> std::optional<quint32> {
            if (!facts(i).network)
                return std::nullopt;
            return facts(i).network->address;
        });
        for (const Members& members : groups) {
            if (members.size() > 1) {
                add(false, members, FleetTexts::AddressTwice, names(members),
                    facts(members[0]).addressText);
            }
        }
    }

    void gatewaysOutside()
    {
        for (int i = 0; i < m_subjects.size(); ++i) {
            const std::optional<UnitFacts::Network>& network = facts(i).network;
            if (!network || !network->gateway)
                continue;
            const quint32 subnet = network->address & network->mask;
            if ((*network->gateway & network->mask) == subnet)
                continue;
            add(false, {i}, FleetTexts::GatewayOutside, name(i),
                UnitFacts::dotted(*network->gateway), UnitFacts::dotted(network->address),
                UnitFacts::dotted(network->mask), UnitFacts::dotted(subnet),
                UnitFacts::dotted(subnet | ~network->mask));
        }
    }

    void clientIdsTwice()
    {
        // The key is the pair (broker key, client id) and QString equality is exact. So only units
        // with both the same broker key and the same client id collide.
        const auto groups =
            groupsBy(m_subjects.size(), [&](int i) -> std::optional<std::pair<QString, QString>> {
                // Without a client id the broker gives each connection one of its own.
                if (facts(i).brokerKey().isEmpty() || facts(i).clientId.isEmpty())
                    return std::nullopt;
                return std::pair(facts(i).brokerKey(), facts(i).clientId);
            });
        for (const Members& members : groups) {
            if (members.size() > 1) {
                const UnitFacts& first = facts(members[0]);
                add(false, members, FleetTexts::ClientIdTwice, names(members),
                    ShownText::text(first.broker()), ShownText::text(first.clientId));
            }
        }
    }

    // Every publication of a unit with a broker: the unit and the topic.
    QList<std::pair<int, QString>> publications() const
    {
        QList<std::pair<int, QString>> published;
        for (int i = 0; i < m_subjects.size(); ++i) {
            if (facts(i).brokerKey().isEmpty())
                continue;
            for (const QString& topic : facts(i).publishes)
                published.append({i, topic});
        }
        return published;
    }

    void topicsTwice()
    {
        const QList<std::pair<int, QString>> published = publications();
        // Each entry is one publication, so a group holds every publication of one topic on one
        // broker. `members` turns the group back into units, in publication order.
        const auto groups =
            groupsBy(published.size(), [&](int p) -> std::optional<std::pair<QString, QString>> {
                return std::pair(facts(published[p].first).brokerKey(), published[p].second);
            });
        for (const Members& group : groups) {
            if (group.size() < 2)
                continue;
            Members members;
            for (const int p : group)
                members.append(published[p].first);
            add(false, members, FleetTexts::TopicTwice, names(members),
                ShownText::text(published[group[0]].second),
                ShownText::text(facts(members[0]).broker()));
        }
    }

    // Describes one CA group from its first member's server-authentication certificates alone. The
    // group was formed by equal fingerprint lists, so all members show the same CAs. `members`
    // must not be empty.
    QString caDescription(const Members& members) const
    {
        QStringList subjects;
        QStringList fingerprints;
        for (const UnitFacts::Certificate& certificate : facts(members[0]).certificates) {
            if (certificate.field == ParameterKey::TLS_Server_Auth_Certificate) {
                subjects.append(ShownText::text(certificate.info.subject));
                fingerprints.append(certificate.info.sha256);
            }
        }
        const QString joined = QStringLiteral(" + ");
        return TextFormat::printf(m_texts.text(FleetTexts::CaGroup), names(members),
                                  subjects.join(joined), fingerprints.join(joined));
    }

    void differentCas()
    {
        // Grouping happens twice. First the units are grouped by broker key, leaving out units
        // with no broker or no CA fingerprint. Then, inside each broker, they are grouped by their
        // fingerprints joined with spaces, so the same CAs listed in another order count as
        // different.
        const auto brokers = groupsBy(m_subjects.size(), [&](int i) -> std::optional<QString> {
            if (facts(i).brokerKey().isEmpty() || facts(i).caFingerprints().isEmpty())
                return std::nullopt;
            return facts(i).brokerKey();
        });
        for (const Members& broker : brokers) {
            // Keys here are positions within `broker` and are mapped back through `broker[b]`.
            // Example: three units on one broker, two with fingerprint X and one with Y, give cas
            // [[0, 1], [2]]. That yields one finding naming all three, with two descriptions
            // joined by "; ".
            const auto cas = groupsBy(broker.size(), [&](int b) -> std::optional<QString> {
                return facts(broker[b]).caFingerprints().join(u' ');
            });
            if (cas.size() < 2)
                continue;
            QStringList described;
            for (const Members& ca : cas) {
                Members members;
                for (const int b : ca)
                    members.append(broker[b]);
                described.append(caDescription(members));
            }
            add(false, broker, FleetTexts::DifferentCas, ShownText::text(facts(broker[0]).broker()),
                described.join(QStringLiteral("; ")));
        }
    }

    void certificatesExpiring()
    {
        // Every certificate of every unit is looked at. `ExpiresSoon` and `Expired` both add a
        // failure, and any other validity adds nothing. The field is named by its parameter key's
        // Latin-1 name.
        for (int i = 0; i < m_subjects.size(); ++i) {
            for (const UnitFacts::Certificate& certificate : facts(i).certificates) {
                const CertificateInfo& info = certificate.info;
                const QString field =
                    QString::fromLatin1(ParameterKeys::info(certificate.field).name);
                const QString notAfter = CertificateReader::dateText(info.notAfter);
                if (info.validity == CertificateInfo::Validity::ExpiresSoon) {
                    add(false, {i}, FleetTexts::CertificateExpires, name(i),
                        ShownText::text(info.subject), field, notAfter,
                        CertificateReader::ExpiryWarningDays);
                } else if (info.validity == CertificateInfo::Validity::Expired) {
                    add(false, {i}, FleetTexts::CertificateExpired, name(i),
                        ShownText::text(info.subject), field, notAfter);
                }
            }
        }
    }

    // A name and an address may well be one broker, which only resolving the name would tell:
    // the comparisons above took them for two.
    void namesAndAddresses()
    {
        const auto ports = groupsBy(m_subjects.size(), [&](int i) -> std::optional<QString> {
            if (facts(i).brokerKey().isEmpty())
                return std::nullopt;
            return facts(i).port;
        });
        for (const Members& port : ports) {
            QStringList hostNames;
            QStringList addresses;
            QStringList seen;
            for (const int i : port) {
                if (seen.contains(facts(i).server.toCaseFolded()))
                    continue;
                seen.append(facts(i).server.toCaseFolded());
                (facts(i).serverIsAddress() ? addresses : hostNames)
                    .append(ShownText::text(facts(i).server));
            }
            if (!hostNames.isEmpty() && !addresses.isEmpty()) {
                add(true, port, FleetTexts::NamesAndAddresses, ShownText::text(facts(port[0]).port),
                    hostNames.join(ListSeparator), addresses.join(ListSeparator));
            }
        }
    }

    void subscriptionsToOthers()
    {
        // `byTopic` serves exact filters and `byBroker` serves filters with `+` or `#`. Each holds
        // ascending places in `published`, and every candidate is still tested with
        // `MqttTopicRules::matches`.
        const QList<std::pair<int, QString>> published = publications();
        QHash<std::pair<QString, QString>, QList<int>> byTopic; // by broker and topic
        QHash<QString, QList<int>> byBroker;                    // places in `published`
        for (int p = 0; p < published.size(); ++p) {
            const QString broker = facts(published[p].first).brokerKey();
            byTopic[{broker, published[p].second}].append(p);
            byBroker[broker].append(p);
        }
        for (int i = 0; i < m_subjects.size(); ++i) {
            const QString broker = facts(i).brokerKey();
            if (broker.isEmpty())
                continue;
            for (const QString& filter : facts(i).subscribes) {
                const bool wildcard = filter.contains(u'+') || filter.contains(u'#');
                const QList<int> candidates =
                    wildcard ? byBroker.value(broker) : byTopic.value({broker, filter});
                // The receiving unit's own publications are its own affair.
                QList<std::pair<int, QStringList>> publishers;
                for (const int p : candidates) {
                    const auto& [unit, topic] = published[p];
                    if (unit == i || !MqttTopicRules::matches(filter, topic))
                        continue;
                    // `published` is built unit by unit in subject order, so one unit's matching
                    // topics arrive one after another. Comparing with the last publisher therefore
                    // gathers each publishing unit into one entry.
                    if (publishers.isEmpty() || publishers.last().first != unit)
                        publishers.emplaceBack(unit, QStringList());
                    publishers.last().second.append(ShownText::text(topic));
                }
                if (publishers.isEmpty())
                    continue;
                // The subscriber comes first, then each unit whose topics it receives, and one
                // note is made per subscription filter.
                Members members{i};
                QStringList described;
                for (const auto& [unit, topics] : publishers) {
                    members.append(unit);
                    described.append(name(unit) + QStringLiteral(" (") +
                                     topics.join(ListSeparator) + u')');
                }
                add(true, members, FleetTexts::SubscribesToOthers, name(i), ShownText::text(filter),
                    ShownText::text(facts(i).broker()), described.join(ListSeparator));
            }
        }
    }

    // Held by reference: the caller's subjects and texts must outlive this object, which `find`
    // ensures by using it as a temporary.
    const QList<Subject>& m_subjects;
    const TextTable& m_texts;
    QList<Finding> m_findings;
};

} // namespace

// Each call starts with an empty findings list, because a fresh `Rules` is built every time.
QList<Finding> find(const QList<Subject>& subjects, const TextTable& texts)
{
    return Rules(subjects, texts).find();
}

} // namespace FleetFindings
