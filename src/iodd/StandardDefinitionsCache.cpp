#include "iodd/StandardDefinitionsCache.h"

#include "iodd/TIODD.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace {
struct Known {
    qint64 size = 0;
    QDateTime modified;
    std::shared_ptr<const TIODD> definitions;
};
} // namespace

std::shared_ptr<const TIODD> StandardDefinitionsCache::get(const QString& path, const Reader& read)
{
    // Readers may run on several threads (the tool has one, the tests and tools may not).
    static QMutex mutex;
    static QHash<QString, Known> known;

    const QFileInfo info(path);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(path);
    if (found != known.cend() && found->size == size && found->modified == modified)
        return found->definitions;
    std::shared_ptr<const TIODD> definitions = read(path);
    known.insert(path, Known{size, modified, definitions});
    return definitions;
}
