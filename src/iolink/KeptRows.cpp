/*
 * Keeps copies of the channel file's elements that cannot be rebuilt, all in one shared pugixml
 * document: per-channel item nodes, plus lists of extra channels and extra rows with their record
 * copies. The keep calls copy nodes into that document, forget and the drop calls only clear
 * references to them, and the append calls copy them into the document being saved. reset must be
 * called first with the port count, because the item accessors index m_items by channel minus one.
 */
#include "iolink/KeptRows.h"

#include "iolink/ChannelEntries.h"

#include <cstring>

void KeptRows::reset(int channels)
{
    // A new document is made rather than clearing the old one, so that KeptRow copies taken
    // earlier still refer to valid nodes.
    m_document = std::make_shared<pugi::xml_document>();
    m_items.assign(std::size_t(channels), pugi::xml_node());
    m_channels.clear();
    m_rows.clear();
}

void KeptRows::keepItems(int channel, pugi::xml_node element)
{
    pugi::xml_node kept = m_document->append_child("Channel");
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling()) {
        // Text and other children that are not elements are skipped as well.
        if (child.type() == pugi::node_element && std::strcmp(child.name(), "IODD_File") != 0)
            kept.append_copy(child);
    }
    m_items[slot(channel)] = kept;
}

void KeptRows::keepChannel(int number, pugi::xml_node element)
{
    m_channels.append({number, m_document->append_copy(element)});
}

void KeptRows::keepRow(ExtraRow row, pugi::xml_node record)
{
    m_rows.append({std::move(row), m_document->append_copy(record)});
}

void KeptRows::forget(int channel)
{
    m_items[slot(channel)] = pugi::xml_node();
    m_rows.removeIf([channel](const KeptRow& kept) { return kept.first.channel == channel; });
}

QList<int> KeptRows::extraChannels() const
{
    QList<int> numbers;
    for (const auto& [number, element] : m_channels)
        numbers.append(number);
    return numbers;
}

QList<int> KeptRows::dropExtraChannels()
{
    const QList<int> numbers = extraChannels();
    m_channels.clear();
    return numbers;
}

QList<KeptRows::ExtraRow> KeptRows::extraRows() const
{
    QList<ExtraRow> rows;
    for (const auto& [row, record] : m_rows)
        rows.append(row);
    return rows;
}

QList<KeptRows::ExtraRow> KeptRows::dropExtraRows()
{
    const QList<ExtraRow> rows = extraRows();
    m_rows.clear();
    return rows;
}

QList<KeptRows::KeptRow> KeptRows::rowsOf(int channel) const
{
    QList<KeptRow> rows;
    for (const KeptRow& kept : m_rows) {
        if (kept.first.channel == channel)
            rows.append(kept);
    }
    return rows;
}

void KeptRows::setChannel(int channel, pugi::xml_node items, const QList<KeptRow>& rows)
{
    m_items[slot(channel)] = items;
    ChannelEntries::replace(
        m_rows, rows, [channel](const KeptRow& kept) { return kept.first.channel - channel; });
}

void KeptRows::appendRows(int channel, ExtraRow::List list, pugi::xml_node parent,
                          const char* listElement) const
{
    pugi::xml_node element = parent.child(listElement);
    for (const auto& [row, record] : m_rows) {
        if (row.channel != channel || row.list != list)
            continue;
        // The list element is created only when a matching row exists, so a channel without extra
        // rows in this list adds no empty element; a list element that already exists is reused.
        if (!element)
            element = parent.append_child(listElement);
        element.append_copy(record);
    }
}

void KeptRows::appendChannels(pugi::xml_node channelList) const
{
    for (const auto& [number, element] : m_channels)
        channelList.append_copy(element);
}
