// The data map view and page, offscreen: hovering reads the items under the pointer, a click
// chooses one, and the pack button asks first and then removes the overlaps.

#include "IoLinkTestSupport.h"

#include "iolink/TFDataMapPage.h"
#include "iolink/TFDataMapView.h"
#include "texts/TextTable.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

using Area = DataMap::Area;
using Kind = DataMap::Kind;

// Channel 1: a 16-bit datum in at 0, pins at 2, events at 3. Channel 2's 32-bit datum, by a
// condition change, at 0 to 3 too.
class DataMapWidgets : public ConfigurationTest {
protected:
    void SetUp() override
    {
        ConfigurationTest::SetUp();
        // The texts are filled before any widget is built on them; the pack question compared in
        // the second test is text 1759 of this table.
        m_texts.Fill_Default_Texts();
        m_configuration = makeConfiguration();
        insert(*m_configuration, 1, "Word16InThreeEvents.xml");
        insert(*m_configuration, 2, "ThreeConditions.xml");
        for (const int k : {1, 2})
            m_configuration->setPin4Mode(k, TChannel_IOLink::IOLink);
        // The condition change on channel 2 is asserted because every expected overlap rests on
        // it; if it fails, the test stops here.
        ASSERT_TRUE(m_configuration->changeProcessDataCondition(2, 1));
        // MessageBox::clearShown comes last, so each test starts with no box recorded before its
        // own clicks.
        MessageBox::clearShown();
    }

    // The middle of the item's bit (position * 8 + bit) on the view.
    static QPoint pointAt(const TFDataMapView& view, Area area, qint64 bitIndex)
    {
        // Returns from the first item at that bit, so where items overlap the point lies on the
        // one itemsAt lists first, in that item's first rectangle.
        const DataMap& map = view.map();
        for (const int index : map.itemsAt(area, bitIndex)) {
            const DataMap::Item& item = map.area(area).items[std::size_t(index)];
            const std::vector<QRect> rects = view.itemRects(area, index);
            const QRect first = rects.front();
            // One bit's width is the first rectangle's width over the item's bit count, capped at
            // 64. For a 16-bit item 160 pixels wide that is 10, and bit 1 of it lands at left + 1
            // * 10 + 5 = left + 15.
            const int width = first.width() / int(qMin<qint64>(item.endBit - item.firstBit, 64));
            return QPoint(first.left() + int(bitIndex - item.firstBit) * width + width / 2,
                          first.center().y());
        }
        // With no item at the bit the test is marked failed, yet it goes on with the point (0, 0).
        ADD_FAILURE() << "no item at bit " << bitIndex;
        return {};
    }

    static QString hover(TFDataMapView& view, const QPoint& point)
    {
        QTest::mouseMove(&view, point);
        // The ToolTip help event is sent directly, so the view has handled it before QToolTip is
        // asked; a hidden tooltip gives an empty string.
        QHelpEvent help(QEvent::ToolTip, point, view.mapToGlobal(point));
        QApplication::sendEvent(&view, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    TextTable m_texts;
    std::unique_ptr<IoLinkConfiguration> m_configuration;
};

TEST_F(DataMapWidgets, HoverShowsTheItemsAndAClickChoosesTheActiveOne)
{
    TFDataMapView view(m_texts);
    view.setMap(DataMap(*m_configuration));
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy chosen(&view, &TFDataMapView::itemChosen);

    struct Case {
        qint64 bitIndex;
        QString toolTip;
        int channel;
        Kind kind;
        int row;
    };
    // Each case gives a bit, the exact tooltip lines for every item there, and the channel, kind
    // and row that a click there reports. Bytes 0, 2 and 3 each hold one channel 1 item and
    // channel 2's PdIn1; byte 6 holds only channel 2's event.
    const Case cases[] = {
        {3 * 8 + 1,
         u"Byte 3, bit 1\nChannel #01, Event 36001 (not sent)\n"
         "Channel #02, Process data PdIn1"_s,
         2, Kind::ProcessData, 0},
        {0,
         u"Byte 0, bit 0\nChannel #01, Process data PdIn: Input\n"
         "Channel #02, Process data PdIn1"_s,
         1, Kind::ProcessData, 0},
        {2 * 8 + 1,
         u"Byte 2, bit 1\nChannel #01, Pin 4 Pin4 (not sent)\n"
         "Channel #02, Process data PdIn1"_s,
         2, Kind::ProcessData, 0},
        {6 * 8, u"Byte 6, bit 0\nChannel #02, Event 36000 (not sent)"_s, 2, Kind::Event, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitIndex);
        const QPoint point = pointAt(view, Area::Input, c.bitIndex);
        EXPECT_EQ(hover(view, point).toStdString(), c.toolTip.toStdString());
        // Cleared before each click so that exactly one signal is counted per click; its four
        // arguments are channel, kind, row and area.
        chosen.clear();
        QTest::mouseClick(&view, Qt::LeftButton, {}, point);
        ASSERT_EQ(chosen.size(), 1);
        EXPECT_EQ(chosen[0][0].toInt(), c.channel);
        EXPECT_EQ(chosen[0][1].value<Kind>(), c.kind);
        EXPECT_EQ(chosen[0][2].toInt(), c.row);
        EXPECT_EQ(chosen[0][3].value<Area>(), Area::Input);
    }

    // A free bit shows nothing and chooses nothing.
    const QPoint free = pointAt(view, Area::Input, 6 * 8) +
                        QPoint(0, 3 * view.itemRects(Area::Input, 0).front().height());
    // The free point is three item heights below byte 6's event, where no item lies; toolTipAt is
    // asked directly rather than through hover.
    EXPECT_EQ(view.toolTipAt(free), QString());
    chosen.clear();
    QTest::mouseClick(&view, Qt::LeftButton, {}, free);
    EXPECT_EQ(chosen.size(), 0);
}

TEST_F(DataMapWidgets, PackButtonAsksThenRemovesTheOverlapsAndTheCaptionSaysSo)
{
    TFDataMapPage page(m_texts);
    // Both spies exist before setConfiguration, so the caption sent while the configuration is set
    // is recorded.
    QSignalSpy captions(&page, &TFDataMapPage::captionChanged);
    QSignalSpy packed(&page, &TFDataMapPage::placesPacked);
    page.setConfiguration(m_configuration.get());
    page.show();
    // One overlapping pair: channel 1's items and channel 2's datum share input bytes 0 to 3,
    // which are also the 4 bytes counted as used.
    EXPECT_EQ(page.caption(), u"Data Map (1 overlaps)"_s);
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_EQ(captions.last()[0].toString(), u"Data Map (1 overlaps)"_s);
    auto* bytesUsed = page.findChild<QLabel*>(u"L_BytesUsed"_s);
    ASSERT_NE(bytesUsed, nullptr);
    EXPECT_EQ(bytesUsed->text(),
              u"Bytes used: input 4 of 1438, output 0 of 1438; overlapping pairs: 1"_s);
    auto* button = page.findChild<QPushButton*>(u"Btn_PackPlaces"_s);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), u"Pack places"_s);

    // Answering No leaves the configuration alone: the question shown is text 1759, nothing is
    // packed and channel 2 stays at position 0.
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(MessageBox::lastText(), m_texts.text(1759));
    EXPECT_EQ(packed.size(), 0);
    EXPECT_EQ(m_configuration->channel(2).ProcDataIn_List->front().position, u"0"_s);

    // After Yes channel 2's datum moves to byte 4, right after channel 1's last byte 3, so input
    // bytes used grow to 8 and the caption loses its count.
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(packed.size(), 1);
    EXPECT_EQ(m_configuration->channel(2).ProcDataIn_List->front().position, u"4"_s);
    EXPECT_EQ(page.caption(), u"Data Map"_s);
    EXPECT_EQ(captions.last()[0].toString(), u"Data Map"_s);
    EXPECT_EQ(bytesUsed->text(),
              u"Bytes used: input 8 of 1438, output 0 of 1438; overlapping pairs: 0"_s);
}

} // namespace
