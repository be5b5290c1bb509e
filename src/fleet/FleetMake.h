#pragma once

#include "common/Message.h"
#include "fleet/FleetFolder.h"
#include "fleet/FleetProgress.h"
#include "fleet/UnitRefresh.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TextTable;

// Makes or refreshes every unit of a fleet from its template and sheet, and checks each as a
// configuration made by hand is checked. A refused sheet writes nothing; a unit that cannot be
// made, keeps its hand edits or fails its check is told, and the others are made all the same.
// A unit folder no row names is kept: the make never deletes a unit.
class FleetMake final {
public:
    struct Unit {
        QString name;
        UnitRefresh::Outcome outcome;
        bool made = false;              // false: the unit could not be made (refusal says why)
        std::optional<Message> refusal; // the check's, or why the unit could not be made
    };

    struct Result {
        std::optional<Message> sheetRefusal;
        bool windows1252 = false;
        QList<Unit> units;
        QStringList withoutRow;
        bool cancelled = false; // the progress asked to stop; units not begun are not listed
        // Every unit made, none keeping hand edits, every check passed, none left out.
        bool passed() const;
    };

    FleetMake(const FleetFolder& fleet, const QString& appFolder);

    // The threads the run makes its units on; by default UnitPool::perMachine().
    void setThreads(int threads);

    // The progress is told as units end (UnitPool). Throws KtError when the fleet has no
    // template folder or sheet, or either cannot be read.
    Result run(bool overwriteEdits, const TextTable& texts, QChar decimalSeparator,
               const FleetProgress& progress = {}) const;

    // What a result says, in the order things happened: errors for what failed, warnings for
    // units kept without a row, information for the rest, then a count.
    QList<Message> messages(const Result& result, const TextTable& texts) const;

private:
    Unit makeUnit(const FleetRow& row, const QString& folder, const FleetUnit::Files& templateFiles,
                  bool overwriteEdits, const TextTable& texts, QChar decimalSeparator) const;

    FleetFolder m_fleet;
    QString m_appFolder;
    int m_threads;
};
