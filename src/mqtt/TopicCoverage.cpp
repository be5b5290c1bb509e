/*
 * Checks each used topic row against the active items of the IO-Link data map: publish rows
 * against the input area, subscribe rows against the output area. findings collects one Finding
 * per row whose bytes touch no active item, or, for a subscribe row, cut an item off at either
 * end. warning turns each finding into a text line and hands the lines to RowListing. line looks
 * the item up again by its stored index in the output area, so warning must get the same map that
 * findings used.
 */
#include "mqtt/TopicCoverage.h"

#include "common/TextFormat.h"
#include "common/TextRules.h"
#include "iolink/DataMap.h"
#include "iolink/ItemPlace.h"
#include "mqtt/RowListing.h"
#include "mqtt/TopicList.h"
#include "texts/TextTable.h"

namespace TopicCoverage {

namespace {
// Entries of the text table: the warning's heading and the line formats for the three kinds of
// finding.
constexpr int entryHeading = 3525;
constexpr int entryPublishNothing = 3526;
constexpr int entrySubscribeNothing = 3527;
constexpr int entrySubscribePart = 3528;

void addFindings(const TopicList& list, const DataMap::AreaMap& area, std::vector<Finding>& found)
{
    // Rows at and after the first blank topic are never checked.
    const int used = list.usedRows();
    for (int row = 0; row < used; ++row) {
        const std::optional<qint64> position =
            TextRules::readWholeNumber64(list.cell(row, TopicColumns::Position));
        const std::optional<qint64> dimension =
            TextRules::readWholeNumber64(list.cell(row, TopicColumns::Dimension));
        // A row whose position or dimension is no whole number, or whose dimension is below 1,
        // gives no finding.
        if (!position || !dimension || *dimension < 1)
            continue;
        // The row's bytes run from position up to end, end excluded: position 10, dimension 4
        // gives end 14, so bytes 10 to 13.
        const qint64 end = *position + *dimension;
        bool covers = false;
        int part = -1;
        for (std::size_t i = 0; i < area.items.size(); ++i) {
            const DataMap::Item& item = area.items[i];
            const ItemPlace place = item.place();
            // Overlap test with endByte taken as one past the item's last byte: an item at bytes
            // 12 to 15 (endByte 16) overlaps the row 10 to 13, one at 14 to 15 does not.
            if (!item.active || place.endByte() <= *position || place.position() >= end)
                continue;
            covers = true;
            // Keeps the first item, in the area's order, that overlaps but starts before the row
            // or reaches past its end; later partial items are not recorded.
            if (part < 0 && (place.position() < *position || place.endByte() > end))
                part = int(i);
        }
        const bool subscribe = list.kind() == TopicListKind::Subscribe;
        // A publish row is reported only when nothing overlaps it; a partial overlap counts only
        // on a subscribe row.
        if (!covers || (subscribe && part >= 0)) {
            // lastByte is inclusive: position 10, dimension 4 gives 10 to 13.
            found.push_back({list.kind(), row, *position, *position + *dimension - 1,
                             covers ? Finding::Kind::PartOfItem : Finding::Kind::Nothing,
                             covers ? part : -1});
        }
    }
}

QString line(const Finding& finding, const DataMap& map, const TextTable& texts)
{
    // Shown 1-based: row 0 prints as 1.
    const qint64 row = finding.row + 1;
    if (finding.kind == Finding::Kind::PartOfItem) {
        // PartOfItem arises only for subscribe rows, so the index always points into the output
        // area.
        const DataMap::Item& item =
            map.area(DataMap::Area::Output).items[std::size_t(finding.item)];
        const QString datum = item.subIndex.isEmpty() ? item.id : item.id + u'/' + item.subIndex;
        return TextFormat::printf(texts.text(entrySubscribePart), row, finding.firstByte,
                                  finding.lastByte, datum, item.channel);
    }
    const int entry =
        finding.list == TopicListKind::Publish ? entryPublishNothing : entrySubscribeNothing;
    return TextFormat::printf(texts.text(entry), row, finding.firstByte, finding.lastByte);
}
} // namespace

std::vector<Finding> findings(const TopicList& publish, const TopicList& subscribe,
                              const DataMap& map)
{
    std::vector<Finding> found;
    addFindings(publish, map.area(DataMap::Area::Input), found);
    addFindings(subscribe, map.area(DataMap::Area::Output), found);
    return found;
}

std::optional<Message> warning(const std::vector<Finding>& findings, const DataMap& map,
                               const TextTable& texts)
{
    QStringList lines;
    for (const Finding& finding : findings)
        lines.append(line(finding, map, texts));
    return RowListing::warning(texts.text(entryHeading), lines, texts);
}

} // namespace TopicCoverage
