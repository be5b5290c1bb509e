#include "iodd/IoddCatalog.h"

#include "common/KtError.h"
#include "common/SafeFile.h"
#include "iodd/IoddPictures.h"
#include "iodd/IoddReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <cctype>
#include <string_view>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

bool IoddCatalog::isCatalogFile(const QString& name)
{
    return name.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ||
           IoddPictures::isPictureName(name);
}

IoddCatalog::Listing IoddCatalog::Read_Catalog(const QString& catalogFolder,
                                               const QString& standardDefFolder)
{
    // A file an interrupted add left under a temporary name would lie there for ever.
    SafeFile::removeInterruptedSaves(catalogFolder, isCatalogFile);
    const QString folder = QDir(catalogFolder).absolutePath();
    if (!unchangedSinceLastListing(folder)) {
        const QFileInfoList files =
            QDir(catalogFolder)
                .entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System,
                               QDir::Name | QDir::IgnoreCase);
        const bool sameFolder = folder == m_folder;
        QHash<QString, Cached> seen;
        seen.reserve(files.size());
        Listing listing;
        QStringList needed;
        for (const QFileInfo& info : files) {
            const QString name = info.fileName();
            const Stamp stamp = stampOf(info.filePath());
            const auto cached = sameFolder ? m_cache.constFind(name) : m_cache.cend();
            Cached result;
            if (cached != m_cache.cend() && cached->stamp == stamp) {
                result = *cached;
            } else {
                result = readFile(info);
                result.stamp = stamp;
            }
            if (result.readable) {
                listing.Entries.append(result.entry);
                if (!result.standardDefinitions.isEmpty() &&
                    !needed.contains(result.standardDefinitions))
                    needed.append(result.standardDefinitions);
            } else {
                listing.Problems.append({result.entry.FileName, result.reason});
            }
            seen.insert(name, std::move(result));
        }
        // Files that left the folder leave the memory too.
        m_cache = std::move(seen);
        m_folder = folder;
        m_listing = std::move(listing);
        m_needed = std::move(needed);
    }

    Listing listing;
    listing.Entries = m_listing.Entries;
    listing.Problems = m_listing.Problems;
    // Checked on every listing: the user may have placed the file since.
    QString stdFolder = standardDefFolder;
    if (!stdFolder.isEmpty() && !stdFolder.endsWith(u'/') && !stdFolder.endsWith(u'\\'))
        stdFolder += u'/';
    for (const QString& name : std::as_const(m_needed)) {
        if (!QFileInfo(stdFolder + name).isFile())
            listing.MissingStandardDefinitions.append(name);
    }
    return listing;
}

namespace {
// The listing's name filter "*.xml", letter case ignored.
bool isXmlName(std::string_view name)
{
    constexpr std::string_view suffix = ".xml";
    if (name.size() < suffix.size())
        return false;
    const std::string_view end = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        if (char(std::tolower(static_cast<unsigned char>(end[i]))) != suffix[i])
            return false;
    }
    return true;
}
} // namespace

// Straight from the file system: QFileInfo gives the time converted to local time, which costs
// more than looking at the file, and the listing looks at every file each time it is shown.
IoddCatalog::Stamp IoddCatalog::stampOf(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return stampOf(status);
}

IoddCatalog::Stamp IoddCatalog::stampOf(const struct stat& status)
{
    return {qint64(status.st_size),
            qint64(status.st_mtim.tv_sec) * 1000000000 + qint64(status.st_mtim.tv_nsec)};
}

bool IoddCatalog::unchangedSinceLastListing(const QString& folder) const
{
    if (m_cache.isEmpty() || folder != m_folder)
        return false;
    // One walk over the folder, each file looked at relative to it: this runs every time the
    // window is shown. An entry the listing would not have taken (a folder named *.xml) is not
    // among the remembered names, and one it would have taken and this walk passes over leaves
    // the count short: either way the folder is listed afresh, never wrongly kept.
    DIR* const directory = ::opendir(QFile::encodeName(folder).constData());
    if (!directory)
        return false;
    const auto closeDirectory = qScopeGuard([directory] { ::closedir(directory); });
    qsizetype count = 0;
    while (const dirent* entry = ::readdir(directory)) {
        if (!isXmlName(entry->d_name))
            continue;
        struct stat status {};
        Stamp stamp;
        if (::fstatat(::dirfd(directory), entry->d_name, &status, 0) == 0) {
            if (S_ISDIR(status.st_mode))
                continue;
            stamp = stampOf(status);
        }
        const auto cached = m_cache.constFind(QFile::decodeName(entry->d_name));
        if (cached == m_cache.cend() || cached->stamp != stamp)
            return false;
        ++count;
    }
    return count == m_cache.size();
}

IoddCatalog::Cached IoddCatalog::readFile(const QFileInfo& info)
{
    Cached result;
    result.entry.FileName = info.fileName();
    // What Decode_IODD makes of a path that is not an ordinary file: a device without anything.
    if (!info.isFile()) {
        result.readable = true;
        return result;
    }
    const QString path = info.absoluteFilePath();
    try {
        IoddReader::ListingEntry entry =
            IoddReader::readListingEntry(IoddReader::readFile(path), path);
        result.entry.VendorName = std::move(entry.VendorName);
        result.entry.DeviceName = std::move(entry.DeviceName);
        result.entry.IoddVersion = std::move(entry.IoddVersion);
        result.entry.DeviceIcon = std::move(entry.Pictures.DeviceIcon);
        result.entry.Pictures = std::move(entry.Pictures.All);
        result.standardDefinitions = std::move(entry.StandardDefinitions);
        result.readable = true;
    } catch (const KtError& error) {
        result.reason = error.text();
    }
    return result;
}
