#pragma once

#include "broker/BrokerMessage.h"
#include "broker/WatchPlan.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class TextTable;
struct WatchRecord;

// What the live check has seen so far, one line per configured topic, and the flags it raises:
// a timer row silent for more than twice its period, a payload that does not decode as its row
// says, a value outside its IODD range, a message on a topic no row names that shares a row's
// first level, a retained flag other than configured (on the retained messages delivered at
// subscription). A change row not seen is a note, not a flag. Memory stays bounded by the plan
// (the last value per topic, counters, and a bounded list of strangers), whatever the rate.
class WatchLedger final {
public:
    // At most this many strangers are listed; the others are only counted.
    static constexpr int Most_Strangers = 100;

    // The plan must outlive the ledger: the lines point into it.
    explicit WatchLedger(const WatchPlan& plan);

    void start(qint64 nowMs);
    void receive(const BrokerMessage& message);
    void receive(const QList<BrokerMessage>& messages);

    enum class Flag { Silent, DoesNotDecode, OutOfRange, RetainedDiffers, NotSeenYet /* note */ };
    struct Line {
        const WatchTopic* topic = nullptr;
        qint64 count = 0;
        std::optional<qint64> lastMs;
        QString lastValue;   // decoded, as the simulator writes it
        QString scaledValue; // gradient and offset applied, when the row has them
        QList<Flag> flags;
        qint64 undecodable = 0; // messages that did not decode
        qint64 outOfRange = 0;  // messages whose value lay outside the IODD's range
    };
    // The lines as of `nowMs` (silence is judged against it).
    std::vector<Line> lines(qint64 nowMs) const;
    // Messages on topics no row names but that share a row's first level, topic and count.
    struct Stranger {
        QByteArray topic;
        qint64 count = 0;
    };
    std::vector<Stranger> strangers() const;
    // Messages on strangers beyond the listed ones.
    qint64 strangersLeftOut() const { return m_strangersLeftOut; }

    // Whether anything is flagged (notes do not count).
    bool flagged(qint64 nowMs) const;
    // The result for --save and the report's "Seen on the broker".
    QJsonObject toJson(qint64 nowMs, const TextTable& texts) const;
    // The same as a record, for the table and the report.
    WatchRecord record(qint64 nowMs) const;

private:
    struct State {
        qint64 count = 0;
        std::optional<qint64> lastMs;
        QByteArray lastValue;
        QByteArray scaledValue;
        qint64 undecodable = 0;
        qint64 outOfRange = 0;
        bool retainedDiffers = false;
    };
    void strange(const QByteArray& topic);

    const WatchPlan& m_plan;
    std::vector<State> m_states;                  // one per topic of the plan
    QHash<QByteArray, QList<int>> m_topicIndexes; // the plan's topics by name
    QSet<QByteArray> m_levels;                    // the rows' first levels
    std::vector<Stranger> m_strangers;
    QHash<QByteArray, int> m_strangerIndexes;
    qint64 m_strangersLeftOut = 0;
    qint64 m_startMs = 0;
};
