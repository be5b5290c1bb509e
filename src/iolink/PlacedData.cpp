/*
 * Lists the active items of one area of the converter's data map with their channel, device,
 * display name, IODD type and place. read loads the channel file from disk with the port layout
 * taken from ParGen.xml. A missing file gives a default-constructed reading, and a load error
 * gives Unreadable with its message. items builds one DataMap and flags each item whose bytes
 * another active item also touches.
 */
#include "iolink/PlacedData.h"

#include "iolink/IoddItems.h"

#include <QFileInfo>

namespace PlacedData {

namespace {
const QString booleanType = QStringLiteral("BooleanT");

QString typeOf(const IoLinkConfiguration& configuration, const DataMap::Item& item, bool In)
{
    // Every item that is not process data is typed BooleanT without asking the IODD.
    if (item.kind != DataMap::Kind::ProcessData)
        return booleanType;
    const TChannel_IOLink& channel = configuration.channel(item.channel);
    if (const TIODD* device = configuration.iodd(item.channel))
        return IoddItems::processDataNameAndType(*device, channel.ProcDataCondition, In, item.id,
                                                 item.subIndex)
            .type;
    // Without its IODD the channel keeps what the file holds.
    return (*channel.processDataList(In))[std::size_t(item.row)].VarType;
}

QString nameOf(const DataMap::Item& item)
{
    // A name that is empty or only whitespace falls back to the id, with "Event " in front for
    // events.
    if (!item.name.trimmed().isEmpty())
        return item.name;
    return item.kind == DataMap::Kind::Event ? QStringLiteral("Event ") + item.id : item.id;
}

// Whether an active item other than `index` covers a bit of the bytes of the item at `index`:
// a topic takes those bytes whole.
bool sharesByte(const DataMap& map, DataMap::Area area, int index)
{
    const std::vector<DataMap::Item>& placed = map.area(area).items;
    const ItemPlace place = placed[std::size_t(index)].place();
    // The bounds are whole bytes. An item at byte 2, bit 3, four bits long spans bits 16 to 24, so
    // an active neighbour at bit 0 of byte 2 (bits 16 to 17) counts as sharing: max(16,16) <
    // min(24,17).
    const qint64 first = place.position() * 8;
    const qint64 end = place.endByte() * 8;
    for (std::size_t other = 0; other < placed.size(); ++other) {
        const DataMap::Item& covering = placed[other];
        if (int(other) != index && covering.active &&
            qMax(first, covering.firstBit) < qMin(end, covering.endBit))
            return true;
    }
    return false;
}
} // namespace

std::vector<Item> items(const IoLinkConfiguration& configuration, DataMap::Area area)
{
    // One map serves the whole list, but sharesByte scans every item again for each item, so the
    // work grows with the square of the item count.
    const DataMap map(configuration);
    const bool In = area == DataMap::Area::Input;
    std::vector<Item> result;
    const std::vector<DataMap::Item>& placed = map.area(area).items;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const DataMap::Item& item = placed[i];
        if (!item.active)
            continue;
        result.push_back({.channel = item.channel,
                          .device = configuration.deviceName(item.channel),
                          .kind = item.kind,
                          .name = nameOf(item),
                          .id = item.id,
                          .subIndex = item.subIndex,
                          .type = typeOf(configuration, item, In),
                          .position = item.position,
                          .bit = item.bit,
                          .bitLength = item.bitLength,
                          .sharesByte = sharesByte(map, area, int(i))});
    }
    return result;
}

Reading read(const QString& File_ParGen, const QString& File_IOLink_SetAccess,
             const IoLinkConfiguration::Folders& folders, DataMap::Area area)
{
    Reading reading;
    // Without a channel file the reading stays default-constructed and has no items.
    if (!QFileInfo(File_IOLink_SetAccess).isFile())
        return reading;
    IoLinkConfiguration configuration(PortLayout::fromParGen(File_ParGen), folders);
    const IoLinkConfiguration::LoadOutcome outcome =
        configuration.Load_Configuration(File_IOLink_SetAccess);
    if (!outcome.fileError.isEmpty()) {
        reading.status = Reading::Status::Unreadable;
        reading.error = outcome.fileError;
        return reading;
    }
    reading.status = Reading::Status::Read;
    reading.items = items(configuration, area);
    return reading;
}

} // namespace PlacedData
