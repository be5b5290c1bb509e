/*
 * Checks topic names and filters, and matches them level by level. Each check first drops carriage
 * returns and line feeds, so the text judged is the text sent. Levels come from splitting on '/',
 * which keeps empty levels.
 */
#include "common/MqttTopicRules.h"

#include <QList>
#include <QString>

namespace MqttTopicRules {

namespace {
QString withoutLineBreaks(QStringView text)
{
    QString kept = text.toString();
    kept.removeIf([](QChar c) { return c == u'\r' || c == u'\n'; });
    return kept;
}
} // namespace

bool isTopicName(QStringView topic)
{
    const QString sent = withoutLineBreaks(topic);
    return !sent.startsWith(u'$') && !sent.contains(u'+') && !sent.contains(u'#');
}

bool isTopicFilter(QStringView filter)
{
    const QString sent = withoutLineBreaks(filter);
    // Splitting "a//b" gives three levels with an empty middle one, and it passes.
    const QList<QStringView> levels = QStringView(sent).split(u'/');
    for (qsizetype i = 0; i < levels.size(); ++i) {
        const QStringView level = levels[i];
        const bool wildcard = level.contains(u'+') || level.contains(u'#');
        if (wildcard && level != u"+" && level != u"#")
            return false;
        if (level == u"#" && i + 1 != levels.size())
            return false;
    }
    return true;
}

bool matches(QStringView filter, QStringView topic)
{
    const QString sentFilter = withoutLineBreaks(filter);
    const QString sentTopic = withoutLineBreaks(topic);
    // A leading wildcard never covers a topic starting with '$', so "#" does not match "$SYS/x".
    if (sentTopic.startsWith(u'$') && (sentFilter.startsWith(u'+') || sentFilter.startsWith(u'#')))
        return false;
    const QList<QStringView> filterLevels = QStringView(sentFilter).split(u'/');
    const QList<QStringView> topicLevels = QStringView(sentTopic).split(u'/');
    for (qsizetype i = 0; i < filterLevels.size(); ++i) {
        // This is checked before the length test, so "a/#" matches "a": the loop reaches filter
        // level 1 and returns before noticing that the topic has run out.
        if (filterLevels[i] == u"#")
            return true;
        // The topic has fewer levels than the filter, as with filter "a/b" and topic "a".
        if (i == topicLevels.size())
            return false;
        if (filterLevels[i] != u"+" && filterLevels[i] != topicLevels[i])
            return false;
    }
    // Without "#" the lengths must be equal, so "a/+" does not match "a/b/c".
    return filterLevels.size() == topicLevels.size();
}

} // namespace MqttTopicRules
