/*
 * Tallies the watched messages per plan row. The constructor indexes the rows by topic name and
 * first level, and start sets the time that silence is judged from. Receive routes each message to
 * a row or to the strangers. Lines and record turn the tallies into flagged lines as of a given
 * time.
 */
#include "broker/WatchLedger.h"

#include "broker/WatchDecoding.h"
#include "broker/WatchRecord.h"

WatchLedger::WatchLedger(const WatchPlan& plan)
    : m_plan(plan)
    , m_states(plan.topics.size())
{
    for (std::size_t i = 0; i < plan.topics.size(); ++i) {
        const QByteArray& topic = plan.topics[i].topic;
        // Rows sharing a topic name share one key, with their indexes in plan order, so the first
        // is the lowest row.
        m_topicIndexes[topic].append(int(i));
        m_levels.insert(WatchPlan::firstLevel(topic));
    }
}

void WatchLedger::start(qint64 nowMs)
{
    m_startMs = nowMs;
}

void WatchLedger::receive(const QList<BrokerMessage>& messages)
{
    for (const BrokerMessage& message : messages)
        receive(message);
}

void WatchLedger::receive(const BrokerMessage& message)
{
    const auto indexes = m_topicIndexes.constFind(message.topic);
    if (indexes == m_topicIndexes.cend()) {
        // A topic outside every row's first level is dropped uncounted; only one sharing it, such
        // as "plant/x" beside a row "plant/temp", is a stranger.
        if (m_levels.contains(WatchPlan::firstLevel(message.topic)))
            strange(message.topic);
        return;
    }
    // Rows that share a topic (the Will and the connection message often do): the message is
    // the first row's that decodes it, else the first row's.
    int index = indexes->first();
    WatchDecoding::Decoded decoded;
    for (const int candidate : *indexes) {
        WatchDecoding::Decoded tried =
            WatchDecoding::decode(m_plan.topics[std::size_t(candidate)], message.payload);
        const bool decodes = tried.decodes;
        // Example: a Will at index 3 and a connection message at index 4 share one topic. A
        // payload equal to the connection text lands on 4. One equal to neither lands on 3, with
        // the first row's failed decoding.
        if (decodes || candidate == indexes->first()) {
            index = candidate;
            decoded = std::move(tried);
        }
        if (decodes)
            break;
    }
    const WatchTopic& topic = m_plan.topics[std::size_t(index)];
    State& state = m_states[std::size_t(index)];
    ++state.count;
    state.lastMs = message.receivedMs;
    // A broker sets the flag only on the retained message it hands a new subscriber, so a flag
    // seen is a retained publication; its absence proves nothing.
    if (message.retained && !topic.retained)
        state.retainedDiffers = true;
    // An undecodable message still counts and sets the time, but leaves the last value as it was.
    if (!decoded.decodes) {
        ++state.undecodable;
        return;
    }
    state.lastValue = decoded.value;
    state.scaledValue = decoded.scaled;
    if (decoded.outOfRange)
        ++state.outOfRange;
}

void WatchLedger::strange(const QByteArray& topic)
{
    const auto known = m_strangerIndexes.constFind(topic);
    if (known != m_strangerIndexes.cend()) {
        ++m_strangers[std::size_t(*known)].count;
    } else if (m_strangers.size() < std::size_t(Most_Strangers)) {
        m_strangerIndexes.insert(topic, int(m_strangers.size()));
        m_strangers.push_back({topic, 1});
    } else {
        ++m_strangersLeftOut;
    }
}

std::vector<WatchLedger::Line> WatchLedger::lines(qint64 nowMs) const
{
    std::vector<Line> lines;
    lines.reserve(m_states.size());
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        const WatchTopic& topic = m_plan.topics[i];
        const State& state = m_states[i];
        Line line{&topic,
                  state.count,
                  state.lastMs,
                  QString::fromUtf8(state.lastValue),
                  QString::fromUtf8(state.scaledValue),
                  {},
                  state.undecodable,
                  state.outOfRange};
        // Silence is measured from the last message or, before any, from the start. With timerMs
        // 1000, start 0 and now 2500, an unseen row is Silent (2500 > 2000) and so not also
        // NotSeenYet.
        const qint64 since = state.lastMs.value_or(m_startMs);
        const bool silent = topic.timerMs > 0 && nowMs - since > 2 * topic.timerMs;
        if (silent)
            line.flags.append(Flag::Silent);
        if (state.undecodable > 0)
            line.flags.append(Flag::DoesNotDecode);
        if (state.outOfRange > 0)
            line.flags.append(Flag::OutOfRange);
        if (state.retainedDiffers)
            line.flags.append(Flag::RetainedDiffers);
        if (state.count == 0 && !silent)
            line.flags.append(Flag::NotSeenYet);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<WatchLedger::Stranger> WatchLedger::strangers() const
{
    return m_strangers;
}

WatchRecord WatchLedger::record(qint64 nowMs) const
{
    WatchRecord record;
    record.broker = m_plan.broker.plan.brokerText();
    record.clientId = QString::fromUtf8(m_plan.broker.plan.clientId);
    record.startMs = m_startMs;
    // The record ends at nowMs, so its seconds-ago texts count from the same instant the silence
    // was judged.
    record.endMs = nowMs;
    for (const Line& line : lines(nowMs)) {
        const WatchTopic& topic = *line.topic;
        record.lines.push_back({topic.kind, topic.row, QString::fromUtf8(topic.topic),
                                topic.description, topic.timerMs, topic.lowest, topic.highest,
                                line.count, line.lastMs, line.lastValue, line.scaledValue,
                                line.undecodable, line.outOfRange, line.flags});
    }
    record.strangers = m_strangers;
    record.strangersLeftOut = m_strangersLeftOut;
    return record;
}

bool WatchLedger::flagged(qint64 nowMs) const
{
    // Builds the whole record just to ask it, one pass over every row.
    return record(nowMs).flagged();
}

QJsonObject WatchLedger::toJson(qint64 nowMs, const TextTable& texts) const
{
    return record(nowMs).toJson(texts);
}
