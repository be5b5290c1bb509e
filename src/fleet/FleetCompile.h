#pragma once

#include "common/Message.h"
#include "fleet/FleetFolder.h"
#include "fleet/FleetProgress.h"

#include <QList>
#include <QString>

#include <optional>

class TextTable;

// Compiles every unit of a fleet, each after its own checks as kt40512-cli compile does, on all
// the machine's cores; each unit's bin is swapped whole, so a unit holds its old banks or its
// new ones, never a mix.
class FleetCompile final {
public:
    struct Unit {
        QString name;
        std::optional<Message> refusal; // none: compiled and saved
    };

    struct Result {
        QList<Unit> units;      // in the sheet's order, then any unit folder without a row
        bool cancelled = false; // the progress asked to stop; units not begun are not listed
        bool passed() const;
    };

    FleetCompile(const FleetFolder& fleet, const QString& appFolder);

    // The threads the run uses; by default UnitPool::perMachine().
    void setThreads(int threads);

    // The progress is told on the calling thread as units end, in whatever order they end.
    // Throws KtError when the fleet has no units folder.
    Result run(const TextTable& texts, const FleetProgress& progress = {}) const;

    // What a result says: each unit's refusal or that it was compiled, then a count.
    QList<Message> messages(const Result& result, const TextTable& texts) const;

private:
    FleetFolder m_fleet;
    QString m_appFolder;
    int m_threads;
};
