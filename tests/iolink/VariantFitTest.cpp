#include "IoLinkTestSupport.h"

#include "iolink/PortLayout.h"
#include "iolink/VariantFit.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

using namespace Qt::StringLiterals;

namespace {

// The variant codes by their ports.
QString code(int position)
{
    return ParameterKeys::variantCodes().at(position);
}
const int EightA = 6, FourA = 0, TwoA = 1, SixA = 7;

class VariantFit_ : public IoLinkTest::ConfigurationTest {
protected:
    // Eight ports: devices on channels 1 and 7, a time-out on channel 5, channel 6 empty.
    void SetUp() override
    {
        ConfigurationTest::SetUp();
        auto configuration = makeConfiguration(PortLayout::fromVariantPosition(EightA));
        insert(*configuration, 1, "CheckedVariables.xml");
        insert(*configuration, 7, "BooleanRecordIn.xml");
        configuration->setTimeOut(5, u"17"_s);
        configuration->Add_Name_to_Configuration();
        configuration->Save_Configuration(setAccessFile());
        m_texts.Fill_Default_Texts();
    }

    TextTable m_texts;
};

// Only channels that hold settings count, and only those past the variant's ports.
TEST_F(VariantFit_, ChannelsWithSettingsPastTheVariantsPortsAreOutside)
{
    const struct {
        int variant;
        QList<int> outside;
    } cases[] = {{EightA, {}}, {SixA, {7}}, {FourA, {5, 7}}, {TwoA, {5, 7}}};
    for (const auto& c : cases)
        EXPECT_EQ(VariantFit::channelsOutside(setAccessFile(), code(c.variant)), c.outside)
            << code(c.variant).toStdString();
    EXPECT_TRUE(
        VariantFit::channelsOutside(m_folder.filePath(u"none.xml"_s), code(TwoA)).isEmpty());
    TestSupport::writeFile(setAccessFile(), "not xml");
    EXPECT_TRUE(VariantFit::channelsOutside(setAccessFile(), code(TwoA)).isEmpty());
}

// A smaller variant says at once which channels it leaves out and what the IO-Link step will
// ask; a choice that leaves out no channel the earlier one kept says nothing.
TEST_F(VariantFit_, ANoticeOnlyWhenTheChoiceLeavesOutMoreChannels)
{
    const struct {
        int previous;
        int chosen;
        QString notice; // empty: none
    } cases[] = {
        {EightA, SixA,
         u"Channels #07 hold settings but are not ports of the variant %1. Step 3 will warn about "
         u"them when it opens and ask at OK whether to remove them with their settings; choose a "
         u"variant with more ports to keep them."_s.arg(code(SixA))},
        {SixA, FourA,
         u"Channels #05, #07 hold settings but are not ports of the variant %1. Step 3 will warn "
         u"about them when it opens and ask at OK whether to remove them with their settings; "
         u"choose a variant with more ports to keep them."_s.arg(code(FourA))},
        {FourA, TwoA, {}},
        {TwoA, EightA, {}},
        {EightA, EightA, {}},
    };
    for (const auto& c : cases) {
        const std::optional<Message> notice =
            VariantFit::notice(setAccessFile(), code(c.previous), code(c.chosen), m_texts);
        const std::string name = (code(c.previous) + u" to "_s + code(c.chosen)).toStdString();
        ASSERT_EQ(notice.has_value(), !c.notice.isEmpty()) << name;
        if (notice) {
            EXPECT_EQ(notice->kind, Message::Kind::Warning) << name;
            EXPECT_EQ(notice->text, c.notice) << name;
        }
    }
}

} // namespace
