#pragma once

#include "fleet/FleetCheck.h"
#include "fleet/UnitFacts.h"

#include <QList>
#include <QString>

class TextTable;

// The rules across the units of a fleet: what one converter may have alone but two on one
// network or one broker may not, and what fails later than today.
namespace FleetFindings {

struct Subject {
    QString name;
    UnitFacts facts;
};

// Failures first (one address twice, a gateway outside its subnet, one client id or one publish
// topic twice on a broker, different CAs on a broker, certificates expired or about to), then
// the notes (brokers named both ways, a subscription receiving another unit's publications).
QList<FleetCheck::Finding> find(const QList<Subject>& subjects, const TextTable& texts);

} // namespace FleetFindings
