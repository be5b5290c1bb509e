/*
 * Tests the grid row models built over an IoLinkConfiguration, which are read through rowCount and
 * cell and written through setCell so that each edit lands in the configuration underneath. Every
 * case builds a fresh configuration from makeConfiguration with two class B and two class A ports,
 * so an edit in one case never reaches the next. All row sources share one default text table. The
 * last test runs the whole IO-Link check and expects its final message to give the place a user
 * would go to fix it.
 */
#include "IoLinkTestSupport.h"

#include "iolink/ChannelGridRows.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/VariableGridRows.h"
#include "texts/TextTable.h"

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using namespace IoLinkTest;
namespace Rows = ChannelGridRows;
using VarColumn = VariableGridRows::Column;

// Channels 1 and 2 are class B ports, 3 and 4 class A.
PortLayout twoBTwoA()
{
    return PortLayout::fromVariantCode(u"GW40512-A1-2A-2B"_s);
}

class GridRows : public ConfigurationTest {
protected:
    // Fills the table once, on the first call, through a function-local static, and every later
    // call shares it. The lambda lets the table stay const even though Fill_Default_Texts changes
    // it while it is being filled.
    static const TextTable& texts()
    {
        static const TextTable table = [] {
            TextTable filled;
            filled.Fill_Default_Texts();
            return filled;
        }();
        return table;
    }
};

// Reads one column from the top row to the bottom; a source with no rows gives an empty list.
QStringList columnTexts(const GridRowSource& rows, int column)
{
    QStringList texts;
    for (int row = 0; row < rows.rowCount(); ++row)
        texts.append(rows.cell(row, column));
    return texts;
}

TEST_F(GridRows, PinRowsFollowModeClassAndReadPinTwo)
{
    // A names list that holds one null string stands for a single blank row, as Disable and
    // IO-Link on class B channel 1 give. Channel 3 in DIn mode with pin 2 read gives two rows: pin
    // 2 with input type "None" and pin 4 with "PNP (Pull Down)".
    const struct {
        int channel;
        QString mode;
        bool readPin2;
        QStringList names;
        QStringList inputTypes;
    } cases[] = {
        {1, u"DIn"_s, true, {u"Pin 4"_s}, {u"PNP (Pull Down)"_s}},
        {3, u"DIn"_s, true, {u"Pin 2"_s, u"Pin 4"_s}, {u"None"_s, u"PNP (Pull Down)"_s}},
        {3, u"DOut"_s, false, {u"Pin 4"_s}, {QString()}},
        {3, u"IO-Link"_s, true, {u"Pin 2"_s}, {u"None"_s}},
        {1, u"IO-Link"_s, true, {QString()}, {QString()}},
        {4, u"Disable"_s, true, {QString()}, {QString()}},
    };
    for (const auto& c : cases) {
        auto configuration = makeConfiguration(twoBTwoA());
        // The flag is set straight on the channel, not through setReadPin2, so class B channel 1
        // also holds "Y". Its first case then shows that the class alone hides the pin 2 row.
        configuration->channel(c.channel).ReadPin2 = c.readPin2 ? u"Y"_s : u"N"_s;
        configuration->setPin4Mode(c.channel, c.mode);
        Rows::IoOptionRows rows(*configuration, c.channel, texts());
        // Labels failures; for example, the second case reads "DIn on 3".
        const QString name = c.mode + u" on "_s + QString::number(c.channel);
        EXPECT_EQ(columnTexts(rows, Rows::IoName), c.names) << qPrintable(name);
        EXPECT_EQ(columnTexts(rows, Rows::IoInputType), c.inputTypes) << qPrintable(name);
        // The pin 4 row never chooses an input type; a blank row nothing.
        const int pin4 = rows.rowOfPin(4);
        if (pin4 >= 0) {
            EXPECT_FALSE(rows.isCellEditable(pin4, Rows::IoInputType)) << qPrintable(name);
            // Writing the position cell of the pin 4 row must store the text in the channel's
            // Pin4_Pos.
            EXPECT_TRUE(rows.setCell(pin4, Rows::IoPosition, u"7"_s)) << qPrintable(name);
            EXPECT_EQ(configuration->channel(c.channel).Pin4_Pos, u"7"_s) << qPrintable(name);
        }
        // A blank row also refuses every position edit.
        if (c.names == QStringList{QString()}) {
            EXPECT_FALSE(rows.isCellEditable(0, Rows::IoPosition)) << qPrintable(name);
        }
    }
}

// Row channel - 1 holds channel channel. On class B rows both the edit and the editable query are
// refused, and the cell keeps "N".
TEST_F(GridRows, ReadPinTwoIsEditableOnClassAChannelsOnly)
{
    auto configuration = makeConfiguration(twoBTwoA());
    Rows::ChannelListRows rows(*configuration, texts());
    for (int channel = 1; channel <= 4; ++channel) {
        const bool classA = channel >= 3;
        EXPECT_EQ(rows.isCellEditable(channel - 1, Rows::ReadPin2), classA) << channel;
        EXPECT_EQ(rows.setCell(channel - 1, Rows::ReadPin2, u"Y"_s), classA) << channel;
        EXPECT_EQ(rows.cell(channel - 1, Rows::ReadPin2), classA ? u"Y"_s : u"N"_s) << channel;
    }
}

// Row 2 is channel 3, which has a device, and row 3 is channel 4, which has none. Vendor is muted
// and Device carries a hint exactly when the mode is not IO-Link. The file name is never muted,
// and a channel with no device mutes nothing.
TEST_F(GridRows, DeviceOutsideIoLinkModeIsMuted)
{
    auto configuration = makeConfiguration(twoBTwoA());
    insert(*configuration, 3, "Word16InThreeEvents.xml");
    Rows::ChannelListRows rows(*configuration, texts());
    for (const QString& mode : Rows::pin4Modes()) {
        configuration->setPin4Mode(3, mode);
        const bool muted = mode != TChannel_IOLink::IOLink;
        EXPECT_EQ(rows.isCellMuted(2, Rows::Vendor), muted) << qPrintable(mode);
        EXPECT_EQ(rows.cellHint(2, Rows::Device).isEmpty(), !muted) << qPrintable(mode);
        EXPECT_FALSE(rows.isCellMuted(2, Rows::FileName)) << qPrintable(mode);
        EXPECT_FALSE(rows.isCellMuted(3, Rows::Vendor)) << "no device";
    }
}

TEST_F(GridRows, EnableIsRefusedOnHeadRowsWithItems)
{
    auto configuration = makeConfiguration(twoBTwoA());
    insert(*configuration, 3, "CheckedVariables.xml");
    VariableGridRows rows(*configuration, 3);
    for (int row = 0; row < rows.rowCount(); ++row) {
        // Grid rows follow Var_List one to one, so the row number is also the list position.
        const bool head = configuration->channel(3).Var_List[std::size_t(row)].SubIndex_Present;
        EXPECT_EQ(rows.setCell(row, VarColumn::Enable, u"Y"_s), !head) << row;
        EXPECT_EQ(rows.cell(row, VarColumn::Enable), head ? u"N"_s : u"Y"_s) << row;
    }
    // Groups alternate per variable; a record's items share their head's.
    const int head = configuration->channel(3).Get_Index(u"105"_s, {});
    EXPECT_EQ(rows.rowGroup(head), rows.rowGroup(head + 1));
    EXPECT_NE(rows.rowGroup(head), rows.rowGroup(head - 1));
    EXPECT_EQ(rows.cell(head + 1, VarColumn::Name), u"Low part"_s);
    EXPECT_EQ(rows.cell(head + 1, VarColumn::BitOff), u"8"_s);
}

// A channel with no events still shows one row, set to "N" and locked against editing.
TEST_F(GridRows, NoEventsShowOneUnchosenRow)
{
    auto configuration = makeConfiguration(twoBTwoA());
    Rows::EventRows rows(*configuration, 3);
    EXPECT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.cell(0, Rows::EvEnable), u"N"_s);
    EXPECT_FALSE(rows.isCellEditable(0, Rows::EvEnable));
}

TEST_F(GridRows, CheckErrorsSayWhereTheyLie)
{
    using Grid = IoLinkCheck::Grid;
    // Each case edits a fresh configuration until the check fails and gives the expected place: a
    // column, a grid, a row and the edited channel. Row -2 marks a row that is only known after
    // the device is inserted.
    const struct {
        const char* name;
        std::function<void(IoLinkConfiguration&)> edit;
        Message::Where where;
    } cases[] = {
        {"no device",
         [](IoLinkConfiguration& c) { c.setPin4Mode(2, u"IO-Link"_s); },
         {Rows::FileName, int(Grid::Channels), 1, 2}},
        {"pin 4 place",
         [](IoLinkConfiguration& c) {
             c.setPin4Mode(3, u"DIn"_s);
             c.setPinText(3, IoLinkConfiguration::PinText::Pin4_Pos, u"1439"_s);
         },
         {Rows::IoPosition, int(Grid::IoOptions), 4, 3}},
        {"process data out bit",
         [](IoLinkConfiguration& c) {
             insert(c, 4, "CheckedVariables.xml");
             c.setPin4Mode(4, u"IO-Link"_s);
             c.setProcessDataText(4, false, u"PdOut"_s, {},
                                  IoLinkConfiguration::ProcessDataText::Bit, u"8"_s);
         },
         {Rows::PdStartBit, int(Grid::ProcessDataOut), 0, 4}},
        {"process data in leaving its bytes",
         [](IoLinkConfiguration& c) {
             insert(c, 4, "CheckedVariables.xml");
             c.setPin4Mode(4, u"IO-Link"_s);
             c.setProcessDataText(4, true, u"PdIn"_s, {}, IoLinkConfiguration::ProcessDataText::Bit,
                                  u"2"_s);
         },
         {Rows::PdStartBit, int(Grid::ProcessDataIn), 0, 4}},
        {"variable value",
         [](IoLinkConfiguration& c) {
             insert(c, 4, "CheckedVariables.xml");
             c.setPin4Mode(4, u"IO-Link"_s);
             c.setVariableFlag(4, u"101"_s, {}, IoLinkConfiguration::VariableFlag::Enable, true);
             c.setVariableText(4, u"101"_s, {}, IoLinkConfiguration::VariableText::Value,
                               u"-129"_s);
         },
         {VarColumn::Value, int(Grid::Variables), -2, 4}},
    };
    for (const auto& c : cases) {
        auto configuration = makeConfiguration(twoBTwoA());
        c.edit(*configuration);
        const CheckResult result = IoLinkCheck::Check_Configuration(*configuration, texts(), u'.');
        ASSERT_FALSE(result.passed) << c.name;
        Message::Where expected = c.where;
        // The row of variable 101 depends on the inserted file, so it is looked up after the edit.
        if (expected.row == -2)
            expected.row = configuration->channel(4).Get_Index(u"101"_s, {});
        // Only the last message is compared, so other messages earlier in the result do not
        // matter.
        EXPECT_EQ(result.messages.constLast().where, expected) << c.name;
    }
}

} // namespace
