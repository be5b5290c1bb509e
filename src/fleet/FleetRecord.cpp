#include "fleet/FleetRecord.h"

#include "common/FileBytes.h"
#include "common/FileNames.h"

#include <QCryptographicHash>

#include <algorithm>

namespace FleetRecord {

namespace {
constexpr qsizetype hashLength = 64;
constexpr char gap[] = "  ";

// The record is a file like any other and may have been edited: a path in it never leads out
// of the unit, as a make removes the files it lists.
bool staysInside(const QString& path)
{
    const QStringList names = path.split(u'/');
    return std::all_of(names.begin(), names.end(), [](const QString& name) {
        return FileNames::isSingleFolderName(name) && !name.contains(u':');
    });
}
} // namespace

QString path(const QString& unitFolder)
{
    return unitFolder + u'/' + QString::fromUtf16(FileName);
}

QByteArray hash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

Hashes read(const QString& unitFolder)
{
    Hashes hashes;
    const std::optional<QByteArray> bytes = FileBytes::readIfPresent(path(unitFolder));
    if (!bytes)
        return hashes;
    for (const QByteArray& line : bytes->split('\n')) {
        if (line.size() <= hashLength + 2 || line.mid(hashLength, 2) != gap)
            continue;
        const QString path = QString::fromUtf8(line.mid(hashLength + 2));
        if (staysInside(path))
            hashes.emplace(path, line.left(hashLength));
    }
    return hashes;
}

QByteArray bytes(const Hashes& hashes)
{
    QByteArray bytes;
    for (const auto& [path, hash] : hashes)
        bytes += hash + gap + path.toUtf8() + '\n';
    return bytes;
}

} // namespace FleetRecord
