/*
 * Turns a fleet's root folder into the paths of its template, sheet and unit folders, and matches
 * sheet rows to unit folders regardless of letter case. `units` reads the sheet when it exists and
 * pairs each row with its folder from `unitFolders`. It then appends the folders that no row
 * names, found by `withoutRow`.
 */
#include "fleet/FleetFolder.h"

#include "common/FileNames.h"
#include "fleet/FleetSheet.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

// `cleanPath` removes a trailing slash and doubled separators, so the appended "/units" and the
// rest form single paths.
FleetFolder::FleetFolder(const QString& path)
    : m_path(QDir::cleanPath(path))
{}

QString FleetFolder::templateFolder() const
{
    return m_path + QStringLiteral("/template");
}

QString FleetFolder::sheet() const
{
    return m_path + QStringLiteral("/units.csv");
}

QString FleetFolder::unitsFolder() const
{
    return m_path + QStringLiteral("/units");
}

QString FleetFolder::unitFolder(const QString& name) const
{
    const QString existing = FileNames::caselessMatch(unitsFolder(), name);
    // When no existing entry matches, the row's own name is used: the folder a make will create.
    return unitsFolder() + u'/' + (existing.isEmpty() ? name : existing);
}

QStringList FleetFolder::unitFolders(const QList<FleetRow>& rows) const
{
    // A thousand rows would list the folder a thousand times, each listing as long as the fleet.
    QHash<QString, QString> existing; // by the case-folded name; the first in the listing
    // Every kind of entry is listed, not only folders. When several entries differ only by case,
    // the first in the listing wins.
    const QStringList entries =
        QDir(unitsFolder())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (const QString folded = entry.toCaseFolded(); !existing.contains(folded))
            existing.insert(folded, entry);
    }
    QStringList folders;
    folders.reserve(rows.size());
    for (const FleetRow& row : rows)
        folders.append(unitsFolder() + u'/' + existing.value(row.name.toCaseFolded(), row.name));
    return folders;
}

QStringList FleetFolder::withoutRow(const QList<FleetRow>& rows) const
{
    QSet<QString> named;
    for (const FleetRow& row : rows)
        named.insert(row.name.toCaseFolded());
    QStringList orphans;
    // Sorted by name ignoring case. Temporary names are skipped, so they are not taken for units.
    const QStringList folders = QDir(unitsFolder())
                                    .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& folder : folders) {
        if (!FileNames::isTemporaryName(folder) && !named.contains(folder.toCaseFolded()))
            orphans.append(folder);
    }
    return orphans;
}

QList<FleetFolder::Unit> FleetFolder::units(const TextTable& texts) const
{
    QList<FleetRow> rows;
    // Without a sheet there are no rows, and only the folders come out, as units named after
    // themselves.
    if (QFileInfo::exists(sheet()))
        rows = FleetSheet::read(sheet(), texts).rows;
    QList<Unit> units;
    const QStringList folders = unitFolders(rows);
    for (qsizetype i = 0; i < rows.size(); ++i)
        units.append({rows[i].name, folders[i]});
    for (const QString& folder : withoutRow(rows))
        units.append({folder, unitsFolder() + u'/' + folder});
    return units;
}
