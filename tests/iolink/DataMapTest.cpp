// The data map: which items lie where, which the converter is sent, where two share a bit, and
// packing the places again so that none do.

#include "IoLinkTestSupport.h"

#include "iolink/DataMap.h"
#include "iolink/PlacePacker.h"

#include <functional>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

using Area = DataMap::Area;

// Each call to twoDevices builds a fresh configuration, so no case sees the edits made by another.
class DataMapping : public ConfigurationTest {
protected:
    // Channel 1: a 16-bit datum in at 0, pins at 2, three events at 3. Channel 2: an 8-bit
    // datum in at 4 and one out at 0, pins at 5, one event at 6. Both in IO-Link mode.
    std::unique_ptr<IoLinkConfiguration> twoDevices() const
    {
        auto configuration = makeConfiguration();
        insert(*configuration, 1, "Word16InThreeEvents.xml");
        insert(*configuration, 2, "ThreeConditions.xml");
        for (const int k : {1, 2})
            configuration->setPin4Mode(k, TChannel_IOLink::IOLink);
        return configuration;
    }
};

// Gives "channel kind id", with "/subIndex" appended only when the subindex is not empty; for
// example, "2 processData PdIn1" or "1 pin4 Pin4".
QString itemText(const DataMap::Item& item)
{
    return QString::number(item.channel) + u' ' + DataMap::kindName(item.kind) + u' ' + item.id +
           (item.subIndex.isEmpty() ? QString() : u'/' + item.subIndex);
}

// "area position.bit bits active|pale: item / item", one per overlapping pair.
QStringList overlapTexts(const DataMap& map)
{
    // `first` and `second` are indices into the item list of the overlap's area. The texts keep
    // the order in which overlaps() returns the overlaps.
    QStringList texts;
    for (const DataMap::Overlap& overlap : map.overlaps()) {
        const auto& items = map.area(overlap.area).items;
        texts.append(
            u"%1 %2.%3 %4 %5: %6 / %7"_s.arg(overlap.area == Area::Input ? u"in"_s : u"out"_s)
                .arg(overlap.position)
                .arg(overlap.bit)
                .arg(overlap.bits)
                .arg(overlap.active ? u"active"_s : u"pale"_s)
                .arg(itemText(items[std::size_t(overlap.first)]),
                     itemText(items[std::size_t(overlap.second)])));
    }
    return texts;
}

// `edit` is applied to a fresh two-device configuration. usedIn and usedOut are the bytes of each
// area that are counted as used.
struct MapCase {
    const char* name;
    std::function<void(IoLinkConfiguration&)> edit;
    QStringList overlaps;
    int activeOverlaps;
    qint64 usedIn;
    qint64 usedOut;
};

TEST_F(DataMapping, CoverageAndOverlapsThenPackingRemovesThem)
{
    // In the first case, channel 2's 8-bit input at byte 4 ends at byte 5, so usedIn is 5; the
    // pins and events, which are pale, do not count toward it.
    const MapCase cases[] = {
        {"as inserted: nothing shared, only the data of IO-Link channels sent",
         [](IoLinkConfiguration&) {},
         {},
         0,
         5, // channel 2's datum in at 4
         1},
        {"a condition change puts channel 2's 32-bit datum onto channel 1's bytes 0 to 3",
         [](IoLinkConfiguration& c) { ASSERT_TRUE(c.changeProcessDataCondition(2, 1)); },
         {u"in 0.0 16 active: 1 processData PdIn / 2 processData PdIn1"_s,
          u"in 2.0 1 pale: 1 pin2 Pin2 / 2 processData PdIn1"_s,
          u"in 2.1 1 pale: 1 pin4 Pin4 / 2 processData PdIn1"_s,
          u"in 3.0 1 pale: 1 event 36000 / 2 processData PdIn1"_s,
          u"in 3.1 1 pale: 1 event 36001 / 2 processData PdIn1"_s,
          u"in 3.2 1 pale: 1 event 36002 / 2 processData PdIn1"_s},
         1,
         4,
         0},
        {"both channels read their pins in one byte: pin 2 read on class A ports, pin 4 in DIn",
         [](IoLinkConfiguration& c) {
             // In DIn mode each channel's pins become active. Moving channel 2's pins to byte 2
             // puts them on channel 1's pins, and usedIn becomes 3.
             for (const int k : {1, 2}) {
                 c.setPin4Mode(k, TChannel_IOLink::DIn);
                 ASSERT_TRUE(c.setReadPin2(k, true));
             }
             c.setPinText(2, IoLinkConfiguration::PinText::Pin2_Pos, u"2"_s);
             c.setPinText(2, IoLinkConfiguration::PinText::Pin4_Pos, u"2"_s);
         },
         {u"in 2.0 1 active: 1 pin2 Pin2 / 2 pin2 Pin2"_s,
          u"in 2.1 1 active: 1 pin4 Pin4 / 2 pin4 Pin4"_s},
         2,
         3, // the devices' data is not sent in DIn mode
         0},
        {"a chosen event moved into a datum of two bytes shares one bit with it",
         [](IoLinkConfiguration& c) {
             // Event 1 is enabled and moved to 1.5, which is bit 13, inside channel 1's datum at
             // bits 0–15. Both items are active, so the overlap counts.
             ASSERT_TRUE(c.setEventEnable(1, 1, true));
             c.setEventText(1, 1, IoLinkConfiguration::EventText::Position, u"1"_s);
             c.setEventText(1, 1, IoLinkConfiguration::EventText::Bit, u"5"_s);
         },
         {u"in 1.5 1 active: 1 processData PdIn / 1 event 36001"_s},
         1,
         5,
         1},
        {"a channel whose device is not in use overlaps only palely; DOut puts pin 4 out",
         [](IoLinkConfiguration& c) {
             // Channel 1 is disabled, so its datum is pale. Channel 2 in DOut mode has no data
             // sent, so no input byte is used, while pin 4 at output 0.3 uses one output byte.
             c.setPin4Mode(1, TChannel_IOLink::Disable);
             c.setProcessDataText(2, true, u"PdIn0"_s, {},
                                  IoLinkConfiguration::ProcessDataText::Position, u"1"_s);
             c.setPin4Mode(2, TChannel_IOLink::DOut);
             c.setPinText(2, IoLinkConfiguration::PinText::Pin4_Pos, u"0"_s);
             c.setPinText(2, IoLinkConfiguration::PinText::Pin4_Bit, u"3"_s);
         },
         {u"in 1.0 8 pale: 1 processData PdIn / 2 processData PdIn0"_s,
          u"out 0.3 1 pale: 2 processData PdOut0 / 2 pin4 Pin4"_s},
         0,
         0,
         1},
    };
    for (const MapCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto configuration = twoDevices();
        c.edit(*configuration);
        const DataMap map(*configuration);
        EXPECT_EQ(overlapTexts(map), c.overlaps);
        EXPECT_EQ(map.activeOverlapCount(), c.activeOverlaps);
        EXPECT_EQ(map.area(Area::Input).used, c.usedIn);
        EXPECT_EQ(map.area(Area::Output).used, c.usedOut);

        // After packing, pale overlaps are gone as well as active ones.
        PlacePacker::pack(*configuration);
        EXPECT_EQ(overlapTexts(DataMap(*configuration)), QStringList());
    }
}

// Items of fewer than 8 bits, or from a bit other than 0, cover their bits, not whole bytes.
TEST_F(DataMapping, ItemsCoverTheirBitsFromTheirStartBit)
{
    // The fields are strings because they are written directly into the items' text fields.
    struct Datum {
        int channel;
        const char* bitLength;
        const char* position;
        const char* bit;
    };
    struct Case {
        const char* name;
        Datum first;  // channel 1's datum in
        Datum second; // channel 2's datum in
        QStringList overlaps;
        qint64 usedIn;
    };
    // The first case places a nibble at bits 96–99 and another at bits 100–103, so they do not
    // meet. Starting the second nibble at 12.2 makes it cover bits 98–101, which shares two bits.
    // A length of 12 from 20.4 covers bits 164–175 and ends at byte 22.
    const Case cases[] = {
        {"two nibbles of one byte", {1, "4", "12", "0"}, {2, "4", "12", "4"}, {}, 13},
        {"two nibbles two bits apart",
         {1, "4", "12", "0"},
         {2, "4", "12", "2"},
         {u"in 12.2 2 active: 1 processData PdIn / 2 processData PdIn0"_s},
         13},
        {"twelve bits from bit 4 beside a nibble",
         {1, "12", "20", "4"},
         {2, "4", "20", "0"},
         {},
         22},
        {"twelve bits from bit 4 over a nibble's last bit",
         {1, "12", "20", "4"},
         {2, "4", "20", "1"},
         {u"in 20.4 1 active: 1 processData PdIn / 2 processData PdIn0"_s},
         22},
        {"a bit in the byte after a word", {1, "16", "8", "0"}, {2, "1", "10", "0"}, {}, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto configuration = twoDevices();
        for (const Datum& datum : {c.first, c.second}) {
            TProcDataObjValue& item =
                configuration->channel(datum.channel).ProcDataIn_List->front();
            item.BitLength = QString::fromLatin1(datum.bitLength);
            item.position = QString::fromLatin1(datum.position);
            item.bit = QString::fromLatin1(datum.bit);
        }
        const DataMap map(*configuration);
        EXPECT_EQ(overlapTexts(map), c.overlaps);
        // Both channels are in IO-Link mode, so every overlap here is active.
        EXPECT_EQ(map.activeOverlapCount(), c.overlaps.size());
        EXPECT_EQ(map.area(Area::Input).used, c.usedIn);
    }
}

TEST_F(DataMapping, CoverCountsItemsAndShowsAnActiveOneFirst)
{
    const auto configuration = twoDevices();
    ASSERT_TRUE(configuration->changeProcessDataCondition(2, 1));
    const DataMap map(*configuration);
    const DataMap::AreaMap& in = map.area(Area::Input);
    // cover.shown is an item index, or a negative value when the bit is free. `items` and
    // `activeItems` count the items that cover that bit.
    const auto shown = [&](qint64 bit) {
        const DataMap::Cover& cover = in.cover[std::size_t(bit)];
        return std::tuple(cover.shown < 0 ? u"free"_s
                                          : itemText(in.items[std::size_t(cover.shown)]),
                          int(cover.items), int(cover.activeItems));
    };
    EXPECT_EQ(shown(0), std::tuple(u"1 processData PdIn"_s, 2, 2));
    // The pale event lies under the active datum, which is shown.
    EXPECT_EQ(shown(3 * 8 + 1), std::tuple(u"2 processData PdIn1"_s, 2, 1));
    EXPECT_EQ(shown(3 * 8 + 3), std::tuple(u"2 processData PdIn1"_s, 1, 1));
    // Channel 2's 32-bit datum covers bits 0–31, so bit 32 is free.
    EXPECT_EQ(shown(4 * 8), std::tuple(u"free"_s, 0, 0));
    EXPECT_EQ(shown(5 * 8 + 1), std::tuple(u"2 pin4 Pin4"_s, 1, 0));
    std::vector<QString> under;
    // itemsAt lists items in item order, so the event comes before the datum.
    for (const int i : map.itemsAt(Area::Input, 3 * 8 + 1))
        under.push_back(itemText(in.items[std::size_t(i)]));
    EXPECT_EQ(under, (std::vector<QString>{u"1 event 36001"_s, u"2 processData PdIn1"_s}));
}

TEST_F(DataMapping, PlacesThatAreNoPlaceStayOffTheMapAndOddLengthsCountAsTheAllocationReadsThem)
{
    auto configuration = makeConfiguration();
    insert(*configuration, 1, "Word16InThreeEvents.xml");
    configuration->setPin4Mode(1, TChannel_IOLink::IOLink);
    TChannel_IOLink& channel = configuration->channel(1);
    // An empty position, a non-numeric position and bit 8 each keep an item off the map. The
    // length "abc" counts as one bit, so the datum covers bits 0–1 and only one byte is used.
    channel.Pin2_Pos.clear();
    channel.Event_List[0].Position = u"x"_s;
    channel.Event_List[1].Bit = u"8"_s;
    (*channel.ProcDataIn_List)[0].BitLength = u"abc"_s; // one bit
    const DataMap map(*configuration);
    QStringList items;
    for (const DataMap::Item& item : map.area(Area::Input).items)
        items.append(itemText(item) + u" %1-%2"_s.arg(item.firstBit).arg(item.endBit));
    EXPECT_EQ(items, (QStringList{u"1 processData PdIn 0-1"_s, u"1 pin4 Pin4 17-18"_s,
                                  u"1 event 36002 26-27"_s}));
    EXPECT_EQ(map.area(Area::Input).used, 1);
}

// Packing gives the places inserting the devices one after another gives, with the condition
// each channel has; choices and scaling stay.
TEST_F(DataMapping, PackingGivesThePlacesOfInsertionInChannelOrder)
{
    // When `scramble` is set, places are disturbed and then packed. Otherwise the devices are
    // inserted again from channel 1 on and the same event and gradient edits are repeated. Both
    // builds must save identical bytes.
    const auto build = [this](bool scramble) {
        auto configuration = makeConfiguration();
        // The condition is set before insertion, and packing must keep it (checked below).
        configuration->channel(2).ProcDataCondition = 2;
        insert(*configuration, 3, "BooleanRecordIn.xml");
        insert(*configuration, 2, "ThreeConditions.xml");
        insert(*configuration, 1, "Word16InThreeEvents.xml");
        configuration->setEventEnable(1, 2, true);
        configuration->setProcessDataText(3, true, u"PdIn"_s, u"3"_s,
                                          IoLinkConfiguration::ProcessDataText::Gradient, u"0.5"_s);
        if (scramble) {
            configuration->setProcessDataText(
                3, true, u"PdIn"_s, u"1"_s, IoLinkConfiguration::ProcessDataText::Position, u"0"_s);
            configuration->setEventText(2, 0, IoLinkConfiguration::EventText::Bit, u"7"_s);
            configuration->setPinText(4, IoLinkConfiguration::PinText::Pin2_Pos, u"1"_s);
            PlacePacker::pack(*configuration);
        } else {
            // Insertion from channel 1 on: channel 4 has no device, its pins take its byte.
            for (const int k : {1, 2, 3})
                configuration->Insert_IODD_File(k, configuration->channel(k).IODD_File);
            configuration->setEventEnable(1, 2, true);
            configuration->setProcessDataText(3, true, u"PdIn"_s, u"3"_s,
                                              IoLinkConfiguration::ProcessDataText::Gradient,
                                              u"0.5"_s);
            // Each channel without a device gets pin 2 at bit 0 and pin 4 at bit 1 of the first
            // free input byte after the previous channel.
            for (const int k : {4, 5, 6, 7, 8}) {
                const qint64 pinByte = configuration->Find_First_Address_Data_Free(k - 1).in;
                TChannel_IOLink& channel = configuration->channel(k);
                channel.Pin2_Pos = channel.Pin4_Pos = QString::number(pinByte);
                channel.Pin2_Bit = u"0"_s;
                channel.Pin4_Bit = u"1"_s;
            }
        }
        return configuration;
    };
    const auto packed = build(true);
    const auto inserted = build(false);
    EXPECT_EQ(packed->channel(2).ProcDataCondition, 2);
    // Comparing through std::string makes gtest print a readable difference of the file contents.
    EXPECT_EQ(packed->fileBytes().toStdString(), inserted->fileBytes().toStdString());
}

TEST_F(DataMapping, PackingPutsPinFourOfADigitalOutputIntoItsOutputByte)
{
    auto configuration = makeConfiguration();
    configuration->setPin4Mode(1, TChannel_IOLink::DOut);
    insert(*configuration, 2, "ThreeConditions.xml"); // an 8-bit datum out at output 1
    configuration->setPin4Mode(2, TChannel_IOLink::DOut);
    insert(*configuration, 3, "ThreeConditions.xml");
    PlacePacker::pack(*configuration);
    const auto place = [&](int k) {
        const TChannel_IOLink& c = configuration->channel(k);
        return QStringList{c.Pin2_Pos, c.Pin2_Bit, c.Pin4_Pos, c.Pin4_Bit}.join(u' ');
    };
    // Channel 1 has no device, so both of its pins sit at byte 0, bit 0.
    EXPECT_EQ(place(1), u"0 0 0 0"_s);
    // Its datum in at 1, pins at 2; its datum out at output 1, pin 4 in the byte after it.
    EXPECT_EQ(place(2), u"2 0 2 0"_s);
    // Channel 3's datum out follows at output byte 3, after channel 2's pin 4 in output byte 2.
    EXPECT_EQ(places(configuration->channel(3).ProcDataOut_List), (std::vector<Place>{{3, 0}}));
    EXPECT_EQ(DataMap(*configuration).overlaps().size(), 0u);
}

} // namespace
