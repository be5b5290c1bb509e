/*
 * Inspects the Channel elements of a parsed file to find channels beyond the converter's ports
 * that carry settings, and formats their numbers for messages. holdsSettings decides for one
 * element, and extraWithSettings applies it to every channel past the port count.
 */
#include "iolink/ChannelElements.h"

#include "iolink/SetAccessRecords.h"

#include <QStringList>

#include <cstring>

namespace ChannelElements {

bool holdsSettings(pugi::xml_node channel)
{
    namespace Record = SetAccessRecords::Channel;
    for (pugi::xml_node child = channel.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        // Any element child other than IODD_File counts as a setting, whatever its content.
        if (std::strcmp(child.name(), "IODD_File") != 0)
            return true;
        for (pugi::xml_attribute attribute = child.first_attribute(); attribute;
             attribute = attribute.next_attribute()) {
            std::size_t k = 0;
            while (k < Record::Count && std::strcmp(Record::names[k], attribute.name()) != 0)
                ++k;
            // An IODD_File attribute counts as a setting when its name is unknown to the channel
            // record, or when its value differs from the empty value written for that name.
            if (k == Record::Count || std::strcmp(Record::emptyValues[k], attribute.value()) != 0)
                return true;
        }
    }
    return false;
}

QList<int> extraWithSettings(pugi::xml_node channelList, int ports)
{
    QList<int> channels;
    int number = 1;
    for (pugi::xml_node element = channelList.child("Channel"); element;
         element = element.next_sibling("Channel"), ++number) {
        // Channels numbered up to `ports` are never reported, however full they are.
        if (number > ports && holdsSettings(element))
            channels.append(number);
    }
    return channels;
}

QString numbersText(const QList<int>& channels)
{
    QStringList texts;
    for (const int channel : channels)
        texts.append(QStringLiteral("#%1").arg(channel, 2, 10, QLatin1Char('0')));
    return texts.join(QStringLiteral(", "));
}

} // namespace ChannelElements
