#include "sim/TopicTemplate.h"

#include <utility>

namespace TopicTemplate {

namespace {
constexpr QByteArrayView Value_Keyword = "$VALUE$";
}

QByteArray fill(QByteArrayView pattern, QByteArrayView value, QByteArrayView description,
                QByteArrayView time)
{
    if (pattern.isEmpty())
        return value.toByteArray();
    // One pass, so that a value holding a keyword stays as it is.
    const std::pair<QByteArrayView, QByteArrayView> keywords[] = {
        {Value_Keyword, value}, {"$DESC$", description}, {"$TIME$", time}};
    QByteArray payload;
    for (qsizetype i = 0; i < pattern.size();) {
        bool replaced = false;
        for (const auto& [keyword, text] : keywords) {
            if (pattern.sliced(i).startsWith(keyword)) {
                payload += text;
                i += keyword.size();
                replaced = true;
                break;
            }
        }
        if (!replaced)
            payload += pattern[i++];
    }
    return payload;
}

std::optional<QByteArray> match(QByteArrayView pattern, QByteArrayView payload)
{
    const qsizetype at = pattern.indexOf(Value_Keyword);
    if (at < 0)
        return payload.toByteArray();
    const QByteArrayView before = pattern.first(at);
    const QByteArrayView after = pattern.sliced(at + Value_Keyword.size());
    if (payload.size() < before.size() + after.size() || !payload.startsWith(before) ||
        !payload.endsWith(after))
        return std::nullopt;
    return payload.sliced(before.size(), payload.size() - before.size() - after.size())
        .toByteArray();
}

qsizetype ownLength(QByteArrayView pattern)
{
    return pattern.contains(Value_Keyword) ? pattern.size() - Value_Keyword.size() : 0;
}

} // namespace TopicTemplate
