/*
 * Turns file-system notices about a fleet into two signals. Both of QFileSystemWatcher's notices
 * lead to look, which sets the watch again and then compares the sheet's bytes and the sorted list
 * of unit folders with what was last seen. A notice that changed neither emits nothing. watch must
 * be called first: until then no path is watched, so look never runs.
 */
#include "fleet/FleetWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>

FleetWatch::FleetWatch(QObject* parent)
    : QObject(parent)
    , m_watcher(new QFileSystemWatcher(this))
{
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &FleetWatch::look);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &FleetWatch::look);
}

void FleetWatch::watch(const FleetFolder& fleet)
{
    // Every path of the previous fleet leaves the watch first, and removePaths is only called with
    // a list that holds something.
    for (const QStringList& paths : {m_watcher->files(), m_watcher->directories()}) {
        if (!paths.isEmpty())
            m_watcher->removePaths(paths);
    }
    m_fleet = fleet;
    arm();
    // The state now becomes the baseline, so starting to watch a fleet emits nothing by itself.
    m_sheet = sheetBytes();
    m_units = unitFolders();
}

void FleetWatch::takeSheet()
{
    m_sheet = sheetBytes();
}

void FleetWatch::look()
{
    // The watch is set again before reading, so a sheet renamed over its old path is watched again
    // before its new bytes are compared.
    arm();
    const QByteArray sheet = sheetBytes();
    if (sheet != m_sheet) {
        m_sheet = sheet;
        Q_EMIT sheetChanged();
    }
    const QStringList units = unitFolders();
    if (units != m_units) {
        m_units = units;
        Q_EMIT unitsChanged();
    }
}

// A path that is replaced or removed leaves the watch; the fleet's folder tells when it is back.
void FleetWatch::arm()
{
    if (!m_fleet)
        return;
    const QStringList files = m_watcher->files();
    const QStringList folders = m_watcher->directories();
    for (const QString& folder : {m_fleet->path(), m_fleet->unitsFolder()}) {
        if (!folders.contains(folder) && QFileInfo(folder).isDir())
            m_watcher->addPath(folder);
    }
    if (!files.contains(m_fleet->sheet()) && QFileInfo::exists(m_fleet->sheet()))
        m_watcher->addPath(m_fleet->sheet());
}

QStringList FleetWatch::unitFolders() const
{
    // Hidden folders count and the names are sorted, so two listings of the same folders compare
    // equal; a units folder that does not exist lists none.
    return QDir(m_fleet->unitsFolder())
        .entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray FleetWatch::sheetBytes() const
{
    QFile sheet(m_fleet->sheet());
    // An unreadable sheet counts as none: the table says why when it reads the sheet.
    return sheet.open(QIODevice::ReadOnly) ? sheet.readAll() : QByteArray();
}
