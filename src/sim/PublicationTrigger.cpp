/*
 * Decides, once per check of a publication's current bytes, whether it is sent. The on-change test
 * compares against the bytes of the previous call. The timer keeps its next deadline between
 * calls.
 */
#include "sim/PublicationTrigger.h"

#include "compiler/TMQTT_Publish_Data.h"

PublicationTrigger::PublicationTrigger(quint32 options, quint32 timerMs)
    : m_onChange((options & TMQTT_Publish_Data::Option_OnChange) != 0)
    , m_period((options & TMQTT_Publish_Data::Option_OnTimer) != 0 ? qint64(timerMs) : 0)
{}

bool PublicationTrigger::due(qint64 nowMs, const QByteArray& bytes)
{
    // With no bytes seen yet, the first call counts as a change.
    const bool changed = m_onChange && (!m_seen || *m_seen != bytes);
    m_seen = bytes;
    bool timer = false;
    if (m_period > 0 && (!m_nextTimer || nowMs >= *m_nextTimer)) {
        timer = true;
        // The deadline steps one period past the old one while now is still inside that period,
        // else it restarts from now. Example: period 100, next 1000: now 1050 gives 1100, and now
        // 1250 gives 1350.
        m_nextTimer = m_nextTimer && nowMs < *m_nextTimer + m_period ? *m_nextTimer + m_period
                                                                     : nowMs + m_period;
    }
    return changed || timer;
}
