#include "iodd/IoddCatalog.h"

#include "common/KtError.h"
#include "common/SafeFile.h"
#include "iodd/IoddListing.h"
#include "iodd/IoddPictures.h"
#include "iodd/IoddReader.h"

#include <QDir>
#include <QFileInfo>

#include <utility>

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
            const FileStamp stamp = FileStamp::of(info.filePath());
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

bool IoddCatalog::unchangedSinceLastListing(const QString& folder) const
{
    if (m_cache.isEmpty() || folder != m_folder)
        return false;
    // One walk over the folder: this runs every time the window is shown. An entry the listing
    // would not have taken (a folder named *.xml) is not among the remembered names, and one it
    // would have taken and this walk passes over leaves the count short: either way the folder
    // is listed afresh, never wrongly kept.
    qsizetype count = 0;
    const bool same =
        FileStamp::forEachIn(folder, QLatin1StringView(".xml"),
                             [this, &count](const QString& name, const FileStamp& stamp) {
                                 const auto cached = m_cache.constFind(name);
                                 if (cached == m_cache.cend() || cached->stamp != stamp)
                                     return false;
                                 ++count;
                                 return true;
                             });
    return same && count == m_cache.size();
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
        IoddListing::Entry entry = IoddListing::read(IoddReader::readFile(path), path);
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
