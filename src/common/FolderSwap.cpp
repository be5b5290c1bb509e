#include "common/FolderSwap.h"

#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/NativeFiles.h"
#include "common/WriteFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QLatin1StringView>

#include <optional>
#include <vector>

using NativeFiles::Kind;
using NativeFiles::Path;
using NativeFiles::reason;
using NativeFiles::status;
using NativeFiles::Status;

namespace {

// A folder being filled, or the exchanged-out old contents after a swap: never a whole set
// that should survive.
constexpr QLatin1StringView New_Kind("new");
// The whole old contents, moved aside by the fallback when the folder could not be exchanged.
constexpr QLatin1StringView Aside_Kind("old");

[[noreturn]] void fail(const char* what, const Path& path, const QString& why)
{
    throw KtError(QString::fromUtf8(what).arg(NativeFiles::shown(path), why));
}

struct Place {
    Path parent;
    Path name;

    explicit Place(const QString& folder)
        : parent(NativeFiles::fromQString(QFileInfo(folder).absolutePath()))
        , name(NativeFiles::fromQString(QFileInfo(folder).fileName()))
    {}

    Path path() const { return NativeFiles::child(parent, name); }

    // A name this class gives a sibling of the folder.
    bool isSibling(const Path& entry, QLatin1StringView kind) const
    {
        const std::optional<FileNames::TemporaryName> parts =
            FileNames::temporaryNameParts(NativeFiles::toQString(entry));
        return parts && parts->kind == kind && parts->target == NativeFiles::toQString(name);
    }

    Path randomSibling(QLatin1StringView kind) const
    {
        return NativeFiles::child(parent, NativeFiles::fromQString(FileNames::temporaryName(
                                              NativeFiles::toQString(name), kind)));
    }
};

// Puts an entry of the old folder into the new one: a file as a second link to the same data
// (a copy where the file system has no links), a folder entry by entry, a link as a link.
void carryOver(const Path& from, const Path& to, const Status& info)
{
    int error = 0;
    switch (info.kind) {
    case Kind::File:
        error = NativeFiles::linkOrCopy(from, to, info);
        break;
    case Kind::Link:
        error = NativeFiles::copyLink(from, to);
        break;
    case Kind::Folder: {
        error = NativeFiles::makeFolder(to, info.rights);
        std::vector<Path> names;
        if (error == 0)
            names = NativeFiles::entriesOf(from, error);
        for (const Path& name : names) {
            const Path inner = NativeFiles::child(from, name);
            const std::optional<Status> innerInfo = status(inner, error);
            if (!innerInfo)
                fail("The file \"%1\" could not be carried over into the new folder: %2", inner,
                     reason(error));
            carryOver(inner, NativeFiles::child(to, name), *innerInfo);
        }
        if (error == 0)
            error = NativeFiles::syncFolder(to);
        break;
    }
    case Kind::Other:
        fail("The file \"%1\" could not be carried over into the new folder: %2", from,
             QStringLiteral("it is neither a file, a folder nor a link"));
    }
    if (error)
        fail("The file \"%1\" could not be carried over into the new folder: %2", from,
             reason(error));
}

} // namespace

FolderSwap::FolderSwap(const QString& folder)
    : m_folder(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()))
{
    const Place place(m_folder);
    // Waits while another program swaps the same folder. Where the file system has no locks,
    // swaps go unguarded, as a single user runs one at a time.
    m_lock = std::make_unique<NativeFiles::Lock>(place.parent, place.name);
    if (m_lock->error())
        fail("The folder \"%1\" could not be created: %2", place.path(), reason(m_lock->error()));
    prepare();
}

void FolderSwap::prepare()
{
    const Place place(m_folder);
    int error = 0;
    std::optional<Status> current = status(place.path(), error);
    if (!current && !NativeFiles::isAbsent(error))
        fail("The folder \"%1\" could not be replaced: %2", place.path(), reason(error));
    WriteFolder::refuseLinks(m_folder, m_folder);
    if (current && current->kind != Kind::Folder) {
        fail("The folder \"%1\" could not be replaced: %2", place.path(),
             QStringLiteral("it is not a folder"));
    }

    const std::vector<Path> siblings = NativeFiles::entriesOf(place.parent, error);
    if (error)
        fail("The folder \"%1\" could not be created: %2", place.path(), reason(error));
    // Without the folder, an aside set is the whole old contents that an interrupted fallback
    // swap moved away: it goes back first. Only one can exist, as the aside move happens only
    // while the folder is there, and every swap starts here.
    if (!current) {
        for (const Path& entry : siblings) {
            if (!place.isSibling(entry, Aside_Kind))
                continue;
            const Path aside = NativeFiles::child(place.parent, entry);
            const std::optional<Status> info = status(aside, error);
            if (!info || info->kind != Kind::Folder)
                continue;
            if ((error = NativeFiles::rename(aside, place.path())) != 0)
                fail("The folder \"%1\" could not be restored: %2", place.path(), reason(error));
            NativeFiles::syncFolder(place.parent);
            current = status(place.path(), error);
            break;
        }
    }
    for (const Path& entry : siblings) {
        if (!place.isSibling(entry, New_Kind) && !place.isSibling(entry, Aside_Kind))
            continue;
        const Path path = NativeFiles::child(place.parent, entry);
        if ((error = NativeFiles::removeTree(path)) != 0) {
            fail("The folder \"%1\" left by an interrupted save could not be removed: %2", path,
                 reason(error));
        }
    }

    for (int attempt = 0; m_newFolder.isEmpty(); ++attempt) {
        const Path path = place.randomSibling(New_Kind);
        error = NativeFiles::makeFolder(path, 0777);
        if (error == 0)
            m_newFolder = NativeFiles::toQString(path);
        else if (!NativeFiles::isTaken(error) || attempt == 100)
            fail("The folder \"%1\" could not be created: %2", path, reason(error));
    }
    // The new contents get the old folder's rights; a first folder those of any new folder.
    if (current)
        NativeFiles::setRights(NativeFiles::fromQString(m_newFolder), current->rights);
}

FolderSwap::~FolderSwap()
{
    if (!m_committed)
        NativeFiles::removeTree(NativeFiles::fromQString(m_newFolder));
}

void FolderSwap::commit()
{
    const Place place(m_folder);
    const Path folder = place.path();
    const Path newFolder = NativeFiles::fromQString(m_newFolder);
    int error = 0;
    const std::optional<Status> current = status(folder, error);
    if (!current && !NativeFiles::isAbsent(error))
        fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));

    if (current) {
        const std::vector<Path> names = NativeFiles::entriesOf(folder, error);
        if (error)
            fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));
        for (const Path& name : names) {
            const Path oldEntry = NativeFiles::child(folder, name);
            const Path newEntry = NativeFiles::child(newFolder, name);
            const std::optional<Status> old = status(oldEntry, error);
            if (!old) {
                fail("The file \"%1\" could not be carried over into the new folder: %2", oldEntry,
                     reason(error));
            }
            int absent = 0;
            if (!status(newEntry, absent))
                carryOver(oldEntry, newEntry, *old);
            else if (old->kind == Kind::Folder)
                fail("The file \"%1\" could not be saved: %2", oldEntry,
                     QStringLiteral("a folder of that name is in the way"));
        }
    }
    if ((error = NativeFiles::syncFolder(newFolder)) != 0)
        fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));

    if (!current) {
        if ((error = NativeFiles::rename(newFolder, folder)) != 0)
            fail("The folder \"%1\" could not be created: %2", folder, reason(error));
    } else if ((error = NativeFiles::exchange(newFolder, folder)) != 0) {
        if (!NativeFiles::cannotExchange(error))
            fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));
        // The file system cannot exchange two folders. The old contents move aside whole and the
        // new take their place: in between there is no folder at all, never a mix, and a swap
        // started after an interruption there puts the aside contents back.
        const Path aside = place.randomSibling(Aside_Kind);
        if ((error = NativeFiles::rename(folder, aside)) != 0)
            fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));
        NativeFiles::syncFolder(place.parent);
        if ((error = NativeFiles::rename(newFolder, folder)) != 0) {
            NativeFiles::rename(aside, folder);
            fail("The folder \"%1\" could not be replaced: %2", folder, reason(error));
        }
        m_newFolder = NativeFiles::toQString(aside);
    }
    m_committed = true;
    error = NativeFiles::syncFolder(place.parent);
    // The old contents now lie under the sibling's name; should this fail, the next swap
    // removes them.
    NativeFiles::removeTree(NativeFiles::fromQString(m_newFolder));
    if (error) {
        fail("The folder \"%1\" was replaced but could not be written to the disk: %2", folder,
             reason(error));
    }
}
