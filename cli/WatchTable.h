#pragma once

#include <QString>

class TextTable;
struct WatchRecord;

// A live check's result as the console shows it: a table of the configured topics in aligned
// columns, the strangers, and one line that says whether anything was flagged.
namespace WatchTable {

QString text(const WatchRecord& record, const TextTable& texts);

} // namespace WatchTable
