#include "fleet/FleetOverview.h"

#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "fleet/FleetSheet.h"
#include "fleet/UnitFacts.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParGenFile.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <algorithm>

namespace FleetOverview {

namespace {

// The files a compile reads: the three configuration files and the IODD copies.
QDateTime newestSource(const QString& unitFolder)
{
    QDateTime newest;
    const auto see = [&newest](const QFileInfo& file) {
        if (file.exists() && (!newest.isValid() || file.lastModified() > newest))
            newest = file.lastModified();
    };
    for (const char* name : {"ParGen.xml", "IOLink_SetAccess.xml", "MQTT_Set_Topic.xml"})
        see(QFileInfo(unitFolder + u'/' + QLatin1StringView(name)));
    QDirIterator copies(unitFolder + QStringLiteral("/IODD"), QDir::Files | QDir::Hidden,
                        QDirIterator::Subdirectories);
    while (copies.hasNext())
        see(QFileInfo(copies.next()));
    return newest;
}

void readFacts(Unit& unit)
{
    try {
        const UnitFacts facts =
            UnitFacts::read(ParGenFile::read(unit.folder + QStringLiteral("/ParGen.xml")),
                            TopicFile::read(unit.folder + QStringLiteral("/MQTT_Set_Topic.xml")),
                            QDateTime::currentDateTimeUtc());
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
    if (unit.banks == Banks::NotMade)
        return unit;
    readFacts(unit);
    const QString flash = FlashRecord::latest(folder);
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
            listing.sheetRefusal = Message::error(error.text());
        }
    }
    for (const FleetRow& row : std::as_const(rows))
        listing.units.append(unitAt(row.name, fleet.unitFolder(row.name)));
    for (const QString& folder : fleet.withoutRow(rows))
        listing.units.append(unitAt(folder, fleet.unitsFolder() + u'/' + folder));
    return listing;
}

Banks banks(const QString& unitFolder)
{
    if (!QFileInfo(unitFolder).isDir())
        return Banks::NotMade;
    QDateTime oldestBank;
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number) {
        const QFileInfo bank(BankCompiler::bankPath(unitFolder, number));
        if (!bank.isFile())
            return Banks::None;
        if (!oldestBank.isValid() || bank.lastModified() < oldestBank)
            oldestBank = bank.lastModified();
    }
    const QDateTime newest = newestSource(unitFolder);
    return newest.isValid() && newest > oldestBank ? Banks::Older : Banks::Current;
}

} // namespace FleetOverview
