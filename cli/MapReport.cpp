/*
 * Turns a DataMap into text lines and a JSON document. Items are described by channel label, kind
 * name, id, optional subindex and position.bit. Areas are named "input" or "output".
 */
#include "MapReport.h"

#include "common/TextFormat.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkConfiguration.h"
#include "texts/TextTable.h"

#include <QJsonArray>

namespace MapReport {

namespace {
QString areaName(DataMap::Area area)
{
    // Any area other than Input is named "output".
    return area == DataMap::Area::Input ? QStringLiteral("input") : QStringLiteral("output");
}

QString itemText(const DataMap::Item& item, const TextTable& texts)
{
    // With a kind name K, id 17, subindex 2, position 3, bit 4 and an item not sent, this gives
    // "<label> K 17 subindex 2 at 3.4 (not sent)".
    QString text = IoLinkConfiguration::channelLabel(texts, item.channel) + u' ' +
                   DataMap::kindName(item.kind) + u' ' + item.id;
    if (!item.subIndex.isEmpty())
        text += QStringLiteral(" subindex ") + item.subIndex;
    return text + QStringLiteral(" at %1.%2").arg(item.position).arg(item.bit) +
           (item.active ? QString() : QStringLiteral(" (not sent)"));
}

QJsonObject itemJson(const DataMap::Item& item)
{
    // Unlike the text line, the JSON keeps subIndex even when empty and adds bitLength.
    return {{QStringLiteral("channel"), item.channel},
            {QStringLiteral("kind"), DataMap::kindName(item.kind)},
            {QStringLiteral("id"), item.id},
            {QStringLiteral("subIndex"), item.subIndex},
            {QStringLiteral("position"), item.position},
            {QStringLiteral("bit"), item.bit},
            {QStringLiteral("bitLength"), item.bitLength},
            {QStringLiteral("active"), item.active}};
}
} // namespace

QString summaryLine(const DataMap& map, const TextTable& texts)
{
    // Entry 1746 receives five values in order: input bytes used, the limit, output bytes used,
    // the same limit, and the count of active overlaps.
    return TextFormat::printf(texts.text(1746), map.area(DataMap::Area::Input).used,
                              IoLinkCheck::MaxPosition, map.area(DataMap::Area::Output).used,
                              IoLinkCheck::MaxPosition, map.activeOverlapCount());
}

QString overlapLine(const DataMap& map, const DataMap::Overlap& overlap, const TextTable& texts)
{
    const std::vector<DataMap::Item>& items = map.area(overlap.area).items;
    // first and second index the items of the overlap's own area. For example, this yields "input
    // 2.0, 3 bit(s): A and B".
    return QStringLiteral("%1 %2.%3, %4 bit(s): %5 and %6")
        .arg(areaName(overlap.area))
        .arg(overlap.position)
        .arg(overlap.bit)
        .arg(overlap.bits)
        .arg(itemText(items[std::size_t(overlap.first)], texts),
             itemText(items[std::size_t(overlap.second)], texts));
}

QJsonObject json(const DataMap& map)
{
    QJsonObject document;
    // Each area becomes an object holding "used" and its "items". Each overlap's "items" pair
    // holds indices into the array of the area the overlap names.
    for (const DataMap::Area area : {DataMap::Area::Input, DataMap::Area::Output}) {
        QJsonArray items;
        for (const DataMap::Item& item : map.area(area).items)
            items.append(itemJson(item));
        document.insert(areaName(area), QJsonObject{{QStringLiteral("used"), map.area(area).used},
                                                    {QStringLiteral("items"), items}});
    }
    QJsonArray overlaps;
    for (const DataMap::Overlap& overlap : map.overlaps()) {
        overlaps.append(
            QJsonObject{{QStringLiteral("area"), areaName(overlap.area)},
                        {QStringLiteral("position"), overlap.position},
                        {QStringLiteral("bit"), overlap.bit},
                        {QStringLiteral("bits"), overlap.bits},
                        {QStringLiteral("active"), overlap.active},
                        {QStringLiteral("items"), QJsonArray{overlap.first, overlap.second}}});
    }
    document.insert(QStringLiteral("overlaps"), overlaps);
    return document;
}

} // namespace MapReport
