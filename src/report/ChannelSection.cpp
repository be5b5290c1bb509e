/*
 * Writes the IO-Link part of the report. It gives a channel list, then one section for each
 * channel that has a device, then the data map with a table of its overlaps. The cells come from
 * the same grid row sources the IO-Link window fills (variables, process data, IO options,
 * events), read as text through GridRowSource. addGrid picks columns and filters rows with a
 * predicate. Each device section shows only the rows that are enabled or filled. Without a channel
 * configuration, the section says "None" and nothing more.
 */
#include "report/ReportSections.h"

#include "common/TextFormat.h"
#include "configuration/ConfigurationSnapshot.h"
#include "iodd/IoddPictures.h"
#include "iodd/PictureFile.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelGridRows.h"
#include "iolink/DataMap.h"
#include "iolink/DataMapTexts.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/VariableGridRows.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

#include <array>
#include <span>

namespace ReportSections {

namespace {
using namespace ChannelGridRows;
using Config = IoLinkConfiguration;

// A grid of the IO-Link window as a table of the chosen columns, with the rows `shown` lets
// through; "None" under the title when none does.
void addGrid(ReportDocument& document, const QString& title, const GridRowSource& grid,
             std::span<const int> captions, std::initializer_list<int> columns,
             const std::function<bool(int row)>& shown, const TextTable& texts)
{
    document.addHeading(4, title);
    QList<ReportDocument::Row> rows;
    // Each row is tested against `shown`. Cells follow the order of `columns`, not the grid's own
    // order.
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (!shown(row))
            continue;
        QStringList cells;
        for (const int column : columns)
            cells.append(grid.cell(row, column));
        rows.append({cells});
    }
    // The title is already written, so an empty grid still shows its heading with "None" under it.
    if (rows.isEmpty()) {
        document.addParagraph(texts.text(ReportTexts::None));
        return;
    }
    QStringList header;
    // Captions are looked up by column number, so `captions` must reach the largest column listed.
    for (const int column : columns)
        header.append(texts.text(captions[std::size_t(column)]));
    document.addTable(header).rows = rows;
}

void addChannelList(ReportDocument& document, Config& configuration, const TextTable& texts)
{
    const ChannelListRows grid(configuration, texts);
    // The port-class caption is inserted at position 1 to match the cell each row gets at the same
    // place.
    QStringList header = ReportTexts::captions(texts, channelCaptions);
    header.insert(1, texts.text(ReportTexts::PortClass));
    ReportDocument::Table& table = document.addTable(header);
    for (int row = 0; row < grid.rowCount(); ++row) {
        QStringList cells;
        // Takes every column from Channel to TimeOut, which relies on those column numbers running
        // in a row.
        for (int column = Channel; column <= TimeOut; ++column)
            cells.append(grid.cell(row, column));
        // Grid rows start at 0 and channels at 1: row 0 is channel 1.
        cells.insert(1, configuration.layout().isTypeA(row + 1) ? QStringLiteral("A")
                                                                : QStringLiteral("B"));
        table.rows.append({cells});
    }
}

void addIdentity(ReportDocument& document, const Config& configuration, int channel,
                 const TextTable& texts)
{
    // `device` is null when the channel has no IODD. The version cell is then empty and no picture
    // is looked up.
    const TIODD* device = configuration.iodd(channel);
    const DeviceTexts identity = deviceTexts(device);
    const TChannel_IOLink& record = configuration.channel(channel);
    ReportDocument::Table& table = document.addTable();
    // A two-column table of caption and value, with no header row.
    table.rows = {{{texts.text(1212), configuration.vendorName(channel)}},
                  {{texts.text(1213), configuration.deviceName(channel)}},
                  {{texts.text(1228), identity.VendorId}},
                  {{texts.text(1230), identity.DeviceId}},
                  {{texts.text(1214), record.IODD_File}},
                  {{texts.text(3611), device ? device->DocumentInfo->FVersion : QString()}}};
    // As the process-data page: a condition only where the device offers more than one.
    if (processDataPage(configuration, channel).showConditions)
        table.rows.append({{texts.text(3610), configuration.conditionText(channel)}});
    if (!device)
        return;
    // A device without a symbol picture adds nothing more, not even a notice.
    const QString symbol = IoddPictures::of(*device->ProfileBody->DeviceIdentity).DeviceSymbol;
    if (symbol.isEmpty())
        return;
    const QByteArray bytes = configuration.picture(channel, symbol);
    // The symbol is named but its bytes are missing: a notice names it in place of the picture.
    // Otherwise the picture's type is read from its own bytes.
    if (bytes.isEmpty())
        document.addParagraph(TextFormat::printf(texts.text(ReportTexts::PictureMissing), symbol));
    else
        document.blocks.append(
            ReportDocument::Picture{bytes, PictureFile::mimeTypeOf(bytes), {}, symbol});
}

bool ticked(const GridRowSource& grid, int row, int column)
{
    // A check-box column reads "Y" when ticked; any other text counts as unticked.
    return grid.cell(row, column) == u"Y";
}

void addDevice(ReportDocument& document, Config& configuration, int channel, const TextTable& texts)
{
    const TChannel_IOLink& record = configuration.channel(channel);
    document.addHeading(3, TextFormat::printf(texts.text(ReportTexts::DeviceTitle),
                                              Config::channelLabel(texts, channel),
                                              configuration.vendorName(channel),
                                              configuration.deviceName(channel)));
    // A device that is not in use still gets its full section, after a flagged notice.
    if (!record.deviceInUse())
        document.addParagraph(texts.text(1760), true);
    addIdentity(document, configuration, channel, texts);

    const VariableGridRows variables(configuration, channel);
    addGrid(
        document, texts.text(1215), variables, VariableGridRows::captions,
        {VariableGridRows::Index, VariableGridRows::SubIndex, VariableGridRows::Name,
         VariableGridRows::Value, VariableGridRows::Position, VariableGridRows::StartBit,
         VariableGridRows::OnCmd, VariableGridRows::OnChange, VariableGridRows::OnTimer,
         VariableGridRows::Time, VariableGridRows::ReadPos, VariableGridRows::ReadStartBit,
         VariableGridRows::ReadTime},
        [&](int row) { return ticked(variables, row, VariableGridRows::Enable); }, texts);
    // Inputs first, then outputs. They share columns but not captions. The span conversion gives
    // both branches of the conditional one type.
    for (const bool in : {true, false}) {
        const ProcessDataRows processData(configuration, channel, in);
        addGrid(
            document, texts.text(in ? 1249 : 1250), processData,
            in ? std::span<const int>(processDataInCaptions) : processDataOutCaptions,
            {PdId, PdSubIndex, PdName, PdType, PdLength, Gradient, Offset, PdPosition, PdStartBit},
            [&](int row) { return !processData.cell(row, PdId).isEmpty(); }, texts);
    }
    // IO options are listed where they have a name, and events where their enable box is ticked.
    const IoOptionRows pins(configuration, channel, texts);
    addGrid(
        document, texts.text(1709), pins, ioOptionCaptions,
        {IoName, IoAccess, IoPosition, IoStartBit, IoInvert, IoInputType, IoMnemonic},
        [&](int row) { return !pins.cell(row, IoName).isEmpty(); }, texts);
    const EventRows events(configuration, channel);
    addGrid(
        document, texts.text(1716), events, eventCaptions,
        {EvCode, EvName, EvType, EvTimeOut, EvPosition, EvStartBit, EvMnemonic},
        [&](int row) { return ticked(events, row, EvEnable); }, texts);
}

void addDataMap(ReportDocument& document, const Config& configuration, const TextTable& texts,
                const MapPicture& mapPicture)
{
    const DataMap map(configuration);
    document.addHeading(2, texts.text(1742));
    document.blocks.append(mapPicture(map));
    // The used amount of each area against IoLinkCheck::MaxPosition, and the number of active
    // overlaps.
    document.addParagraph(TextFormat::printf(
        texts.text(1746), map.area(DataMap::Area::Input).used, IoLinkCheck::MaxPosition,
        map.area(DataMap::Area::Output).used, IoLinkCheck::MaxPosition, map.activeOverlapCount()));
    // Without overlaps, the summary line ends the section.
    if (map.overlaps().empty())
        return;
    const QStringList header = ReportTexts::captions(
        texts, std::array{ReportTexts::Area, ReportTexts::Place, ReportTexts::Bits,
                          ReportTexts::FirstItem, ReportTexts::SecondItem});
    document.addHeading(4, texts.text(ReportTexts::Overlaps));
    // An item overlaps many others where a device's events share one place: each item's line is
    // written once.
    std::array<QStringList, 2> itemLines;
    // The area value indexes the two-element arrays, so Input and Output must be 0 and 1.
    for (const DataMap::Area area : {DataMap::Area::Input, DataMap::Area::Output}) {
        for (const DataMap::Item& item : map.area(area).items)
            itemLines[std::size_t(area)].append(DataMapTexts::itemLine(item, texts));
    }
    const QString areaCaptions[] = {DataMapTexts::areaCaption(DataMap::Area::Input, texts),
                                    DataMapTexts::areaCaption(DataMap::Area::Output, texts)};
    ReportDocument::Table& table = document.addTable(header);
    table.rows.reserve(qsizetype(map.overlaps().size()));
    for (const DataMap::Overlap& overlap : map.overlaps()) {
        const QStringList& lines = itemLines[std::size_t(overlap.area)];
        // The place counts bits from the area's start: position 3, bit 5 gives 29. `first` and
        // `second` index that area's item lines. The row is marked by whether the overlap is
        // active.
        table.rows.append(
            {{areaCaptions[std::size_t(overlap.area)],
              DataMapTexts::placeLine(overlap.position * 8 + overlap.bit, texts),
              QString::number(overlap.bits), lines[overlap.first], lines[overlap.second]},
             overlap.active});
    }
}
} // namespace

void channels(ReportDocument& document, ConfigurationSnapshot& snapshot, const TextTable& texts,
              const MapPicture& mapPicture)
{
    document.addHeading(2, texts.text(1211));
    // No channel configuration: "None" takes the place of the whole section, data map included.
    IoLinkConfiguration* configuration = snapshot.channels();
    if (!configuration) {
        document.addParagraph(texts.text(ReportTexts::None));
        return;
    }
    addChannelList(document, *configuration, texts);
    document.addHeading(2, texts.text(ReportTexts::Devices));
    bool anyDevice = false;
    // Channels run from 1 to Num_Channels; those without a device are skipped.
    for (int channel = 1; channel <= configuration->Num_Channels(); ++channel) {
        if (!configuration->channel(channel).hasDevice())
            continue;
        anyDevice = true;
        addDevice(document, *configuration, channel, texts);
    }
    if (!anyDevice)
        document.addParagraph(texts.text(ReportTexts::None));
    // The data map is written even when no channel has a device.
    addDataMap(document, *configuration, texts, mapPicture);
}

} // namespace ReportSections
