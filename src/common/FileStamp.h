#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QtGlobal>

#include <functional>

// A file's size and modification time as the file system states them, read straight from it:
// QFileInfo converts every time to local time, which costs more than looking at the file, and a
// listing that looks at every file each time it is shown pays that for each of them.
struct FileStamp {
    qint64 size = -1;    // -1: the file could not be looked at
    qint64 modified = 0; // in the file system's own unit: stamps are only ever compared
    bool operator==(const FileStamp&) const = default;

    // Links are followed where the system's listing follows them (on Windows, a link's own
    // stamp is what its folder states).
    static FileStamp of(const QString& path);

    using Visit = std::function<bool(const QString& name, const FileStamp& stamp)>;

    // One walk over the folder, in the order the system gives: visit gets the name and stamp of
    // every entry that is no folder and whose name ends with `suffix` (letter case ignored), and
    // only those entries are looked at. An entry that cannot be looked at gets the empty stamp.
    // False when the folder cannot be read or visit returned false, which ends the walk.
    static bool forEachIn(const QString& folder, QLatin1StringView suffix, const Visit& visit);
};
