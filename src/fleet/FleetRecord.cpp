#include "fleet/FleetRecord.h"

#include "common/FileBytes.h"

#include <QCryptographicHash>

namespace FleetRecord {

namespace {
constexpr qsizetype hashLength = 64;
constexpr char gap[] = "  ";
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
        if (line.size() > hashLength + 2 && line.mid(hashLength, 2) == gap)
            hashes.emplace(QString::fromUtf8(line.mid(hashLength + 2)), line.left(hashLength));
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
