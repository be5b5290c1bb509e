#include "common/NativeFiles.h"
#include "common/ShownText.h"

#include <QDir>

#include <qt_windows.h>
#include <winioctl.h>

#include <string>

namespace NativeFiles {

namespace {

// Another program holding a file open (a virus scanner looking at a new file, an editor, the
// updater reading a bank) makes a rename or removal fail for as long as it holds it: such a
// step is tried again for about a second before it is reported.
constexpr int Busy_Attempts = 20;
constexpr DWORD Busy_Pause_Ms = 50;

// Long paths and names Windows would otherwise trim (a trailing dot or blank) reach the file
// system as they are.
std::wstring native(const Path& path)
{
    const QString local = QDir::toNativeSeparators(path);
    if (local.startsWith(QStringLiteral("\\\\")))
        return (QStringLiteral("\\\\?\\UNC\\") + local.mid(2)).toStdWString();
    if (local.size() > 2 && local[1] == u':')
        return (QStringLiteral("\\\\?\\") + local).toStdWString();
    return local.toStdWString();
}

int lastError()
{
    return int(::GetLastError());
}

template <typename Step> int retriedWhileBusy(const Step& step)
{
    for (int attempt = 1;; ++attempt) {
        if (step())
            return 0;
        const int error = lastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED &&
             error != ERROR_LOCK_VIOLATION) ||
            attempt == Busy_Attempts)
            return error;
        ::Sleep(Busy_Pause_Ms);
    }
}

// Symbolic links and junctions are links; other reparse points (files kept in the cloud,
// deduplicated files) are the files and folders they stand for.
bool isLink(const WIN32_FIND_DATAW& entry)
{
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
           (entry.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
            entry.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT);
}

bool isFolder(const WIN32_FIND_DATAW& entry)
{
    return entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
}

// What the folder states of one of its entries, without following a link.
std::optional<WIN32_FIND_DATAW> find(const Path& path, int& error)
{
    WIN32_FIND_DATAW entry{};
    const HANDLE found = ::FindFirstFileExW(native(path).c_str(), FindExInfoBasic, &entry,
                                            FindExSearchNameMatch, nullptr, 0);
    if (found == INVALID_HANDLE_VALUE) {
        error = lastError();
        return std::nullopt;
    }
    ::FindClose(found);
    return entry;
}

class Handle final {
public:
    explicit Handle(HANDLE handle)
        : m_handle(handle)
    {}
    ~Handle()
    {
        if (isOpen())
            ::CloseHandle(m_handle);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
};

// A link's own entry, never what it points at.
constexpr DWORD Link_Itself = FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
constexpr DWORD Share_All = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// A copy made the way the other systems make one: the data read and written, the file flushed
// to the disk, its attributes kept (a read-only file is created read-only, and still written
// through the handle that creates it).
int copyFile(const Path& from, const Path& to)
{
    const std::wstring name = native(from);
    HANDLE opened = INVALID_HANDLE_VALUE;
    const int error = retriedWhileBusy([&name, &opened] {
        opened = ::CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
        return opened != INVALID_HANDLE_VALUE;
    });
    if (error)
        return error;
    const Handle source(opened);
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(source.get(), &info))
        return lastError();
    constexpr DWORD kept = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                           FILE_ATTRIBUTE_ARCHIVE;
    const DWORD attributes = info.dwFileAttributes & kept;
    const Handle target(::CreateFileW(native(to).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      attributes ? attributes : FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!target.isOpen())
        return lastError();
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(source.get(), buffer.data(), DWORD(buffer.size()), &got, nullptr))
            return lastError();
        if (got == 0)
            break;
        DWORD put = 0;
        if (!::WriteFile(target.get(), buffer.data(), got, &put, nullptr))
            return lastError();
        if (put != got)
            return ERROR_DISK_FULL;
    }
    return ::FlushFileBuffers(target.get()) ? 0 : lastError();
}

int removeEntry(const Path& path, const WIN32_FIND_DATAW& entry)
{
    const std::wstring name = native(path);
    // A read-only file is removed as on other systems, where only the folder's rights count.
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        ::SetFileAttributesW(name.c_str(), entry.dwFileAttributes & ~FILE_ATTRIBUTE_READONLY);
    return retriedWhileBusy([&name, &entry] {
        return isFolder(entry) ? ::RemoveDirectoryW(name.c_str()) : ::DeleteFileW(name.c_str());
    });
}

} // namespace

Path fromQString(const QString& path)
{
    return path;
}

QString toQString(const Path& path)
{
    return path;
}

Path text(const char* latin1)
{
    return QString::fromLatin1(latin1);
}

Path child(const Path& folder, const Path& name)
{
    return folder + u'/' + name;
}

QString shown(const Path& path)
{
    return ShownText::path(path);
}

QString reason(int error)
{
    return qt_error_string(error);
}

bool isAbsent(int error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

bool isTaken(int error)
{
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

bool cannotExchange(int error)
{
    return error == ERROR_NOT_SUPPORTED;
}

std::optional<Status> status(const Path& path, int& error)
{
    const std::optional<WIN32_FIND_DATAW> entry = find(path, error);
    if (!entry)
        return std::nullopt;
    // New entries take their rights from the folder they are made in.
    return Status{isLink(*entry) ? Kind::Link : isFolder(*entry) ? Kind::Folder : Kind::File, 0};
}

std::vector<Path> entriesOf(const Path& folder, int& error)
{
    std::vector<Path> names;
    WIN32_FIND_DATAW entry{};
    const HANDLE found =
        ::FindFirstFileExW(native(child(folder, QStringLiteral("*"))).c_str(), FindExInfoBasic,
                           &entry, FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (found == INVALID_HANDLE_VALUE) {
        error = lastError();
        return names;
    }
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        if (name != u"." && name != u"..")
            names.push_back(name);
    } while (::FindNextFileW(found, &entry));
    const int ended = lastError();
    error = ended == ERROR_NO_MORE_FILES ? 0 : ended;
    ::FindClose(found);
    return names;
}

int makeFolder(const Path& path, unsigned)
{
    return ::CreateDirectoryW(native(path).c_str(), nullptr) ? 0 : lastError();
}

void setRights(const Path&, unsigned) {}

// Windows cannot flush a folder (FlushFileBuffers wants a handle with write access, which a
// folder does not give); the renames are written through instead.
int syncFolder(const Path&)
{
    return 0;
}

int linkOrCopy(const Path& from, const Path& to, const Status&)
{
    if (::CreateHardLinkW(native(to).c_str(), native(from).c_str(), nullptr))
        return 0;
    return copyFile(from, to);
}

// The link's reparse data is copied as it stands, so a relative link stays relative. A
// symbolic link needs the right to make one (a junction does not); without it the carry-over
// is refused with the system's reason.
int copyLink(const Path& from, const Path& to)
{
    int error = 0;
    const std::optional<WIN32_FIND_DATAW> entry = find(from, error);
    if (!entry)
        return error;
    const Handle source(::CreateFileW(native(from).c_str(), GENERIC_READ, Share_All, nullptr,
                                      OPEN_EXISTING, Link_Itself, nullptr));
    if (!source.isOpen())
        return lastError();
    QByteArray data(MAXIMUM_REPARSE_DATA_BUFFER_SIZE, '\0');
    DWORD size = 0;
    if (!::DeviceIoControl(source.get(), FSCTL_GET_REPARSE_POINT, nullptr, 0, data.data(),
                           DWORD(data.size()), &size, nullptr))
        return lastError();

    const std::wstring target = native(to);
    if (isFolder(*entry) && !::CreateDirectoryW(target.c_str(), nullptr))
        return lastError();
    const Handle link(::CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr,
                                    isFolder(*entry) ? OPEN_EXISTING : CREATE_NEW, Link_Itself,
                                    nullptr));
    if (!link.isOpen())
        return lastError();
    DWORD unused = 0;
    if (!::DeviceIoControl(link.get(), FSCTL_SET_REPARSE_POINT, data.data(), size, nullptr, 0,
                           &unused, nullptr))
        return lastError();
    return 0;
}

int rename(const Path& from, const Path& to)
{
    const std::wstring source = native(from);
    const std::wstring target = native(to);
    return retriedWhileBusy([&source, &target] {
        return ::MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    });
}

int replace(const Path& from, const Path& to)
{
    const std::wstring source = native(from);
    const std::wstring target = native(to);
    return retriedWhileBusy([&source, &target] {
        return ::MoveFileExW(source.c_str(), target.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    });
}

int syncFile(const Path& path)
{
    const Handle file(::CreateFileW(native(path).c_str(), GENERIC_WRITE, Share_All, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen())
        return lastError();
    return ::FlushFileBuffers(file.get()) ? 0 : lastError();
}

// Windows has no step that exchanges two folders (ReplaceFileW takes files only).
int exchange(const Path&, const Path&)
{
    return ERROR_NOT_SUPPORTED;
}

int removeTree(const Path& path)
{
    int error = 0;
    const std::optional<WIN32_FIND_DATAW> entry = find(path, error);
    if (!entry)
        return isAbsent(error) ? 0 : error;
    if (isFolder(*entry) && !isLink(*entry)) {
        const std::vector<Path> names = entriesOf(path, error);
        for (auto name = names.cbegin(); error == 0 && name != names.cend(); ++name)
            error = removeTree(child(path, *name));
        if (error)
            return error;
    }
    return removeEntry(path, *entry);
}

// A folder cannot be locked on Windows. The lock is a hidden file beside the folder that only
// one program can have open and that goes when it is closed, also by a program that ends
// without closing it, so nothing stays behind.
Lock::Lock(const Path& parent, const Path& name)
{
    const std::wstring path = native(child(parent, text(".") + name + text(".lock")));
    for (int denied = 0;;) {
        const HANDLE file =
            ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            m_handle = reinterpret_cast<qintptr>(file);
            return;
        }
        // Held by another swap: waited for as long as it takes. Denied: for a moment while the
        // last holder's file is being removed, for good where the folder takes no new file.
        const int error = lastError();
        if (error != ERROR_SHARING_VIOLATION &&
            (error != ERROR_ACCESS_DENIED || ++denied == Busy_Attempts)) {
            m_error = error;
            return;
        }
        ::Sleep(Busy_Pause_Ms);
    }
}

Lock::~Lock()
{
    if (m_handle != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle)); // releases the lock and removes it
}

OwnerLock::OwnerLock(const Path& path)
    : m_path(path)
{
    // Opened without sharing: a second program's attempt fails at once.
    const HANDLE file =
        ::CreateFileW(native(m_path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                      FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        m_handle = reinterpret_cast<qintptr>(file);
}

OwnerLock::~OwnerLock()
{
    if (m_handle != -1)
        ::CloseHandle(reinterpret_cast<HANDLE>(m_handle)); // lets go and removes it
}

} // namespace NativeFiles
