// The items a topic can take from the data map: the active ones of an area, with their device,
// data type and whether they share their bytes.

#include "IoLinkTestSupport.h"

#include "iolink/PlacedData.h"

#include <QDir>

using namespace IoLinkTest;
using namespace Qt::StringLiterals;

namespace {

using Area = DataMap::Area;

// "channel kind id name type position.bit/bits", "shared" when another active item is in its
// bytes.
std::string itemTexts(const std::vector<PlacedData::Item>& items)
{
    QStringList texts;
    for (const PlacedData::Item& item : items) {
        texts.append(u"%1 %2 %3 %4 %5 %6.%7/%8%9"_s.arg(item.channel)
                         .arg(DataMap::kindName(item.kind), item.id, item.name, item.type)
                         .arg(item.position)
                         .arg(item.bit)
                         .arg(item.bitLength)
                         .arg(item.sharesByte ? u" shared"_s : QString()));
    }
    return texts.join(u'\n').toStdString();
}

class PlacedItems : public ConfigurationTest {
protected:
    // Channel 1: a 16-bit datum in at 0, pins at 2, three events at 3. Channel 2: an 8-bit
    // datum in at 4 and one out at 0, pins at 5, one event at 6. Unnamed data and events are
    // called by their id.
    std::unique_ptr<IoLinkConfiguration> twoDevices() const
    {
        auto configuration = makeConfiguration();
        insert(*configuration, 1, "Word16InThreeEvents.xml");
        insert(*configuration, 2, "ThreeConditions.xml");
        return configuration;
    }
};

TEST_F(PlacedItems, AreTheActiveItemsOfTheArea)
{
    struct Case {
        const char* name;
        std::function<void(IoLinkConfiguration&)> edit;
        QStringList input;
        QStringList output;
    };
    const Case cases[] = {
        {"no channel in IO-Link mode: nothing is sent", [](IoLinkConfiguration&) {}, {}, {}},
        {"IO-Link mode sends the process data",
         [](IoLinkConfiguration& c) {
             c.setPin4Mode(1, TChannel_IOLink::IOLink);
             c.setPin4Mode(2, TChannel_IOLink::IOLink);
         },
         {u"1 processData PdIn Input UIntegerT 0.0/16"_s,
          u"2 processData PdIn0 PdIn0 UIntegerT 4.0/8"_s},
         {u"2 processData PdOut0 PdOut0 UIntegerT 0.0/8"_s}},
        {"pins and chosen events as bits; two events share their byte",
         [](IoLinkConfiguration& c) {
             c.setPin4Mode(1, TChannel_IOLink::IOLink);
             c.setReadPin2(1, true);
             c.setPinText(1, IoLinkConfiguration::PinText::Pin2_Mne, u"Door"_s);
             c.setEventEnable(1, 0, true);
             c.setEventEnable(1, 2, true);
             c.setPin4Mode(2, TChannel_IOLink::DOut);
         },
         {u"1 processData PdIn Input UIntegerT 0.0/16"_s, u"1 pin2 Pin2 Door BooleanT 2.0/1"_s,
          u"1 event 36000 Device event BooleanT 3.0/1 shared"_s,
          u"1 event 36002 Event 36002 BooleanT 3.2/1 shared"_s},
         {u"2 pin4 Pin4 Pin4 BooleanT 5.1/1"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto configuration = twoDevices();
        c.edit(*configuration);
        EXPECT_EQ(itemTexts(PlacedData::items(*configuration, Area::Input)),
                  c.input.join(u'\n').toStdString());
        EXPECT_EQ(itemTexts(PlacedData::items(*configuration, Area::Output)),
                  c.output.join(u'\n').toStdString());
    }
}

// A topic takes an item's whole bytes: another item's bits in them come along, whatever bits
// of those bytes the item itself covers.
TEST_F(PlacedItems, ShareTheirBytesWhenAnotherItemsBitsLieInThem)
{
    struct Datum {
        const char* bitLength;
        const char* position;
        const char* bit;
    };
    struct Case {
        const char* name;
        Datum first;  // channel 1's datum in
        Datum second; // channel 2's datum in
        QStringList input;
    };
    const Case cases[] = {
        {"two nibbles of one byte",
         {"4", "12", "0"},
         {"4", "12", "4"},
         {u"1 processData PdIn Input UIntegerT 12.0/4 shared"_s,
          u"2 processData PdIn0 PdIn0 UIntegerT 12.4/4 shared"_s}},
        // Places the check refuses: their bits leave their bytes into the next item's.
        {"a nibble from bit 6 takes its one byte, not the next",
         {"4", "10", "6"},
         {"8", "11", "0"},
         {u"1 processData PdIn Input UIntegerT 10.6/4"_s,
          u"2 processData PdIn0 PdIn0 UIntegerT 11.0/8 shared"_s}},
        {"a word from bit 3 takes its two bytes, not a third",
         {"16", "20", "3"},
         {"8", "22", "0"},
         {u"1 processData PdIn Input UIntegerT 20.3/16"_s,
          u"2 processData PdIn0 PdIn0 UIntegerT 22.0/8 shared"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto configuration = twoDevices();
        for (const int k : {1, 2}) {
            configuration->setPin4Mode(k, TChannel_IOLink::IOLink);
            const Datum& datum = k == 1 ? c.first : c.second;
            TProcDataObjValue& item = configuration->channel(k).ProcDataIn_List->front();
            item.BitLength = QString::fromLatin1(datum.bitLength);
            item.position = QString::fromLatin1(datum.position);
            item.bit = QString::fromLatin1(datum.bit);
        }
        EXPECT_EQ(itemTexts(PlacedData::items(*configuration, Area::Input)),
                  c.input.join(u'\n').toStdString());
    }
}

TEST_F(PlacedItems, ReadFromTheFileOrToldWhyNot)
{
    const QString parGen = m_folder.filePath(u"ParGen.xml"_s);
    const auto read = [&] {
        return PlacedData::read(parGen, setAccessFile(), fixtureFolders(m_folder.path()),
                                Area::Output);
    };
    EXPECT_EQ(read().status, PlacedData::Reading::Status::NoFile);

    TestSupport::writeFile(setAccessFile(), "<IO-Link><unclosed");
    EXPECT_EQ(read().status, PlacedData::Reading::Status::Unreadable);
    EXPECT_FALSE(read().error.isEmpty());

    auto configuration = twoDevices();
    configuration->setPin4Mode(2, TChannel_IOLink::IOLink);
    configuration->Add_Name_to_Configuration();
    configuration->Save_Configuration(setAccessFile());
    const PlacedData::Reading reading = read();
    EXPECT_EQ(reading.status, PlacedData::Reading::Status::Read);
    EXPECT_EQ(itemTexts(reading.items), "2 processData PdOut0 PdOut0 UIntegerT 0.0/8");
    ASSERT_EQ(reading.items.size(), 1u);
    EXPECT_FALSE(reading.items[0].device.isEmpty());
}

} // namespace
