// The live check's plan from configuration folders: the rows as bank 3 sends them, the Will and
// connection messages, the placed items with their scaling and IODD range.

#include "broker/WatchPlan.h"
#include "configuration/ConfigurationFolder.h"
#include "texts/TextTable.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test builds its plan with a default text table and an empty application folder, so a plan
// can draw only on the configuration folder it is given.
class WatchPlanTest : public testing::Test {
protected:
    // The refusal test compares against entry 3707 of this table, so the default texts must be in
    // place before any plan is built.
    WatchPlanTest() { texts.Fill_Default_Texts(); }
    WatchPlan planOf(const QString& folder) const
    {
        // The plan is built from the configuration folder and the empty application folder
        // together. The text table is handed in, and the refusal text is taken from it.
        return WatchPlan::fromFolder(ConfigurationFolder(folder, app.path()), texts);
    }
    TextTable texts;
    QTemporaryDir app; // no catalog and no standard definitions: the examples need none
};

TEST_F(WatchPlanTest, TheExampleConfiguration)
{
    const WatchPlan plan = planOf(QStringLiteral(KT_EXAMPLES_DIR "/SimDemo"));
    // The message after << is built only when the assertion fails, that is, when refusal holds a
    // value, so the -> always has something to read.
    ASSERT_FALSE(plan.refusal) << plan.refusal->text.toStdString();
    // The topics come in this order: the two published rows, then the Will, then the connection
    // message.
    ASSERT_EQ(plan.topics.size(), 4u);

    const WatchTopic& level = plan.topics[0];
    EXPECT_EQ(level.kind, WatchTopic::Kind::Publish);
    EXPECT_EQ(level.row, 1);
    EXPECT_EQ(level.topic, "demo/level");
    EXPECT_EQ(level.description, u"tank level"_s);
    EXPECT_EQ(level.type, AreaValue::DataType::Int);
    EXPECT_EQ(level.length, 2);
    EXPECT_EQ(level.payloadTemplate, R"({"level":$VALUE$,"at":"$TIME$"})");
    EXPECT_TRUE(level.retained);
    EXPECT_TRUE(level.onChange);
    EXPECT_EQ(level.timerMs, 0);
    ASSERT_TRUE(level.item);
    EXPECT_EQ(level.item->channel, 1);
    EXPECT_EQ(level.item->name, u"Level"_s);
    EXPECT_EQ(level.item->bitLength, 16);
    EXPECT_EQ(level.item->number, WatchTopic::Item::Number::Signed);
    // The scaling is a gradient of 1 and an offset of 100, so a raw level of 20 would read as 120.
    ASSERT_TRUE(level.scaling);
    EXPECT_EQ(level.scaling->gradient, 1.0);
    EXPECT_EQ(level.scaling->offset, 100.0);
    EXPECT_FALSE(level.lowest) << "the device's IODD gives no range";

    const WatchTopic& raw = plan.topics[1];
    EXPECT_EQ(raw.topic, "demo/raw");
    EXPECT_EQ(raw.type, AreaValue::DataType::Base64);
    EXPECT_FALSE(raw.retained);
    EXPECT_FALSE(raw.onChange);
    EXPECT_EQ(raw.timerMs, 1000);

    EXPECT_EQ(plan.topics[2].kind, WatchTopic::Kind::Will);
    EXPECT_EQ(plan.topics[2].topic, "demo/status");
    EXPECT_EQ(plan.topics[2].fixedPayload, "offline");
    EXPECT_TRUE(plan.topics[2].retained);
    EXPECT_EQ(plan.topics[3].kind, WatchTopic::Kind::Connection);
    EXPECT_EQ(plan.topics[3].fixedPayload, "online");

    // All four topics lie under demo/, and the plan asks for the single filter demo/#.
    EXPECT_EQ(plan.filters(), QList<QByteArray>{"demo/#"});
    EXPECT_EQ(plan.broker.plan.host, "127.0.0.1");
    EXPECT_EQ(plan.broker.plan.port, 18830);
    EXPECT_EQ(plan.broker.plan.clientId, "simdemo-check");
    // The Will appears among the topics, while the broker plan's own will field stays empty.
    EXPECT_FALSE(plan.broker.plan.will);
}

TEST_F(WatchPlanTest, APlacedItemWithItsScalingAndIoddRange)
{
    const WatchPlan plan = planOf(TestSupport::dataPath(u"broker/RangedTank"_s));
    ASSERT_FALSE(plan.refusal) << plan.refusal->text.toStdString();
    // This folder gives five topics. The first is the scaled level, and the third is a row whose
    // bytes hold no item.
    ASSERT_EQ(plan.topics.size(), 5u);
    const WatchTopic& level = plan.topics[0];
    ASSERT_TRUE(level.scaling);
    // A raw 100 would read as 100 × 0.5 − 5 = 45. The 0 to 1000 range below comes from the
    // device's IODD, not from the scaling.
    EXPECT_EQ(level.scaling->gradient, 0.5) << "read as typed, with either separator";
    EXPECT_EQ(level.scaling->offset, -5.0);
    EXPECT_EQ(level.lowest, 0.0);
    EXPECT_EQ(level.highest, 1000.0);

    const WatchTopic& spare = plan.topics[2];
    EXPECT_EQ(spare.topic, "demo/spare");
    EXPECT_EQ(spare.payloadTemplate, "$DESC$ $VALUE$");
    // With no item, the row has neither scaling nor range, whatever its template says.
    EXPECT_FALSE(spare.item) << "its bytes hold no placed item";
    EXPECT_FALSE(spare.scaling);
    EXPECT_FALSE(spare.lowest);
}

TEST_F(WatchPlanTest, AConfigurationTheCheckRefusesCannotBeWatched)
{
    QTemporaryDir conf;
    // Only these two files are copied, so the folder lacks ParGen.xml. The results of QFile::copy
    // are not checked.
    for (const QString& name : {u"IOLink_SetAccess.xml"_s, u"MQTT_Set_Topic.xml"_s})
        QFile::copy(QStringLiteral(KT_EXAMPLES_DIR "/SimDemo/") + name, conf.filePath(name));
    const WatchPlan plan = planOf(conf.path());
    ASSERT_TRUE(plan.refusal);
    EXPECT_EQ(plan.refusal->text, texts.text(3707)) << "the check's own refusal: no ParGen.xml";
    // A refused configuration yields no topics at all, not a partial list.
    EXPECT_TRUE(plan.topics.empty());
}

} // namespace
