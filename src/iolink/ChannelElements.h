#pragma once

#include <QList>
#include <QString>

#include <pugixml.hpp>

// The Channel elements of IOLink_SetAccess.xml as they stand in a file, before any reading.
// A file may hold more channels than the chosen converter variant has ports (the user chose a
// smaller variant after placing devices); such channels must be neither sent to the converter
// nor dropped unseen.
namespace ChannelElements {

// Whether the element holds anything beyond what the tool writes for a port without a device:
// a device, pin settings, a time-out, items, or anything the tool does not write.
bool holdsSettings(pugi::xml_node channel);

// The numbers (from 1) of the Channel elements of the list past its first `ports` that hold
// settings.
QList<int> extraWithSettings(pugi::xml_node channelList, int ports);

// "#05, #06": channel numbers as the channel messages write them.
QString numbersText(const QList<int>& channels);

} // namespace ChannelElements
