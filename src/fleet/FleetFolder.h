#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct FleetRow;

// A fleet on the disk: the template configuration (template), the sheet (units.csv) and one
// configuration folder per unit (units/NAME).
class FleetFolder final {
public:
    explicit FleetFolder(const QString& path);

    const QString& path() const { return m_path; }
    QString templateFolder() const;
    QString sheet() const;
    QString unitsFolder() const;
    // The unit's folder; an existing one in another letter case is the unit's, as on Windows.
    QString unitFolder(const QString& name) const;
    // The unit folders that no row names, by their folder names.
    QStringList withoutRow(const QList<FleetRow>& rows) const;

private:
    QString m_path;
};
