#include "iodd/IoddCatalog.h"

#include "common/KtError.h"
#include "common/SafeFile.h"
#include "iodd/TIODD.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
IoddCatalog::AddResult copyInto(const QString& pickedFile, const QString& target)
{
    QFile source(pickedFile);
    if (!source.open(QIODevice::ReadOnly)) {
        throw KtError(QStringLiteral("The file \"%1\" could not be read: %2")
                          .arg(QDir::toNativeSeparators(pickedFile), source.errorString()));
    }
    const QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError) {
        throw KtError(QStringLiteral("The file \"%1\" could not be read: %2")
                          .arg(QDir::toNativeSeparators(pickedFile), source.errorString()));
    }
    source.close();
    SafeFile::writeAll(target, bytes);
    return IoddCatalog::AddResult::Copied;
}
} // namespace

IoddCatalog::Listing IoddCatalog::Read_Catalog(const QString& catalogFolder,
                                               const QString& standardDefFolder)
{
    Listing listing;
    const QDir folder(catalogFolder);
    const QFileInfoList files =
        folder.entryInfoList({QStringLiteral("*.xml")}, QDir::Files | QDir::Hidden | QDir::System,
                             QDir::Name | QDir::IgnoreCase);
    QHash<QString, Cached> seen;
    seen.reserve(files.size());
    QStringList needed;
    for (const QFileInfo& info : files) {
        const QString path = info.absoluteFilePath();
        const qint64 size = info.size();
        const QDateTime modified = info.lastModified();
        auto cached = m_cache.constFind(path);
        Cached result;
        if (cached != m_cache.cend() && cached->size == size && cached->modified == modified) {
            result = *cached;
        } else {
            result.size = size;
            result.modified = modified;
            result.entry.FileName = info.fileName();
            try {
                TIODD iodd;
                iodd.FStandardDef_Path = standardDefFolder;
                iodd.Decode_IODD(path, true);
                const TDeviceIdentity& identity = *iodd.ProfileBody->DeviceIdentity;
                result.entry.VendorName = iodd.GetDesc_ExtTextCol(false, identity.FVendorName);
                result.entry.DeviceName = iodd.GetDesc_ExtTextCol(false, identity.FDeviceName);
                result.standardDefinitions = iodd.standardDefinitionsFile();
                result.readable = true;
            } catch (const KtError& error) {
                result.reason = error.text();
            }
        }
        if (result.readable) {
            listing.Entries.append(result.entry);
            if (!result.standardDefinitions.isEmpty() &&
                !needed.contains(result.standardDefinitions))
                needed.append(result.standardDefinitions);
        } else {
            listing.Problems.append({result.entry.FileName, result.reason});
        }
        seen.insert(path, std::move(result));
    }
    // Files that left the folder leave the memory too.
    m_cache = std::move(seen);

    // Checked on every listing: the user may have placed the file since.
    QString stdFolder = standardDefFolder;
    if (!stdFolder.isEmpty() && !stdFolder.endsWith(u'/') && !stdFolder.endsWith(u'\\'))
        stdFolder += u'/';
    for (const QString& name : std::as_const(needed)) {
        if (!QFileInfo(stdFolder + name).isFile())
            listing.MissingStandardDefinitions.append(name);
    }
    return listing;
}

QString IoddCatalog::targetPath(const QString& catalogFolder, const QString& pickedFile)
{
    return QDir(catalogFolder).filePath(QFileInfo(pickedFile).fileName());
}

IoddCatalog::AddResult IoddCatalog::Add_IODD_File(const QString& catalogFolder,
                                                  const QString& pickedFile, bool overwrite)
{
    const QString target = targetPath(catalogFolder, pickedFile);
    if (QFileInfo::exists(target) && !overwrite)
        return AddResult::KeptExisting;
    return copyInto(pickedFile, target);
}
