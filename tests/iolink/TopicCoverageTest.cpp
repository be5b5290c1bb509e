// Topics against the data the IO-Link configuration sends: which rows are warned about, and the
// one warning that lists them.

#include "IoLinkTestSupport.h"

#include "iolink/DataMap.h"
#include "mqtt/TopicCoverage.h"
#include "mqtt/TopicList.h"
#include "texts/TextTable.h"

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

namespace Col = TopicColumns;

// One topic row's byte range: position is its first byte and dimension its byte count, so {100, 4}
// covers bytes 100 to 103, the range the findings report.
struct Place {
    int position;
    int dimension;
};

// Row i of the result comes from places[i] and is named t<i>; findings number rows from one, so
// places[0] shows up as row 1 in the expected texts.
TopicList topics(TopicListKind kind, const std::vector<Place>& places)
{
    TopicList list(kind);
    for (std::size_t row = 0; row < places.size(); ++row) {
        list.setCell(int(row), Col::Topic, u"t%1"_s.arg(row));
        list.setCell(int(row), Col::Position, QString::number(places[row].position));
        list.setCell(int(row), Col::Dimension, QString::number(places[row].dimension));
    }
    return list;
}

class TopicCoverageTest : public ConfigurationTest {
protected:
    // Channel 1 sends a 16-bit datum in at bytes 0 and 1, its pins and events (neither sent)
    // lie palely at bytes 2 and 3. Channel 2 sends a 24-bit datum out at bytes 10 to 12.
    DataMap map() const
    {
        auto configuration = makeConfiguration();
        insert(*configuration, 1, "Word16InThreeEvents.xml");
        insert(*configuration, 2, "ThreeConditions.xml");
        for (const int k : {1, 2})
            configuration->setPin4Mode(k, TChannel_IOLink::IOLink);
        // Both changes are checked here, so a refused change fails at this point and does not
        // surface later as puzzling findings.
        EXPECT_TRUE(configuration->changeProcessDataCondition(2, 2));
        using Text = IoLinkConfiguration::ProcessDataText;
        EXPECT_TRUE(
            configuration->setProcessDataText(2, false, u"PdOut2"_s, {}, Text::Position, u"10"_s));
        return DataMap(*configuration);
    }
};

// Reduces each finding to "list row first-last kind", with the row made one-based, e.g. publish
// row index 0 at bytes 100 to 103 of kind Nothing becomes "pub 1 100-103 nothing". Any kind other
// than Nothing prints as "part".
QStringList findingTexts(const std::vector<TopicCoverage::Finding>& findings)
{
    QStringList texts;
    for (const TopicCoverage::Finding& f : findings) {
        texts.append(
            u"%1 %2 %3-%4 %5"_s.arg(f.list == TopicListKind::Publish ? u"pub"_s : u"sub"_s)
                .arg(f.row + 1)
                .arg(f.firstByte)
                .arg(f.lastByte)
                .arg(f.kind == TopicCoverage::Finding::Kind::Nothing ? u"nothing"_s : u"part"_s));
    }
    return texts;
}

TEST_F(TopicCoverageTest, RowsThatMeetNoDatumOrWritePartOfOne)
{
    struct Case {
        const char* name;
        std::vector<Place> publish;
        std::vector<Place> subscribe;
        QStringList expected;
    };
    // Reading past a datum is harmless, and so is writing across a whole one: subscribe {8, 8}
    // covers bytes 8 to 15, which include all of 10 to 12. Only writes that cut a datum are
    // reported: {11, 1} touches byte 11 alone, and {12, 4} overlaps it only at byte 12.
    const Case cases[] = {
        {"exactly on the data: nothing to say", {{0, 2}}, {{10, 3}}, {}},
        {"reading part of a datum, or more than it, is harmless", {{1, 1}, {0, 4}}, {{8, 8}}, {}},
        {"bytes of no datum",
         {{100, 4}},
         {{200, 2}},
         {u"pub 1 100-103 nothing"_s, u"sub 1 200-201 nothing"_s}},
        {"a datum the converter is not sent counts as none",
         {{3, 1}},
         {},
         {u"pub 1 3-3 nothing"_s}},
        {"the output area is not the input area",
         {{10, 3}},
         {{0, 2}},
         {u"pub 1 10-12 nothing"_s, u"sub 1 0-1 nothing"_s}},
        {"writing part of a datum",
         {},
         {{10, 3}, {11, 1}, {12, 4}},
         {u"sub 2 11-11 part"_s, u"sub 3 12-15 part"_s}},
    };
    // Built once and reused by every case.
    const DataMap placements = map();
    for (const Case& c : cases) {
        // Labels any failure inside this iteration with the case's name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(findingTexts(TopicCoverage::findings(
                      topics(TopicListKind::Publish, c.publish),
                      topics(TopicListKind::Subscribe, c.subscribe), placements)),
                  c.expected);
    }
}

TEST_F(TopicCoverageTest, OneWarningListsTenRowsAndCountsTheRest)
{
    TextTable texts;
    texts.Fill_Default_Texts();
    const DataMap placements = map();
    const auto warning = [&](const std::vector<Place>& publish,
                             const std::vector<Place>& subscribe) {
        return TopicCoverage::warning(
            TopicCoverage::findings(topics(TopicListKind::Publish, publish),
                                    topics(TopicListKind::Subscribe, subscribe), placements),
            placements, texts);
    };
    // Rows that match the data exactly give no findings, so no message is returned.
    EXPECT_FALSE(warning({{0, 2}}, {{10, 3}}));

    // The subscribe row writes byte 11 of the 24-bit datum at bytes 10 to 12. The warning names
    // that datum and its channel, which it takes from the placements.
    const std::optional<Message> two = warning({{100, 4}}, {{11, 1}});
    ASSERT_TRUE(two);
    EXPECT_EQ(two->kind, Message::Kind::Warning);
    EXPECT_EQ(two->text,
              u"Warning!! These topics do not meet the data sent by the IO-Link configuration:\n"
              "[MQTT Publish] row 1: bytes 100 to 103 hold no input datum\n"
              "[MQTT Subscribe] row 1: bytes 11 to 11 write only part of the datum PdOut2 of "
              "Channel #02"_s);

    // Twelve publish rows at bytes 100 to 111, none of them on a datum, give twelve findings. The
    // text is the heading, ten rows and "and 2 more", twelve lines in all, and lines[10] is row 10
    // at byte 109.
    std::vector<Place> many;
    for (int row = 0; row < 12; ++row)
        many.push_back({100 + row, 1});
    const std::optional<Message> twelve = warning(many, {});
    ASSERT_TRUE(twelve);
    const QStringList lines = twelve->text.split(u'\n');
    ASSERT_EQ(lines.size(), 12);
    EXPECT_EQ(lines[10], u"[MQTT Publish] row 10: bytes 109 to 109 hold no input datum"_s);
    EXPECT_EQ(lines[11], u"and 2 more"_s);
}

} // namespace
