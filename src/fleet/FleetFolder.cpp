#include "fleet/FleetFolder.h"

#include "common/FileNames.h"
#include "fleet/FleetSheet.h"

#include <QDir>
#include <QSet>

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
    return unitsFolder() + u'/' + (existing.isEmpty() ? name : existing);
}

QStringList FleetFolder::withoutRow(const QList<FleetRow>& rows) const
{
    QSet<QString> named;
    for (const FleetRow& row : rows)
        named.insert(row.name.toCaseFolded());
    QStringList orphans;
    const QStringList folders = QDir(unitsFolder())
                                    .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                                               QDir::Name | QDir::IgnoreCase);
    for (const QString& folder : folders) {
        if (!FileNames::isTemporaryName(folder) && !named.contains(folder.toCaseFolded()))
            orphans.append(folder);
    }
    return orphans;
}

QList<FleetFolder::Unit> FleetFolder::units(const QList<FleetRow>& rows) const
{
    QList<Unit> units;
    for (const FleetRow& row : rows)
        units.append({row.name, unitFolder(row.name)});
    for (const QString& folder : withoutRow(rows))
        units.append({folder, unitsFolder() + u'/' + folder});
    return units;
}
