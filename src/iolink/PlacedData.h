#pragma once

#include "iolink/DataMap.h"
#include "iolink/IoLinkConfiguration.h"

#include <QString>
#include <QtGlobal>

#include <vector>

// What the converter exchanges in one of its areas, told item by item as a topic needs it: the
// active items of the data map with their device and data type.
namespace PlacedData {

struct Item {
    int channel = 0; // from 1
    QString device;  // the device's name; "" when the channel has none
    DataMap::Kind kind = DataMap::Kind::ProcessData;
    QString name; // never empty: the datum's or event's name, the pin's mnemonic, else its id
    QString id;   // variableId, "Pin2"/"Pin4", or the event code
    QString subIndex;
    QString type; // the IODD's type text ("UIntegerT", "Float32T" ...); "BooleanT" for pins, events
    qint64 position = 0;
    int bit = 0;
    qint64 bitLength = 1;
    bool sharesByte = false; // another active item covers a bit of the bytes it covers
};

// The active items of the area in the map's order: by channel, process data, pins, events.
std::vector<Item> items(const IoLinkConfiguration& configuration, DataMap::Area area);

struct Reading {
    enum class Status { Read, NoFile, Unreadable } status = Status::NoFile;
    QString error; // Unreadable: why
    std::vector<Item> items;
};

// The configuration's IOLink_SetAccess.xml read as the IO-Link window reads it, for its ports
// (ParGen.xml), and the active items of the area.
Reading read(const QString& File_ParGen, const QString& File_IOLink_SetAccess,
             const IoLinkConfiguration::Folders& folders, DataMap::Area area);

} // namespace PlacedData
