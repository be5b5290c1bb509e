#pragma once

#include "common/Message.h"
#include "configuration/FlashRecord.h"
#include "fleet/FleetFolder.h"

#include <QList>
#include <QString>

#include <optional>

class TextTable;

// What the fleet window lists of each unit, read from the disk at each look, so that units made,
// compiled or flashed meanwhile, by the window or elsewhere, show as they are.
namespace FleetOverview {

enum class Banks {
    NotMade, // no unit folder yet
    None,    // no bank file
    Current,
    Older, // a file the compile reads is newer than a bank: compiled before the last change
};

struct Unit {
    QString name;
    QString folder;
    bool dhcp = false;
    QString address; // as the fleet's check compares them (UnitFacts); empty on DHCP
    QString clientId;
    QString broker; // "server:port"
    Banks banks = Banks::NotMade;
    std::optional<FlashRecord::Flash> lastFlash;
};

struct Listing {
    QList<Unit> units;                   // the sheet's rows in its order, then folders without row
    std::optional<Message> sheetRefusal; // the sheet cannot be read or is refused
};

Listing read(const FleetFolder& fleet, const TextTable& texts);

Banks banks(const QString& unitFolder);

} // namespace FleetOverview
