#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <optional>

// When a publication is sent. On change (bit 0 of its options): whenever the datum's bytes
// differ from those seen at the last decision, the first decision included, since the
// subscribers know no value yet. On timer (bit 2, with a period above 0 ms): at the first
// decision and then once per period; a period missed while the program was busy is not made up.
// Both at once give one message.
class PublicationTrigger final {
public:
    PublicationTrigger(quint32 options, quint32 timerMs);

    bool due(qint64 nowMs, const QByteArray& bytes);

private:
    bool m_onChange;
    qint64 m_period;
    std::optional<QByteArray> m_seen;
    std::optional<qint64> m_nextTimer;
};
