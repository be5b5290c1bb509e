#pragma once

// The form of IOLink_SetAccess.xml: its records read into channels and written from them.

#include "iolink/KeptRows.h"
#include "iolink/TChannel_IOLink.h"

#include <QByteArray>
#include <QtGlobal>

#include <pugixml.hpp>

#include <vector>

namespace SetAccessFile {

// The device's file name, the pins and the time-out from a channel's IODD_File record.
void readChannelRecord(TChannel_IOLink& channel, pugi::xml_node record);
// The process-data condition stored in a channel's ProcessData element; 0 when none is given.
qint32 processDataCondition(pugi::xml_node processData);
// The rows of the Channel element's lists into the items its device built (channel `number`);
// the rows no item takes are kept.
void readRows(TChannel_IOLink& channel, int number, pugi::xml_node element, KeptRows& kept);

// The whole file: every channel, and what was kept for it and past the ports.
void write(pugi::xml_document& document, const std::vector<TChannel_IOLink>& channels,
           const KeptRows& kept);
// The bytes a save writes for them.
QByteArray bytes(const std::vector<TChannel_IOLink>& channels, const KeptRows& kept);

} // namespace SetAccessFile
