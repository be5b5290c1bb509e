/*
 * Carries out the file steps with POSIX calls, each returning errno or 0 rather than throwing.
 * Paths are byte strings made with QFile::encodeName. A copy is written whole and fsynced before
 * it counts. Links are read and recreated as links, and tree removal walks depth-first without
 * following them. Both locks use flock: Lock blocks on the parent folder, while OwnerLock tries
 * its own file without waiting.
 */
#include "common/NativeFiles.h"
#include "common/ShownText.h"

#include <QFile>

#include <cerrno>
#include <cstdio> // renameat2, RENAME_EXCHANGE
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NativeFiles {

namespace {

// nftw calls this for each entry, contents before their folder (FTW_DEPTH). A nonzero return stops
// the walk and becomes nftw's result.
int removeEntry(const char* path, const struct stat*, int, FTW*)
{
    return ::remove(path) == 0 ? 0 : errno;
}

int copyFile(const Path& from, const Path& to, mode_t mode)
{
    const int source = ::open(from.constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0)
        return errno;
    // O_EXCL means the copy never overwrites an existing entry. The new file gets the source's
    // permission bits, subject to the umask.
    const int target = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // A failed open of the target skips the loop, but the source is still closed below.
    int error = target < 0 ? errno : 0;
    char buffer[65536];
    while (error == 0) {
        const ssize_t got = ::read(source, buffer, sizeof buffer);
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        // write may take only part of the buffer, so the rest is written on the next pass. A write
        // of 0 bytes is taken as a full disk.
        for (ssize_t done = 0; error == 0 && done < got;) {
            const ssize_t put = ::write(target, buffer + done, std::size_t(got - done));
            error = put < 0 ? errno : put == 0 ? ENOSPC : 0;
            done += put > 0 ? put : 0;
        }
    }
    // fsync runs only when every byte went through, so the error returned is the first one met.
    if (error == 0 && ::fsync(target) != 0)
        error = errno;
    if (target >= 0)
        ::close(target);
    ::close(source);
    return error;
}

} // namespace

Path fromQString(const QString& path)
{
    return QFile::encodeName(path);
}

QString toQString(const Path& path)
{
    return QFile::decodeName(path);
}

Path text(const char* latin1)
{
    return Path(latin1);
}

Path child(const Path& folder, const Path& name)
{
    return folder + '/' + name;
}

QString shown(const Path& path)
{
    return ShownText::path(QFile::decodeName(path));
}

QString reason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isAbsent(int error)
{
    return error == ENOENT;
}

bool isTaken(int error)
{
    return error == EEXIST;
}

bool cannotExchange(int error)
{
    return error == EINVAL || error == ENOSYS;
}

std::optional<Status> status(const Path& path, int& error)
{
    struct stat info {};
    if (::lstat(path.constData(), &info) != 0) {
        error = errno;
        return std::nullopt;
    }
    const Kind kind = S_ISREG(info.st_mode)   ? Kind::File
                      : S_ISDIR(info.st_mode) ? Kind::Folder
                      : S_ISLNK(info.st_mode) ? Kind::Link
                                              : Kind::Other;
    // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    return Status{kind, unsigned(info.st_mode & 07777)};
}

std::vector<Path> entriesOf(const Path& folder, int& error)
{
    std::vector<Path> names;
    DIR* dir = ::opendir(folder.constData());
    if (!dir) {
        error = errno;
        return names;
    }
    // readdir returns null both at the end and on failure, and only errno tells them apart. That
    // is why errno is cleared before each call.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        const Path name(entry->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    error = errno;
    ::closedir(dir);
    return names;
}

int makeFolder(const Path& path, unsigned rights)
{
    return ::mkdir(path.constData(), mode_t(rights)) == 0 ? 0 : errno;
}

void setRights(const Path& path, unsigned rights)
{
    ::chmod(path.constData(), mode_t(rights));
}

int syncFolder(const Path& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int linkOrCopy(const Path& from, const Path& to, const Status& status)
{
    // A hard link shares the data without copying. When linking fails, for instance across
    // devices, a byte copy is made instead.
    if (::link(from.constData(), to.constData()) == 0)
        return 0;
    return copyFile(from, to, mode_t(status.rights));
}

int copyLink(const Path& from, const Path& to)
{
    struct stat info {};
    if (::lstat(from.constData(), &info) != 0)
        return errno;
    // For a link, lstat's size is the length of the target. The one spare byte tells a complete
    // read from a cut one: a 10-byte target fills 10 of the 11 bytes.
    QByteArray target(info.st_size + 1, '\0');
    const ssize_t size = ::readlink(from.constData(), target.data(), std::size_t(target.size()));
    if (size < 0)
        return errno;
    if (size >= target.size())
        return EAGAIN; // the link changed while it was read
    // readlink writes no terminator, so left(size) keeps exactly the target's bytes.
    return ::symlink(target.left(size).constData(), to.constData()) == 0 ? 0 : errno;
}

int rename(const Path& from, const Path& to)
{
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int replace(const Path& from, const Path& to)
{
    return ::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int syncFile(const Path& path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // fdatasync flushes the data and what is needed to read it back, not every timestamp.
    const int error = ::fdatasync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

int exchange(const Path& first, const Path& second)
{
    // RENAME_EXCHANGE swaps both names in one step. A kernel or file system without it gives
    // EINVAL or ENOSYS, which cannotExchange recognises.
    return ::renameat2(AT_FDCWD, first.constData(), AT_FDCWD, second.constData(),
                       RENAME_EXCHANGE) == 0
               ? 0
               : errno;
}

int removeTree(const Path& path)
{
    // nftw keeps at most 16 descriptors open at once. FTW_PHYS stops it from following links, so a
    // link is removed as itself.
    const int result = ::nftw(path.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    const int error = result == -1 ? errno : result;
    // A path that is already gone counts as removed.
    return error == ENOENT ? 0 : error;
}

// flock locks the parent folder itself: every swap in it takes its turn.
Lock::Lock(const Path& parent, const Path&)
{
    // O_DIRECTORY makes the open fail unless parent is a folder.
    const int fd = ::open(parent.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        m_error = errno;
        return;
    }
    m_handle = fd;
    // flock waits until any other holder closes its descriptor. A signal that interrupts the wait
    // leads to another try.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
}

Lock::~Lock()
{
    if (m_handle >= 0)
        ::close(int(m_handle)); // releases the lock
}

OwnerLock::OwnerLock(const Path& path)
    : m_path(path)
{
    // O_NOFOLLOW refuses a link at that name, and 0600 keeps the file to its owner.
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return;
    int result;
    // LOCK_NB makes flock fail at once when another program holds the lock, instead of waiting.
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    // The descriptor is closed and m_handle stays -1, so held() reports false.
    if (result != 0) {
        ::close(fd);
        return;
    }
    m_handle = fd;
}

OwnerLock::~OwnerLock()
{
    if (m_handle < 0)
        return;
    ::unlink(m_path.constData()); // before the lock goes: no one takes a file on its way out
    ::close(int(m_handle));
}

} // namespace NativeFiles
