#pragma once

#include "report/ReportDocument.h"
#include "report/ReportSections.h"

#include <QDateTime>
#include <QString>

class TextTable;
struct WatchRecord;

// The written record of what a configuration sets its converter to, for the plant it is handed
// to. Reads the folder's files each on its own, so a file that cannot be read is named and the
// rest reported; writes nothing into the folder (the banks are compiled in memory).
namespace CommissioningReport {

// `now` is the report's time, also the one certificates are judged by. `seen`, when given, is a
// live check of the configuration's broker, reported after the topics.
ReportDocument document(const QString& confFolder, const QString& appFolder, const TextTable& texts,
                        const QDateTime& now, const ReportSections::MapPicture& mapPicture,
                        const WatchRecord* seen = nullptr);

} // namespace CommissioningReport
