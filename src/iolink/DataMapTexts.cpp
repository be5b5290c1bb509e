/*
 * Turns data-map areas, item kinds, items and bit places into display texts, each made from a
 * text-table entry filled with the item's values.
 */
#include "iolink/DataMapTexts.h"

#include "common/TextFormat.h"
#include "texts/TextTable.h"

namespace DataMapTexts {

QString areaCaption(DataMap::Area area, const TextTable& texts)
{
    return texts.text(area == DataMap::Area::Input ? 1744 : 1745);
}

QString kindCaption(DataMap::Kind kind, const TextTable& texts)
{
    switch (kind) {
    case DataMap::Kind::ProcessData:
        return texts.text(1748);
    case DataMap::Kind::Pin2:
        return texts.text(1749);
    case DataMap::Kind::Pin4:
        return texts.text(1750);
    case DataMap::Kind::Event:
        break;
    }
    // Event, and any kind the switch does not name, takes this last entry.
    return texts.text(1751);
}

QString itemLine(const DataMap::Item& item, const TextTable& texts)
{
    QString line =
        TextFormat::printf(texts.text(1754), item.channel, kindCaption(item.kind, texts), item.id);
    // Sub-index, name and the inactive mark are added only when they apply, always in this order.
    if (!item.subIndex.isEmpty())
        line += QStringLiteral(", ") + TextFormat::printf(texts.text(1755), item.subIndex);
    if (!item.name.isEmpty())
        line += QStringLiteral(": ") + item.name;
    if (!item.active)
        line += QStringLiteral(" (") + texts.text(1747) + u')';
    return line;
}

QString placeLine(qint64 bitIndex, const TextTable& texts)
{
    // Splits a flat bit index into byte and bit: index 99 gives byte 12, bit 3.
    return TextFormat::printf(texts.text(1756), bitIndex / 8, bitIndex % 8);
}

} // namespace DataMapTexts
