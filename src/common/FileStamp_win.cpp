/*
 * Reads file stamps through the Win32 calls. of asks for one path's attributes, and forEachIn
 * takes each entry's size and last-write time straight from the folder listing, with no further
 * call per entry. A failed look gives the default stamp, whose size is -1.
 */
#include "common/FileStamp.h"

#include <QDir>

#include <qt_windows.h>

namespace {
qint64 joined(DWORD high, DWORD low)
{
    // Example: high 1 and low 5 give 4294967301.
    return qint64(quint64(high) << 32 | low);
}

FileStamp stampOf(DWORD sizeHigh, DWORD sizeLow, const FILETIME& written)
{
    // The last-write time stays a raw FILETIME count, as stamps are only compared.
    return {joined(sizeHigh, sizeLow), joined(written.dwHighDateTime, written.dwLowDateTime)};
}

std::wstring native(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}
} // namespace

FileStamp FileStamp::of(const QString& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(native(path).c_str(), GetFileExInfoStandard, &data))
        return {};
    return stampOf(data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime);
}

bool FileStamp::forEachIn(const QString& folder, QLatin1StringView suffix, const Visit& visit)
{
    // The folder's own listing states every entry's size and time: one call per entry.
    WIN32_FIND_DATAW entry{};
    const HANDLE find =
        ::FindFirstFileExW(native(folder + QStringLiteral("/*")).c_str(), FindExInfoBasic, &entry,
                           FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return false;
    bool walked = true;
    do {
        const QString name = QString::fromWCharArray(entry.cFileName);
        // The directory test also passes by "." and "..".
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !name.endsWith(suffix, Qt::CaseInsensitive))
            continue;
        walked =
            visit(name, stampOf(entry.nFileSizeHigh, entry.nFileSizeLow, entry.ftLastWriteTime));
    } while (walked && ::FindNextFileW(find, &entry));
    ::FindClose(find);
    return walked;
}
