/*
 * Builds the map of each area from a configuration: each channel's process-data items, both pin
 * places and events become items, each marked active when the converter is sent it. Items whose
 * place texts give no valid position and bit are left out. Once all items are added, finish works
 * out per area the bytes in use, the per-bit cover and the overlapping pairs; Input is finished
 * before Output, which keeps the overlap list ordered by area.
 */
#include "iolink/DataMap.h"

#include "common/TextRules.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/IoLinkNumbers.h"
#include "iolink/IoddItems.h"

#include <algorithm>
#include <optional>

namespace {
struct Place {
    qint64 position = 0;
    int bit = 0;
};

// A place the converter can be given: a whole position from 0 and a bit 0 to 7. Anything else
// (an empty pin place, a text) is no place at all and the item stays off the map.
std::optional<Place> placeOf(const QString& position, const QString& bit)
{
    // Example: position "12" with bit "3" gives position 12, bit 3; a bit of "8", a position of
    // "-1" or a text that is no number gives none.
    const std::optional<qint64> byte = TextRules::readWholeNumber64(position);
    const std::optional<qint64> bitNumber = TextRules::readWholeNumber64(bit);
    if (!byte || *byte < 0 || !bitNumber || *bitNumber < 0 || *bitNumber > 7)
        return std::nullopt;
    return Place{IoLinkNumbers::boundedPlace(*byte), int(*bitNumber)};
}

// Only these three modes send a channel; any other mode text does not.
bool modeSendsChannel(const QString& mode)
{
    return mode == TChannel_IOLink::IOLink || mode == TChannel_IOLink::DIn ||
           mode == TChannel_IOLink::DOut;
}

// Counts stop at 255 instead of wrapping to 0, so a heavily stacked bit never looks free.
quint8 saturatedIncrement(quint8 count)
{
    return count == 255 ? count : quint8(count + 1);
}
} // namespace

DataMap::DataMap()
{
    // Each area gets a cover entry for each of its AreaBits bits before any item is added, so
    // finish can index cover by bit directly.
    for (AreaMap& map : m_areas)
        map.cover.resize(std::size_t(AreaBits));
}

DataMap::DataMap(const IoLinkConfiguration& configuration)
    : DataMap()
{
    for (int k = 1; k <= configuration.Num_Channels(); ++k) {
        const TChannel_IOLink& channel = configuration.channel(k);
        const TIODD* device = configuration.iodd(k);
        // Process data and events are active only when the channel's device is in use; the pins
        // follow the mode instead.
        const bool deviceSent = channel.deviceInUse();
        for (const bool In : {true, false}) {
            const auto& list = channel.processDataList(In);
            if (!list)
                continue;
            for (std::size_t row = 0; row < list->size(); ++row) {
                const TProcDataObjValue& datum = (*list)[row];
                // Names are filled into the items only just before saving; the IODD has them.
                const QString name =
                    device ? IoddItems::processDataNameAndType(*device, channel.ProcDataCondition,
                                                               In, datum.variableId, datum.SubIndex)
                                 .name
                           : datum.Name;
                // Each list lands in its own area; an item whose position or bit text is invalid
                // is dropped by add and never counted.
                add(In ? Area::Input : Area::Output, datum.position, datum.bit,
                    {.channel = k,
                     .kind = Kind::ProcessData,
                     .id = datum.variableId,
                     .subIndex = datum.SubIndex,
                     .name = name,
                     .bitLength = ItemPlace::readBitLength(datum.BitLength),
                     .active = deviceSent,
                     .row = int(row)});
            }
        }
        const bool sent = modeSendsChannel(channel.Pin4Mode);
        // Pin 2 is read on class A ports only, in every mode the converter is sent.
        add(Area::Input, channel.Pin2_Pos, channel.Pin2_Bit,
            {.channel = k,
             .kind = Kind::Pin2,
             .id = QStringLiteral("Pin2"),
             .subIndex = {},
             .name = channel.Pin2_Mne,
             .active = sent && channel.readsPin2()});
        // Pin 4 is an output in "DOut" mode; otherwise its place is the input byte it shares
        // with pin 2, used in "DIn" mode only.
        const bool pin4Out = channel.Pin4Mode == TChannel_IOLink::DOut;
        add(pin4Out ? Area::Output : Area::Input, channel.Pin4_Pos, channel.Pin4_Bit,
            {.channel = k,
             .kind = Kind::Pin4,
             .id = QStringLiteral("Pin4"),
             .subIndex = {},
             .name = channel.Pin4_Mne,
             .active = pin4Out || channel.Pin4Mode == TChannel_IOLink::DIn});
        for (std::size_t row = 0; row < channel.Event_List.size(); ++row) {
            const TEventObjValue& event = channel.Event_List[row];
            // Events sit in the input area and are active only if the device is in use and the
            // event is enabled.
            add(Area::Input, event.Position, event.Bit,
                {.channel = k,
                 .kind = Kind::Event,
                 .id = event.Code_,
                 .subIndex = {},
                 .name = event.Name,
                 .active = deviceSent && event.Enable,
                 .row = int(row)});
        }
    }
    finish(Area::Input);
    finish(Area::Output);
}

void DataMap::add(Area where, const QString& position, const QString& bit, Item item)
{
    const std::optional<Place> place = placeOf(position, bit);
    if (!place)
        return;
    item.position = place->position;
    item.bit = place->bit;
    // firstBit and endBit are computed once from the item's place, so finish, the sweep and
    // itemsAt compare plain numbers.
    item.firstBit = item.place().firstBit();
    item.endBit = item.place().endBit();
    editableArea(where).items.push_back(std::move(item));
}

void DataMap::finish(Area where)
{
    AreaMap& map = editableArea(where);
    const auto count = int(map.items.size());
    // First pass in list order: empty ranges are skipped, active items raise used, and each bit
    // inside the area counts its items and picks the one shown.
    for (int i = 0; i < count; ++i) {
        const Item& item = map.items[std::size_t(i)];
        if (item.endBit <= item.firstBit)
            continue;
        if (item.active)
            map.used = qMax(map.used, (item.endBit - 1) / 8 + 1);
        for (qint64 b = item.firstBit; b < qMin(item.endBit, AreaBits); ++b) {
            Cover& cell = map.cover[std::size_t(b)];
            cell.items = saturatedIncrement(cell.items);
            if (item.active)
                cell.activeItems = saturatedIncrement(cell.activeItems);
            // The first item in list order covering a bit is shown, unless a later active item
            // covers it while the shown one is pale; once an active item is shown, no later item
            // replaces it.
            const bool shownActive = cell.shown >= 0 && map.items[std::size_t(cell.shown)].active;
            if (cell.shown < 0 || (item.active && !shownActive))
                cell.shown = i;
        }
    }

    // A sweep in order of the first bit: each item meets only those still open where it starts.
    std::vector<int> order;
    for (int i = 0; i < count; ++i) {
        if (map.items[std::size_t(i)].endBit > map.items[std::size_t(i)].firstBit)
            order.push_back(i);
    }
    // stable_sort keeps list order among items that start at the same bit.
    std::stable_sort(order.begin(), order.end(), [&map](int a, int b) {
        return map.items[std::size_t(a)].firstBit < map.items[std::size_t(b)].firstBit;
    });
    std::vector<int> open;
    // Only this area's overlaps are sorted below; the Input-then-Output order of the whole list
    // rests on finish being called for Input first.
    const std::size_t firstOverlap = m_overlaps.size();
    for (const int i : order) {
        const Item& item = map.items[std::size_t(i)];
        // An item that ends at or before this start overlaps no later item either, since later
        // items start no earlier.
        std::erase_if(open,
                      [&](int j) { return map.items[std::size_t(j)].endBit <= item.firstBit; });
        for (const int j : open) {
            const Item& other = map.items[std::size_t(j)];
            Overlap overlap;
            overlap.area = where;
            const qint64 shared = item.firstBit; // the open item started at or before it
            overlap.position = shared / 8;
            overlap.bit = int(shared % 8);
            // Example: A covers bits 0 to 15 and B bits 8 to 11; when B is met A is open, so the
            // overlap starts at bit 8, position 1 bit 0, and spans min(12, 16) - 8 = 4 bits.
            overlap.bits = qMin(item.endBit, other.endBit) - shared;
            overlap.active = item.active && other.active;
            overlap.first = qMin(i, j);
            overlap.second = qMax(i, j);
            m_overlaps.push_back(overlap);
        }
        open.push_back(i);
    }
    // Sorted by first shared bit, then by the pair's indexes, so the order does not depend on the
    // sweep.
    std::sort(m_overlaps.begin() + qsizetype(firstOverlap), m_overlaps.end(),
              [](const Overlap& a, const Overlap& b) {
                  const qint64 bitA = a.position * 8 + a.bit;
                  const qint64 bitB = b.position * 8 + b.bit;
                  if (bitA != bitB)
                      return bitA < bitB;
                  return a.first != b.first ? a.first < b.first : a.second < b.second;
              });
}

int DataMap::activeOverlapCount() const
{
    // Counts pairs, so an item overlapping two active items counts twice.
    return int(std::count_if(m_overlaps.begin(), m_overlaps.end(),
                             [](const Overlap& overlap) { return overlap.active; }));
}

std::vector<int> DataMap::itemsAt(Area where, qint64 bitIndex) const
{
    std::vector<int> found;
    const std::vector<Item>& items = area(where).items;
    // A linear scan over the items rather than the cover, so it also finds items beyond AreaBits
    // and lists them all however far the cover counts saturate.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].firstBit <= bitIndex && bitIndex < items[i].endBit)
            found.push_back(int(i));
    }
    return found;
}

QString DataMap::kindName(Kind kind)
{
    switch (kind) {
    case Kind::ProcessData:
        return QStringLiteral("processData");
    case Kind::Pin2:
        return QStringLiteral("pin2");
    case Kind::Pin4:
        return QStringLiteral("pin4");
    case Kind::Event:
        return QStringLiteral("event");
    }
    // Reached only for a value outside the four kinds.
    return {};
}
