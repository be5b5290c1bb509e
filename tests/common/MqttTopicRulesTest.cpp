#include "common/MqttTopicRules.h"

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct MatchCase {
    QString filter;
    QString topic;
    bool matches;
};

TEST(MqttTopicRules, AFilterReceivesTheTopicsItsWildcardsStandFor)
{
    const MatchCase cases[] = {
        {u"line1/level"_s, u"line1/level"_s, true},
        {u"line1/level"_s, u"Line1/level"_s, false}, // topics are told apart by case
        {u"line1/level"_s, u"line1/level/"_s, false},
        {u"+/level"_s, u"line2/level"_s, true},
        {u"+/level"_s, u"line2/tank/level"_s, false},
        {u"line1/+"_s, u"line1/"_s, true}, // "+" stands for an empty level too
        {u"line1/#"_s, u"line1/tank/level"_s, true},
        {u"line1/#"_s, u"line1"_s, true}, // and "#" for the parent
        {u"line1/#"_s, u"line2/level"_s, false},
        {u"#"_s, u"line1/level"_s, true},
        {u"#"_s, u"$SYS/uptime"_s, false}, // the broker's own topics are asked for by name
        {u"+/uptime"_s, u"$SYS/uptime"_s, false},
        {u"$SYS/#"_s, u"$SYS/uptime"_s, true},
        {u"line1/le\r\nvel"_s, u"line1/level"_s, true}, // line breaks are never sent
    };
    for (const MatchCase& c : cases) {
        EXPECT_EQ(MqttTopicRules::matches(c.filter, c.topic), c.matches)
            << c.filter.toStdString() << " against " << c.topic.toStdString();
    }
}

} // namespace
