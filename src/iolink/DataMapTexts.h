#pragma once

#include "iolink/DataMap.h"

#include <QString>

class TextTable;

// How the data map names its areas, kinds and items, wherever the user reads them: the map's
// legend and hover, and the reports.
namespace DataMapTexts {

QString areaCaption(DataMap::Area area, const TextTable& texts);
QString kindCaption(DataMap::Kind kind, const TextTable& texts);
// "Channel #01, Process data 3, SubIndex 2: Temperature (not sent)".
QString itemLine(const DataMap::Item& item, const TextTable& texts);
// "Byte 12, bit 3".
QString placeLine(qint64 bitIndex, const TextTable& texts);

} // namespace DataMapTexts
