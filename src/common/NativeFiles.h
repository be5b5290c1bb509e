#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>
#include <vector>

// The file-system steps FolderSwap is made of, in each system's own calls. Paths are held as
// the system holds names, with "/" between the parts; errors are the system's own numbers
// (errno, or a Windows error code), 0 for none.
namespace NativeFiles {

#ifdef Q_OS_WIN
using Path = QString; // UTF-16, as Windows names are
#else
using Path = QByteArray; // bytes, so that a name in no valid encoding is still carried over
#endif

Path fromQString(const QString& path);
QString toQString(const Path& path);
Path text(const char* latin1); // for the fixed parts of names
Path child(const Path& folder, const Path& name);
QString shown(const Path& path); // as messages name it, with the platform's separators

QString reason(int error);
bool isAbsent(int error);       // nothing of that name
bool isTaken(int error);        // the name is already there
bool cannotExchange(int error); // the file system has no step that exchanges two folders

enum class Kind { File, Folder, Link, Other }; // a link itself, never what it points at
struct Status {
    Kind kind = Kind::Other;
    unsigned rights = 0; // the permission bits where the system keeps them; Windows has none
};

std::optional<Status> status(const Path& path, int& error);
// The names in a folder, without "." and "..", in the order the folder gives them.
std::vector<Path> entriesOf(const Path& folder, int& error);

int makeFolder(const Path& path, unsigned rights);
void setRights(const Path& path, unsigned rights);
int syncFolder(const Path& path); // its entries' names on the disk
// A file into a second place: one more link to the same data, else a durable copy.
int linkOrCopy(const Path& from, const Path& to, const Status& status);
int copyLink(const Path& from, const Path& to); // the link itself, pointing where it points
int rename(const Path& from, const Path& to);   // never replaces an entry
int replace(const Path& from, const Path& to);  // a file over another in one step
int syncFile(const Path& path);                 // its data on the disk
int exchange(const Path& first, const Path& second);
// Removes an entry with everything in it; links are removed, never followed. Nothing there
// is no error.
int removeTree(const Path& path);

// Makes swaps in one folder from two programs take turns: held from construction to
// destruction, waiting as long as another program holds it.
class Lock final {
public:
    Lock(const Path& parent, const Path& name);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

    int error() const { return m_error; } // why the lock could not be had at all

private:
    int m_error = 0;
    qintptr m_handle = -1; // a descriptor, or a Windows handle
};

// Marks a file as one running program's own, for as long as it runs: the lock file `path` is
// held from construction to destruction and never waited for, so that a second program asking
// for it learns at once that the first still runs. The system lets go of it when the holder
// ends in any way, a crash or a kill included.
class OwnerLock final {
public:
    explicit OwnerLock(const Path& path);
    ~OwnerLock(); // lets go and removes the lock file
    OwnerLock(const OwnerLock&) = delete;
    OwnerLock& operator=(const OwnerLock&) = delete;

    // False when another program holds it, or it could not be made at all.
    bool held() const { return m_handle != -1; }

private:
    Path m_path;
    qintptr m_handle = -1;
};

} // namespace NativeFiles
