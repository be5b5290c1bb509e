#pragma once

#include "report/ReportDocument.h"

#include <QByteArray>
#include <QString>

class DataMap;
class TextTable;

// The data map as the IO-Link window draws it, as SVG: vectors that stay sharp at any size, in
// a file of its own or inside a report.
namespace DataMapPicture {

// The whole areas. `footer`: a line under the map; empty: none.
QByteArray svg(const DataMap& map, const TextTable& texts, const QString& footer = {});
// The rows in use and one more, for a report's page.
ReportDocument::Picture picture(const DataMap& map, const TextTable& texts);

} // namespace DataMapPicture
