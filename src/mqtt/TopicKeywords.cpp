#include "mqtt/TopicKeywords.h"

namespace TopicKeywords {

QList<Keyword> keywords(int workingMode, bool topicTemplate, int pubSub)
{
    QList<Keyword> list;
    if (workingMode == 1 && topicTemplate) {
        list.append({QStringLiteral("$VALUE$"), 3412});
        // Only a published message carries a description and a time stamp.
        if (pubSub == 0) {
            list.append({QStringLiteral("$DESC$"), 3414});
            list.append({QStringLiteral("$TIME$"), 3415});
        }
    }
    return list;
}

} // namespace TopicKeywords
