#pragma once

#include "common/Message.h"
#include "fleet/FleetFolder.h"
#include "fleet/FleetProgress.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class TextTable;

// Checks every unit of a fleet as a configuration made by hand is checked, then the units
// against each other: what one converter may have alone but two on one network or one broker
// may not (one address, one client id, one topic), and what fails later than today (a
// certificate about to expire).
class FleetCheck final {
public:
    // What the cross-unit checks compare, as the unit's ParGen.xml gives it; the report and the
    // fleet window show it.
    struct Unit {
        QString name;
        QString folder;
        // The unit's own check; none when it passed. A unit whose folder is missing or whose
        // files cannot be read is refused, and the others are checked all the same.
        std::optional<Message> refusal;
        QList<Message> warnings; // the unit's own check's
        QString address;  // the converter's IP address (the cable interface's); empty on DHCP
        QString clientId; // the MQTT client id
        QString broker;   // the broker as "server:port"
    };

    struct Finding {
        bool note = false; // a note is told, but fails nothing
        QStringList units; // the units concerned, by name
        Message message;   // names the units and the values
    };

    // What became of one unit: refused by its own check, failing a rule across units, or passed.
    enum class Verdict { Passed, WithFindings, Refused };

    struct Result {
        QList<Unit> units; // in the sheet's order, then any unit folder without a row
        QList<Finding> findings;
        // The progress asked to stop; the result holds the units checked, and no finding, as
        // the units were not compared.
        bool cancelled = false;
        // Not cancelled, every unit's own check passed and no cross-unit finding but notes.
        bool passed() const;
        Verdict verdict(const Unit& unit) const;
    };

    FleetCheck(const FleetFolder& fleet, const QString& appFolder);

    // The threads the run checks its units on; by default UnitPool::perMachine().
    void setThreads(int threads);

    // `now` dates the certificates' expiry. Throws KtError when the fleet has no unit (no units
    // folder, or neither a unit folder nor a row), or its sheet exists but cannot be read.
    Result run(const TextTable& texts, const FleetProgress& progress = {},
               const QDateTime& now = QDateTime::currentDateTimeUtc()) const;

    // What a result says: each unit's refusal and warnings, the findings, then a count.
    QList<Message> messages(const Result& result, const TextTable& texts) const;

private:
    FleetFolder m_fleet;
    QString m_appFolder;
    int m_threads;
};
