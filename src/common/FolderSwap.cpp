#include "common/FolderSwap.h"

#include "common/KtError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio> // renameat2, RENAME_EXCHANGE
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace {

// A folder being filled, or the exchanged-out old contents after a swap: never a whole set
// that should survive.
constexpr char New_Kind[] = ".new-";
// The whole old contents, moved aside by the fallback when the folder could not be exchanged.
constexpr char Aside_Kind[] = ".old-";
constexpr int Suffix_Length = 6;
constexpr char Suffix_Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QByteArray native(const QString& path)
{
    return QFile::encodeName(path);
}

QString shown(const QByteArray& path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

[[noreturn]] void fail(const char* what, const QByteArray& path, const QString& why)
{
    throw KtError(QString::fromUtf8(what).arg(shown(path), why));
}

struct Place {
    QByteArray parent;
    QByteArray name;

    explicit Place(const QString& folder)
        : parent(native(QFileInfo(folder).absolutePath()))
        , name(native(QFileInfo(folder).fileName()))
    {}

    QByteArray path() const { return parent + '/' + name; }
    QByteArray prefix(const char* kind) const { return '.' + name + kind; }

    // A name this class gives a sibling: the fixed prefix and six letters or digits.
    bool isSibling(const QByteArray& entry, const char* kind) const
    {
        const QByteArray start = prefix(kind);
        if (!entry.startsWith(start) || entry.size() != start.size() + Suffix_Length)
            return false;
        for (const char c : entry.mid(start.size())) {
            if (!QByteArrayView(Suffix_Letters).contains(c))
                return false;
        }
        return true;
    }

    QByteArray randomSibling(const char* kind) const
    {
        QByteArray entry = prefix(kind);
        for (int i = 0; i < Suffix_Length; ++i) {
            entry +=
                Suffix_Letters[QRandomGenerator::global()->bounded(int(sizeof Suffix_Letters) - 1)];
        }
        return parent + '/' + entry;
    }
};

std::optional<struct stat> status(const QByteArray& path, int& error)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) == 0)
        return info;
    error = errno;
    return std::nullopt;
}

// The names in a folder, without "." and "..", in the order the folder gives them.
std::vector<QByteArray> entriesOf(const QByteArray& folder, int& error)
{
    std::vector<QByteArray> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        error = errno;
        return names;
    }
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    error = errno;
    ::closedir(dir);
    return names;
}

int syncPath(const QByteArray& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int removeEntry(const char* path, const struct stat*, int, FTW*)
{
    return ::remove(path) == 0 ? 0 : errno;
}

// Removes a folder with everything in it; links are removed, never followed.
int removeTree(const QByteArray& path)
{
    const int result = ::nftw(path.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    const int error = result == -1 ? errno : result;
    return error == ENOENT ? 0 : error;
}

int copyFile(const QByteArray& from, const QByteArray& to, mode_t mode)
{
    const int source = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return errno;
    const int target = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    int error = target < 0 ? errno : 0;
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        for (ssize_t done = 0; error == 0 && done < got;) {
            const ssize_t put = ::write(target, buffer + done, std::size_t(got - done));
            error = put < 0 ? errno : put == 0 ? ENOSPC : 0;
            done += put > 0 ? put : 0;
        }
    }
    if (error == 0 && ::fsync(target) != 0)
        error = errno;
    if (target >= 0)
        ::close(target);
    ::close(source);
    return error;
}

// Puts an entry of the old folder into the new one: a file as a second link to the same data
// (a copy where the file system has no links), a folder entry by entry, a link as a link.
void carryOver(const QByteArray& from, const QByteArray& to, const struct stat& info)
{
    int error = 0;
    if (S_ISREG(info.st_mode)) {
        if (::link(from.constData(), to.constData()) != 0)
            error = copyFile(from, to, info.st_mode & 07777);
    } else if (S_ISLNK(info.st_mode)) {
        QByteArray target(info.st_size + 1, '\0');
        const ssize_t size =
            ::readlink(from.constData(), target.data(), std::size_t(target.size()));
        if (size < 0 || size >= target.size())
            error = size < 0 ? errno : EAGAIN; // EAGAIN: the link changed while it was read
        else if (::symlink(target.left(size).constData(), to.constData()) != 0)
            error = errno;
    } else if (S_ISDIR(info.st_mode)) {
        if (::mkdir(to.constData(), info.st_mode & 07777) != 0)
            error = errno;
        std::vector<QByteArray> names;
        if (error == 0)
            names = entriesOf(from, error);
        for (const QByteArray& name : names) {
            const std::optional<struct stat> inner = status(from + '/' + name, error);
            if (!inner)
                fail("The file \"%1\" could not be carried over into the new folder: %2",
                     from + '/' + name, reason(error));
            carryOver(from + '/' + name, to + '/' + name, *inner);
        }
        if (error == 0)
            error = syncPath(to);
    } else {
        fail("The file \"%1\" could not be carried over into the new folder: %2", from,
             QStringLiteral("it is neither a file, a folder nor a link"));
    }
    if (error)
        fail("The file \"%1\" could not be carried over into the new folder: %2", from,
             reason(error));
}

} // namespace

FolderSwap::FolderSwap(const QString& folder)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    const Place place(m_folder);
    m_lock = ::open(place.parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lock < 0)
        fail("The folder \"%1\" could not be created: %2", place.path(), reason(errno));
    // Waits while another program swaps the same folder. Where the file system has no locks,
    // swaps go unguarded, as a single user runs one at a time.
    while (::flock(m_lock, LOCK_EX) != 0 && errno == EINTR) {
    }
    try {
        prepare();
    } catch (...) {
        ::close(m_lock);
        throw;
    }
}

void FolderSwap::prepare()
{
    const Place place(m_folder);
    int error = 0;
    std::optional<struct stat> current = status(place.path(), error);
    if (!current && error != ENOENT)
        fail("The folder \"%1\" could not be replaced: %2", place.path(), reason(error));
    if (current && S_ISLNK(current->st_mode)) {
        fail("The folder \"%1\" could not be replaced: %2", place.path(),
             QStringLiteral("it is a symbolic link, and nothing is written through a link"));
    }
    if (current && !S_ISDIR(current->st_mode)) {
        fail("The folder \"%1\" could not be replaced: %2", place.path(),
             QStringLiteral("it is not a folder"));
    }

    const std::vector<QByteArray> siblings = entriesOf(place.parent, error);
    if (error)
        fail("The folder \"%1\" could not be created: %2", place.path(), reason(error));
    // Without the folder, an aside set is the whole old contents that an interrupted fallback
    // swap moved away: it goes back first. Only one can exist, as the aside move happens only
    // while the folder is there, and every swap starts here.
    if (!current) {
        for (const QByteArray& entry : siblings) {
            if (!place.isSibling(entry, Aside_Kind))
                continue;
            const QByteArray aside = place.parent + '/' + entry;
            const std::optional<struct stat> info = status(aside, error);
            if (!info || !S_ISDIR(info->st_mode))
                continue;
            if (::rename(aside.constData(), place.path().constData()) != 0)
                fail("The folder \"%1\" could not be restored: %2", place.path(), reason(errno));
            syncPath(place.parent);
            current = status(place.path(), error);
            break;
        }
    }
    for (const QByteArray& entry : siblings) {
        if (!place.isSibling(entry, New_Kind) && !place.isSibling(entry, Aside_Kind))
            continue;
        const QByteArray path = place.parent + '/' + entry;
        if ((error = removeTree(path)) != 0) {
            fail("The folder \"%1\" left by an interrupted save could not be removed: %2", path,
                 reason(error));
        }
    }

    for (int attempt = 0; m_newFolder.isEmpty(); ++attempt) {
        const QByteArray path = place.randomSibling(New_Kind);
        if (::mkdir(path.constData(), 0777) == 0)
            m_newFolder = QFile::decodeName(path);
        else if (errno != EEXIST || attempt == 100)
            fail("The folder \"%1\" could not be created: %2", path, reason(errno));
    }
    // The new contents get the old folder's rights; a first folder those of any new folder.
    if (current)
        ::chmod(native(m_newFolder).constData(), current->st_mode & 07777);
}

FolderSwap::~FolderSwap()
{
    if (!m_committed)
        removeTree(native(m_newFolder));
    ::close(m_lock); // releases the lock
}

void FolderSwap::commit()
{
    const Place place(m_folder);
    const QByteArray folder = place.path();
    const QByteArray newFolder = native(m_newFolder);
    int error = 0;
    const std::optional<struct stat> current = status(folder, error);
    if (!current && error != ENOENT)
        fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));

    if (current) {
        const std::vector<QByteArray> names = entriesOf(folder, error);
        if (error)
            fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));
        for (const QByteArray& name : names) {
            const std::optional<struct stat> old = status(folder + '/' + name, error);
            if (!old) {
                fail("The file \"%1\" could not be carried over into the new folder: %2",
                     folder + '/' + name, reason(error));
            }
            int absent = 0;
            if (!status(newFolder + '/' + name, absent))
                carryOver(folder + '/' + name, newFolder + '/' + name, *old);
            else if (S_ISDIR(old->st_mode))
                fail("The file \"%1\" could not be saved: %2", folder + '/' + name,
                     QStringLiteral("a folder of that name is in the way"));
        }
    }
    if ((error = syncPath(newFolder)) != 0)
        fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));

    if (!current) {
        if (::rename(newFolder.constData(), folder.constData()) != 0)
            fail("The folder \"%1\" could not be created: %2", folder, reason(errno));
    } else if (::renameat2(AT_FDCWD, newFolder.constData(), AT_FDCWD, folder.constData(),
                           RENAME_EXCHANGE) != 0) {
        if (errno != EINVAL && errno != ENOSYS)
            fail("The folder \"%1\" could not be replaced: %2", folder, reason(errno));
        // The file system cannot exchange two folders. The old contents move aside whole and the
        // new take their place: in between there is no folder at all, never a mix, and a swap
        // started after an interruption there puts the aside contents back.
        const QByteArray aside = place.randomSibling(Aside_Kind);
        if (::rename(folder.constData(), aside.constData()) != 0)
            fail("The folder \"%1\" could not be replaced: %2", folder, reason(errno));
        syncPath(place.parent);
        if (::rename(newFolder.constData(), folder.constData()) != 0) {
            error = errno;
            ::rename(aside.constData(), folder.constData());
            fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));
        }
        m_newFolder = QFile::decodeName(aside);
    }
    m_committed = true;
    error = syncPath(place.parent);
    // The old contents now lie under the sibling's name; should this fail, the next swap
    // removes them.
    removeTree(native(m_newFolder));
    if (error) {
        fail("The folder \"%1\" was replaced but could not be written to the disk: %2", folder,
             reason(error));
    }
}
