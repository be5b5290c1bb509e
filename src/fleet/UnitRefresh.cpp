/*
 * Brings a unit folder to the files a make would write, using the record of hashes the last make
 * left to tell its own files from files edited by hand. apply first sorts every path into written,
 * removed and edited without touching the disk. It writes, removes and updates the record, in that
 * order, only when no edit stands in the way or overwriteEdits is set. makeFolders refuses links
 * below writeTop before making any folder.
 */
#include "fleet/UnitRefresh.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "common/WriteFolder.h"
#include "fleet/FleetRecord.h"
#include "fleet/FleetTexts.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Whether the file on the disk is not what the last make left there.
bool editedByHand(const FleetRecord::Hashes& recorded, const QString& path,
                  const QByteArray& current)
{
    // A path missing from the record counts as edited: the file exists, but no make left it there.
    const auto entry = recorded.find(path);
    return entry == recorded.end() || entry->second != FleetRecord::hash(current);
}

} // namespace

void UnitRefresh::makeFolders(const QString& writeTop, const QString& folder,
                              const TextTable& texts)
{
    WriteFolder::refuseLinks(writeTop, folder);
    if (!QDir().mkpath(folder))
        throw KtError(
            TextFormat::printf(texts.text(FleetTexts::FolderNotMade), ShownText::path(folder)));
}

UnitRefresh::Outcome UnitRefresh::apply(const QString& writeTop, const QString& unitFolder,
                                        const FleetUnit::Files& files, bool overwriteEdits,
                                        const TextTable& texts)
{
    Outcome outcome;
    // Taken before anything is written, as the writes below make the folder.
    const bool made = !QFileInfo::exists(unitFolder);
    const FleetRecord::Hashes recorded = FleetRecord::read(unitFolder);
    // The record to keep: one hash for each file the make now holds, whether it is written or
    // already right.
    FleetRecord::Hashes hashes;
    for (const auto& [path, bytes] : files) {
        hashes.emplace(path, FleetRecord::hash(bytes));
        const std::optional<QByteArray> current =
            FileBytes::readIfPresent(unitFolder + u'/' + path);
        // An optional compares equal to bytes only when the file exists and holds them; an absent
        // file always goes on to be written.
        if (current == bytes)
            continue;
        // An absent file is written but never counted as edited.
        if (current && editedByHand(recorded, path, *current))
            outcome.edited.append(path);
        outcome.written.append(path);
    }
    // Files the last make left that the make no longer holds are removed, but only those still on
    // the disk.
    for (const auto& [path, hash] : recorded) {
        if (files.count(path))
            continue;
        const std::optional<QByteArray> current =
            FileBytes::readIfPresent(unitFolder + u'/' + path);
        if (!current)
            continue;
        // A changed one is counted as edited and still listed for removal, so overwriteEdits
        // removes it as well.
        if (FleetRecord::hash(*current) != hash)
            outcome.edited.append(path);
        outcome.removed.append(path);
    }
    // One edit holds back the whole unit: both lists are emptied so the caller sees nothing
    // written or removed, only the edits.
    if (!outcome.edited.isEmpty() && !overwriteEdits) {
        outcome.state = State::EditsKept;
        outcome.written.clear();
        outcome.removed.clear();
        return outcome;
    }

    for (const QString& path : outcome.written) {
        const QString target = unitFolder + u'/' + path;
        // Each file's own folder is made first, since a path may hold subfolders.
        makeFolders(writeTop, QFileInfo(target).path(), texts);
        SafeFile::writeAll(target, files.at(path));
    }
    for (const QString& path : outcome.removed) {
        const QString target = unitFolder + u'/' + path;
        WriteFolder::refuseLinks(writeTop, QFileInfo(target).path());
        if (!QFile::remove(target))
            throw KtError(TextFormat::printf(texts.text(FleetTexts::FileNotRemoved),
                                             ShownText::path(target)));
    }
    // The record is written only when a hash changed, so a make with nothing new writes nothing;
    // the folder is made first in case no file was written.
    if (hashes != recorded) {
        makeFolders(writeTop, unitFolder, texts);
        SafeFile::writeAll(FleetRecord::path(unitFolder), FleetRecord::bytes(hashes));
    }
    // A new folder reports Made whatever the lists hold; an old one stays Unchanged when nothing
    // was written or removed.
    if (made)
        outcome.state = State::Made;
    else if (!outcome.written.isEmpty() || !outcome.removed.isEmpty())
        outcome.state = State::Refreshed;
    return outcome;
}
