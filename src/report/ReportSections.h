#pragma once

#include "configuration/ConfigurationFolder.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class ConfigurationSnapshot;
class DataMap;
class TextTable;
struct WatchRecord;

// The sections of the commissioning report, each appended to the document in reading order.
// Every figure comes from the code the windows, the check and the compiler use.
namespace ReportSections {

// Draws the data map; the core has no painter, so the caller brings it.
using MapPicture = std::function<ReportDocument::Picture(const DataMap&)>;

// The checks as the configuration folder runs them before a compile, on the files as the
// snapshot read them; none when a file could not be read, and then why.
struct Checks {
    std::optional<ConfigurationFolder::Check> check;
    QString unreadable;
    bool passed() const { return check && check->passed(); }
};
Checks runChecks(const ConfigurationSnapshot& snapshot, const QString& appFolder,
                 const TextTable& texts);

// The last flash recorded under the configuration, to any address: where to and when, the
// updater's outcome, or that none is recorded.
QString lastFlash(const QString& confFolder, const TextTable& texts);

// The configuration, the converter, the tool, the time, the checks' outcome and what could not
// be read.
void head(ReportDocument& document, const ConfigurationSnapshot& snapshot, const Checks& checks,
          const TextTable& texts, const QDateTime& now);
// The parameter window's values panel by panel, secrets as set or not set, and the TLS
// certificates read.
void parameters(ReportDocument& document, const ConfigurationSnapshot& snapshot,
                const TextTable& texts, const QDateTime& now);
// One row per port, then each device's data, then the data map.
void channels(ReportDocument& document, ConfigurationSnapshot& snapshot, const TextTable& texts,
              const MapPicture& mapPicture);
// The two topic lists as the converter uses them, and the room they take in bank 3.
void topics(ReportDocument& document, const ConfigurationSnapshot& snapshot,
            const TextTable& texts);
// The bank files of bin and whether they are those the configuration compiles to now, and
// whether it does so only without the checks.
void banks(ReportDocument& document, const ConfigurationSnapshot& snapshot, const Checks& checks,
           const TextTable& texts);

// What a live check saw on the converter's broker: the broker, the time span, one row per
// configured topic with its flags and notes, and the topics no row names.
void seenOnBroker(ReportDocument& document, const WatchRecord& seen, const TextTable& texts);

} // namespace ReportSections
