#include "common/FileStamp.h"

#include <QFile>
#include <QScopeGuard>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
FileStamp stampOf(const struct stat& status)
{
    return {qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec)};
}
} // namespace

FileStamp FileStamp::of(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return stampOf(status);
}

bool FileStamp::forEachIn(const QString& folder, QLatin1StringView suffix, const Visit& visit)
{
    // Each entry is looked at relative to the folder, and its name decoded only when it is
    // wanted: this walk is the whole cost of showing an unchanged listing again.
    DIR* const directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return false;
    const auto closeDirectory = qScopeGuard([directory] { ::closedir(directory); });
    while (const dirent* entry = ::readdir(directory)) {
        // The bytes taken as Latin-1: no byte of another character folds to an ASCII letter.
        if (!QLatin1StringView(entry->d_name).endsWith(suffix, Qt::CaseInsensitive))
            continue;
        struct stat status {};
        FileStamp stamp;
        if (::fstatat(::dirfd(directory), entry->d_name, &status, 0) == 0) {
            if (S_ISDIR(status.st_mode))
                continue;
            stamp = stampOf(status);
        }
        if (!visit(QFile::decodeName(entry->d_name), stamp))
            return false;
    }
    return true;
}
