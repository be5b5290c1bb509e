#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct FleetRow;
class TextTable;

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
    // unitFolder of each row, in the rows' order, from one listing of the units folder.
    QStringList unitFolders(const QList<FleetRow>& rows) const;
    // The unit folders that no row names, by their folder names.
    QStringList withoutRow(const QList<FleetRow>& rows) const;

    struct Unit {
        QString name;
        QString folder;
    };
    // The units a run over the fleet takes: the sheet's rows in their order (a folder not made
    // yet included), then the unit folders no row names. A sheet missing or refused names no
    // unit: the folders are then taken as they are, which is what their converters get.
    // Throws KtError when the sheet exists but cannot be read.
    QList<Unit> units(const TextTable& texts) const;

private:
    QString m_path;
};
