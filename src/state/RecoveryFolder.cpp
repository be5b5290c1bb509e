/*
 * Scans a folder for recovery files and locks each one with an owner lock named beside it. It
 * reads and checks every file whose lock it got. discard and keepAside end a found entry,
 * releasing its lock once the file is removed or renamed.
 */
#include "state/RecoveryFolder.h"

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/ShownText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace RecoveryFolder {

std::unique_ptr<NativeFiles::OwnerLock> lockOf(const QString& path)
{
    const QFileInfo file(path);
    const QString lock = FileNames::temporarySibling(file.fileName(), RecoveryFile::LockKind);
    return std::make_unique<NativeFiles::OwnerLock>(
        NativeFiles::fromQString(file.path() + u'/' + lock));
}

std::vector<Found> find(const QString& folder)
{
    std::vector<Found> found;
    // Hidden is included so that hidden files are listed too; QDir::Name gives the name order.
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const std::optional<QString> target = RecoveryFile::targetOf(name);
        if (!target)
            continue;
        Found entry{folder + u'/' + name, *target, {}, lockOf(folder + u'/' + name)};
        // Another program holds this file: the entry and its lock object are dropped.
        if (!entry.lock->held())
            continue;
        try {
            entry.content = RecoveryFile::decode(FileBytes::read(entry.path));
            RecoveryFile::checkApplicable(entry.content,
                                          FileBytes::readIfPresent(folder + u'/' + *target));
        } catch (const KtError&) {
            // A read failure of either file makes the entry Unreadable, keeping the head when the
            // recovery file itself was decoded.
            entry.content = {RecoveryFile::Fault::Unreadable, entry.content.head, {}};
        }
        found.push_back(std::move(entry));
    }
    return found;
}

void discard(Found& found)
{
    // The removal's result is not checked; the lock is released regardless.
    QFile::remove(found.path);
    found.lock.reset();
}

QString keepAside(Found& found)
{
    const QFileInfo file(found.path);
    const QString aside =
        file.path() + u'/' + FileNames::temporarySibling(file.fileName(), RecoveryFile::AsideKind);
    // On failure the lock stays held and the entry is unchanged.
    if (!QFile::rename(found.path, aside))
        throw KtError(ShownText::path(found.path));
    found.lock.reset();
    return aside;
}

} // namespace RecoveryFolder
