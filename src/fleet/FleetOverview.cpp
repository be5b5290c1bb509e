/*
 * Builds the fleet window's listing from the disk: the sheet's rows in order, then the folders
 * that no row names. For each one, `unitAt` records its bank state, its network and broker facts
 * and its latest flash record. A sheet or unit file that cannot be read ends up in the listing (as
 * `sheetRefusal` or as empty values) rather than being thrown to the caller.
 */
#include "fleet/FleetOverview.h"

#include "common/KtError.h"
#include "fleet/FleetSheet.h"
#include "fleet/UnitBanks.h"
#include "fleet/UnitFacts.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParGenFile.h"

#include <QFileInfo>

namespace FleetOverview {

namespace {

void readFacts(Unit& unit)
{
    try {
        // The current UTC time is passed to `UnitFacts::read` alongside the two files.
        const UnitFacts facts =
            UnitFacts::read(ParGenFile::read(unit.folder + QStringLiteral("/ParGen.xml")),
                            TopicFile::read(unit.folder + QStringLiteral("/MQTT_Set_Topic.xml")),
                            QDateTime::currentDateTimeUtc());
        unit.dhcp = facts.dhcp;
        unit.address = facts.addressText;
        unit.clientId = facts.clientId;
        unit.broker = facts.broker();
    } catch (const KtError&) {
        // The check tells what is wrong with the files; the list shows no values.
    }
}

Unit unitAt(const QString& name, const QString& folder)
{
    Unit unit;
    unit.name = name;
    unit.folder = folder;
    unit.banks = banks(folder);
    // Without a folder there are no files to read, so only the name, folder and bank state are
    // filled.
    if (unit.banks == Banks::NotMade)
        return unit;
    readFacts(unit);
    const QString flash = FlashRecord::latest(folder);
    // An empty path means no flash record, and `lastFlash` stays empty.
    if (!flash.isEmpty())
        unit.lastFlash = FlashRecord::read(flash);
    return unit;
}
} // namespace

Listing read(const FleetFolder& fleet, const TextTable& texts)
{
    Listing listing;
    QList<FleetRow> rows;
    if (QFileInfo::exists(fleet.sheet())) {
        try {
            FleetSheet::Result sheet = FleetSheet::read(fleet.sheet(), texts);
            listing.sheetRefusal = sheet.refusal;
            rows = sheet.rows;
        } catch (const KtError& error) {
            // A sheet that throws is shown as a refusal, and the listing then falls back to the
            // unit folders alone.
            listing.sheetRefusal = Message::error(error.text());
        }
    }
    const QStringList folders = fleet.unitFolders(rows);
    for (qsizetype i = 0; i < rows.size(); ++i)
        listing.units.append(unitAt(rows[i].name, folders[i]));
    for (const QString& folder : fleet.withoutRow(rows))
        listing.units.append(unitAt(folder, fleet.unitsFolder() + u'/' + folder));
    return listing;
}

Banks banks(const QString& unitFolder)
{
    // The result is `NotMade` when there is no folder, `None` when the banks cannot be read or are
    // not compiled, and otherwise `Older` or `Current` depending on `stale`.
    if (!QFileInfo(unitFolder).isDir())
        return Banks::NotMade;
    UnitBanks banks;
    try {
        banks = UnitBanks::of(unitFolder);
    } catch (const KtError&) {
        return Banks::None; // a bank that cannot be read is none to flash
    }
    if (!banks.compiled())
        return Banks::None;
    return banks.stale ? Banks::Older : Banks::Current;
}

} // namespace FleetOverview
