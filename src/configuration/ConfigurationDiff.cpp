/*
 * Reads both folders as snapshots, collects notes on what either side could not read or holds
 * alone, and compares the parameters, the channels and the topics in that order, each only where
 * both sides parsed it. Each compared part adds its changes and counts towards partsCompared, so
 * same() holds only when all three were compared. The banks compiled from both snapshots are
 * compared last.
 */
#include "configuration/ConfigurationDiff.h"

#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ChannelChanges.h"
#include "configuration/ConfigurationSnapshot.h"
#include "configuration/DiffTexts.h"
#include "configuration/ParameterChanges.h"
#include "configuration/TopicChanges.h"
#include "texts/TextTable.h"

namespace {
using File = ConfigurationSnapshot::File;

QString note(const ConfigurationSnapshot& side, const QString& text)
{
    // Prefixes the note with the side's folder as shown to the user, as "folder: text".
    return ShownText::path(side.folder()) + QStringLiteral(": ") + text;
}

// The notes of both sides: what could not be read, and the files only one side holds, which
// are compared as the tool reads a missing file.
QStringList notesOf(const ConfigurationSnapshot& before, const ConfigurationSnapshot& after,
                    const TextTable& texts)
{
    QStringList notes;
    for (const ConfigurationSnapshot* side : {&before, &after}) {
        if (!side->holdsAnyFile()) {
            notes.append(note(*side, texts.text(DiffTexts::NoConfigurationFiles)));
            continue;
        }
        for (const QString& problem : side->problems())
            notes.append(note(*side, problem));
        // A file is noted missing against this side only when the other side holds it.
        const ConfigurationSnapshot& other = side == &before ? after : before;
        for (const File file : {File::ParGen, File::SetAccess, File::Topics}) {
            // When the other side holds no file at all, its own note already says so, so no
            // per-file note is added against this side.
            if (!side->exists(file) && other.exists(file) && other.holdsAnyFile()) {
                notes.append(
                    note(*side, TextFormat::format(texts.text(DiffTexts::FileMissing),
                                                   {ConfigurationSnapshot::fileName(file)})));
            }
        }
    }
    return notes;
}
} // namespace

ConfigurationDiff ConfigurationDiff::compare(const QString& before, const QString& after,
                                             const QString& appFolder, const TextTable& texts)
{
    const ConfigurationSnapshot was(before, appFolder, texts);
    const ConfigurationSnapshot is(after, appFolder, texts);
    ConfigurationDiff diff;
    diff.before = before;
    diff.after = after;
    diff.notes = notesOf(was, is, texts);
    // A folder without a single file of a configuration is none: nothing of it compares.
    if (!was.holdsAnyFile() || !is.holdsAnyFile())
        return diff;
    // A part that either side could not parse is skipped and left out of partsCompared.
    if (was.parameters() && is.parameters()) {
        diff.changes += ParameterChanges::between(*was.parameters(), *is.parameters(), texts);
        ++diff.partsCompared;
    }
    if (was.channels() && is.channels()) {
        diff.changes += ChannelChanges::between(*was.channels(), *is.channels(), texts);
        ++diff.partsCompared;
    }
    if (was.topics() && is.topics()) {
        diff.changes += TopicChanges::between(*was.topics(), *is.topics(), texts);
        ++diff.partsCompared;
    }
    // Reached only when both folders hold at least one file.
    diff.banks = BankComparison::between(was, is);
    return diff;
}
