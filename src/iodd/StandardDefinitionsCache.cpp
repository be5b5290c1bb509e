/*
 * Keeps, per path, the definitions last read together with the size and modification time seen
 * then, and serves them while both still match; a change in either reads the file again and
 * replaces the entry. One mutex guards the process-wide map and is held during the read itself, so
 * concurrent callers wait for a single read.
 */
#include "iodd/StandardDefinitionsCache.h"

#include "iodd/TIODD.h"

#include <QDateTime>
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

std::shared_ptr<const TIODD> StandardDefinitionsCache::get(const QFileInfo& file,
                                                           const Reader& read)
{
    // Readers may run on several threads (the tool has one, the tests and tools may not).
    static QMutex mutex;
    static QHash<QString, Known> known;

    const QString path = file.filePath();
    const qint64 size = file.size();
    const QDateTime modified = file.lastModified();
    QMutexLocker lock(&mutex);
    const auto found = known.constFind(path);
    if (found != known.cend() && found->size == size && found->modified == modified)
        return found->definitions;
    // If `read` throws, the map stays as it was.
    std::shared_ptr<const TIODD> definitions = read(path);
    known.insert(path, Known{size, modified, definitions});
    return definitions;
}
