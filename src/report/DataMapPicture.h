#pragma once

#include "report/ReportDocument.h"

#include <QByteArray>
#include <QString>

class DataMap;
class TextTable;

// The data map as the IO-Link window draws it, as SVG: vectors that stay sharp at any size, in
// a file of its own or inside a report.
namespace DataMapPicture {

// `footer`: a line under the map; empty: none.
QByteArray svg(const DataMap& map, const TextTable& texts, const QString& footer = {});
ReportDocument::Picture picture(const DataMap& map, const TextTable& texts);

} // namespace DataMapPicture
