#pragma once

#include "iolink/DataMap.h"

#include <QJsonObject>
#include <QString>

class TextTable;

// What the map and pack commands print of a data map.
namespace MapReport {

// The bytes used in each area against the check's limit, and the overlapping pairs of active
// items: the last line of both commands.
QString summaryLine(const DataMap& map, const TextTable& texts);
// One line for an overlapping pair.
QString overlapLine(const DataMap& map, const DataMap::Overlap& overlap, const TextTable& texts);
QJsonObject json(const DataMap& map);

} // namespace MapReport
