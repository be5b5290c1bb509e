/*
 * Works out the payload size limit as the template's own bytes, plus the longest value text the
 * type can give, plus Slack.
 */
#include "sim/PayloadLimit.h"

#include "sim/DataArea.h"
#include "sim/TopicTemplate.h"

namespace PayloadLimit {

qint64 longest(QByteArrayView pattern, std::optional<AreaValue::DataType> type, qint64 length)
{
    // A type that is not known adds no value room, only the template and Slack.
    const qint64 value =
        type ? AreaValue::longestText(*type, qMin(length, qint64(DataArea::Size))) : 0;
    return TopicTemplate::ownLength(pattern) + value + Slack;
}

} // namespace PayloadLimit
