#include "fleet/FleetOverview.h"

#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "fleet/FleetSheet.h"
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

void readParameters(Unit& unit)
{
    using Key = ParameterKey;
    ParameterSet parameters;
    try {
        parameters = ParGenFile::read(unit.folder + QStringLiteral("/ParGen.xml"));
    } catch (const KtError&) {
        return; // the check tells what is wrong with the file; the list shows no values
    }
    if (!parameters.isOn(Key::Eth_Conn_DHCP_Cable)) {
        unit.address =
            QStringList{parameters.value(Key::Ethernet_IP1), parameters.value(Key::Ethernet_IP2),
                        parameters.value(Key::Ethernet_IP3), parameters.value(Key::Ethernet_IP4)}
                .join(u'.');
    }
    unit.clientId = parameters.value(Key::MQTT_Client_ID);
    unit.broker =
        parameters.value(Key::MQTT_Server_URL) + u':' + parameters.value(Key::MQTT_Server_Port);
}

Unit unitAt(const QString& name, const QString& folder)
{
    Unit unit;
    unit.name = name;
    unit.folder = folder;
    unit.banks = banks(folder);
    if (unit.banks == Banks::NotMade)
        return unit;
    readParameters(unit);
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
