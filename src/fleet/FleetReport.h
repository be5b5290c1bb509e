#pragma once

#include "fleet/FleetCheck.h"
#include "fleet/FleetFolder.h"
#include "report/ReportDocument.h"

#include <QDateTime>
#include <QString>

class TextTable;

// The report of a checked fleet, one document for all its units: a table with a row per unit
// (its address, client id and broker, its check's state, its bank files, what it changes of
// the template, its last flash), then each unit's findings. What the check found comes from the
// check's result; the rest is read from each unit's folder as it stands, nothing compiled.
class FleetReport final {
public:
    FleetReport(const FleetFolder& fleet, const QString& appFolder);

    // `now` is the time the report is made on.
    ReportDocument document(const FleetCheck::Result& result, const TextTable& texts,
                            const QDateTime& now) const;

private:
    FleetFolder m_fleet;
    QString m_appFolder;
};
