// Publish rows that would never be published: neither "on change" nor "on timer".

#include "mqtt/PublishTriggers.h"
#include "mqtt/TopicList.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Col = TopicColumns;

// Cell texts for one publish row, written exactly as given, so blanks and odd spellings reach the
// check unchanged.
struct Row {
    QString topic;
    QString onChange;
    QString onTimer;
};

// Row i of the list comes from rows[i], starting at row 0, which the warning shows as row 1.
TopicList publishList(const std::vector<Row>& rows)
{
    TopicList list(TopicListKind::Publish);
    for (std::size_t row = 0; row < rows.size(); ++row) {
        list.setCell(int(row), Col::Topic, rows[row].topic);
        list.setCell(int(row), Col::PublishOnChange, rows[row].onChange);
        list.setCell(int(row), Col::PublishOnTimer, rows[row].onTimer);
    }
    return list;
}

// The first line of every warning; one line per listed row follows it.
const QString heading = u"Warning!! These publish topics have neither \"OnChange\" nor \"OnTimer\" "
                        "ticked, so the converter never publishes them:"_s;

class PublishTriggersTest : public testing::Test {
protected:
    static void SetUpTestSuite() { s_texts.Fill_Default_Texts(); }
    static inline TextTable s_texts;
};

TEST_F(PublishTriggersTest, RowsWithATopicAndNeitherTriggerAreListed)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        // An empty list means the case expects no warning at all.
        QStringList lines; // after the heading; none: no warning
    };
    // A tick is "Y" after trimming and ignoring case, so " y " counts and "Yes" or "1" do not. In
    // the last case the blank topic in the second row ends the list, so row 3 is never checked.
    const Case cases[] = {
        {"an empty list", {}, {}},
        {"either trigger, blanks and case aside",
         {{u"a"_s, u"Y"_s, u""_s}, {u"b"_s, u"N"_s, u"Y"_s}, {u"c"_s, u" y "_s, u"N"_s}},
         {}},
        {"neither trigger, left empty or N",
         {{u"a"_s, u"Y"_s, u""_s}, {u"plant/b"_s, u""_s, u""_s}, {u"c"_s, u"N"_s, u"N"_s}},
         {u"[MQTT Publish] row 2: plant/b"_s, u"[MQTT Publish] row 3: c"_s}},
        {"a text that is no tick", {{u"a"_s, u"Yes"_s, u"1"_s}}, {u"[MQTT Publish] row 1: a"_s}},
        {"rows after the first without a topic are not in the list",
         {{u"a"_s, u"Y"_s, u""_s}, {u" "_s, u""_s, u""_s}, {u"c"_s, u""_s, u""_s}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<Message> warning =
            PublishTriggers::warning(publishList(c.rows), s_texts);
        if (c.lines.isEmpty()) {
            // Google Test evaluates the streamed text only when the expectation fails, which is
            // when a warning exists, so the dereference happens only then.
            EXPECT_FALSE(warning) << warning->text.toStdString();
            continue;
        }
        ASSERT_TRUE(warning);
        EXPECT_EQ(warning->kind, Message::Kind::Warning);
        EXPECT_EQ(warning->text, (QStringList{heading} + c.lines).join(u'\n'));
    }
}

TEST_F(PublishTriggersTest, TenRowsAreListedAndTheRestCounted)
{
    std::vector<Row> rows;
    // Thirteen rows, t0 to t12, with neither trigger ticked. The warning lists the first ten after
    // its heading and counts the other three, so lines[10] is row 10 with topic t9.
    for (int row = 0; row < 13; ++row)
        rows.push_back({u"t%1"_s.arg(row), {}, {}});
    const std::optional<Message> warning = PublishTriggers::warning(publishList(rows), s_texts);
    ASSERT_TRUE(warning);
    const QStringList lines = warning->text.split(u'\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[10], u"[MQTT Publish] row 10: t9"_s);
    EXPECT_EQ(lines[11], u"and 3 more"_s);
}

TEST_F(PublishTriggersTest, OnlyAPassedCheckGetsTheWarningAfterItsOwn)
{
    const TopicList list = publishList({{u"a"_s, u""_s, u""_s}});
    const Message earlier = Message::warning(u"earlier"_s);

    // The first field marks the check as passed. The new warning is appended after the messages
    // already there, and their order is kept.
    CheckResult passed{true, {earlier}};
    PublishTriggers::addWarning(passed, list, s_texts);
    ASSERT_EQ(passed.messages.size(), 2);
    EXPECT_EQ(passed.messages[0], earlier);
    EXPECT_EQ(passed.messages[1].text, heading + u"\n[MQTT Publish] row 1: a"_s);

    const Message error = Message::error(u"refused"_s);
    // A refused check keeps exactly its own messages; no warning is added to it.
    CheckResult refused{false, {error}};
    PublishTriggers::addWarning(refused, list, s_texts);
    EXPECT_EQ(refused.messages, QList<Message>{error});
}

} // namespace
