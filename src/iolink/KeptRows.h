#pragma once

// What IOLink_SetAccess.xml holds that no IODD object can rebuild, kept as read for the save.

#include <QList>
#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <utility>
#include <vector>

// Written back as they were read, never dropped unseen: the items of a channel whose IODD copy
// cannot be read, the channels past the variant's ports, and the rows of a channel's lists that
// no item of its device takes. Channels are numbered from 1.
class KeptRows final {
public:
    // A row of a channel's lists in the file that no item of its device takes (no item with its
    // key, a second row for one item, a row past the end of the list, an element of another
    // name): the compiler would send it, though nothing checked it. The check refuses it.
    struct ExtraRow {
        enum class List { Variables, ProcessDataIn, ProcessDataOut, Events };
        int channel = 0;
        List list = List::Variables;
        int row = 0;    // from 1, among the element rows of the list in the file
        QString name;   // the row element's name
        QString key;    // Index, VariableId or Code as the file gives it
        QString subKey; // SubIndex; empty for events
        friend bool operator==(const ExtraRow&, const ExtraRow&) = default;
    };
    using KeptRow = std::pair<ExtraRow, pugi::xml_node>;

    // Nothing kept, for `channels` ports. Nodes a channel no longer refers to stay until then:
    // a channel state may set them back. Copies taken before keep the nodes they refer to.
    void reset(int channels);

    // The elements of the channel's Channel element other than its IODD_File record.
    void keepItems(int channel, pugi::xml_node element);
    // Null when the channel's items are built from its device.
    pugi::xml_node items(int channel) const { return m_items[slot(channel)]; }
    void keepChannel(int number, pugi::xml_node element);
    void keepRow(ExtraRow row, pugi::xml_node record);
    // Forgets the channel's items and extra rows: they belonged to its previous device.
    void forget(int channel);

    // The numbers of the channels past the ports, in the file's order.
    QList<int> extraChannels() const;
    // Forgets them, so that a save drops them; gives the numbers of those dropped.
    QList<int> dropExtraChannels();
    QList<ExtraRow> extraRows() const;
    // Forgets them, so that a save drops them; gives those dropped.
    QList<ExtraRow> dropExtraRows();

    // The channel's items and extra rows, to set it back as it was.
    QList<KeptRow> rowsOf(int channel) const;
    void setChannel(int channel, pugi::xml_node items, const QList<KeptRow>& rows);

    // Appends copies of the channel's extra rows of one list to parent's child `listElement`,
    // made when parent has none.
    void appendRows(int channel, ExtraRow::List list, pugi::xml_node parent,
                    const char* listElement) const;
    void appendChannels(pugi::xml_node channelList) const;

private:
    std::size_t slot(int channel) const { return std::size_t(channel - 1); }

    // Shared with the copies: nodes are only ever added to it, so theirs stay valid.
    std::shared_ptr<pugi::xml_document> m_document = std::make_shared<pugi::xml_document>();
    std::vector<pugi::xml_node> m_items;
    QList<std::pair<int, pugi::xml_node>> m_channels;
    QList<KeptRow> m_rows;
};
