#pragma once

#include "fleet/FleetFolder.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <optional>

class QFileSystemWatcher;

// Watches a fleet for what is done to it outside the tool: the sheet saved by a spreadsheet
// program (which often writes a new file and renames it over the old one, so the watch is set
// again at every change) and unit folders that appear or disappear.
class FleetWatch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FleetWatch)
public:
    explicit FleetWatch(QObject* parent = nullptr);

    // Watches `fleet` from now on, its sheet and units as they are now taken as seen.
    void watch(const FleetFolder& fleet);
    // The sheet as it is now is taken as seen: a change is told once.
    void takeSheet();

Q_SIGNALS:
    void sheetChanged();
    void unitsChanged();

private:
    void look();
    void arm();
    QStringList unitFolders() const;
    QByteArray sheetBytes() const;

    QFileSystemWatcher* m_watcher;
    std::optional<FleetFolder> m_fleet;
    QByteArray m_sheet; // as last seen; empty for none
    QStringList m_units;
};
