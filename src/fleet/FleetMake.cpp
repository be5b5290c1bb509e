/*
 * Makes or refreshes one unit folder per sheet row from the template and then checks it, with the
 * rows spread over a `UnitPool`. `run` checks that the template folder and sheet exist and reads
 * the sheet and the template files once. Each worker then calls `makeUnit` for its row index and
 * writes only its own slot of a vector sized beforehand, so workers share only inputs they read.
 * `messages` turns a `Result` into messages for the user and counts the outcomes.
 */
#include "fleet/FleetMake.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationFolder.h"
#include "fleet/FleetSheet.h"
#include "fleet/FleetTexts.h"
#include "fleet/UnitPool.h"
#include "texts/TextTable.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

QString listed(const QStringList& paths)
{
    return paths.join(QStringLiteral(", "));
}
} // namespace

bool FleetMake::Result::passed() const
{
    // `all_of` is true on an empty list, so a sheet with no rows passes when it is neither refused
    // nor cancelled.
    return !sheetRefusal && !cancelled &&
           std::all_of(units.begin(), units.end(), [](const Unit& unit) {
               return unit.made && !unit.refusal &&
                      unit.outcome.state != UnitRefresh::State::EditsKept;
           });
}

FleetMake::FleetMake(const FleetFolder& fleet, const QString& appFolder)
    : m_fleet(fleet)
    , m_appFolder(appFolder)
    , m_threads(UnitPool::perMachine())
{}

void FleetMake::setThreads(int threads)
{
    m_threads = threads;
}

FleetMake::Result FleetMake::run(bool overwriteEdits, const TextTable& texts,
                                 QChar decimalSeparator, const FleetProgress& progress) const
{
    const QString shownFleet = ShownText::path(m_fleet.path());
    // Both checks throw before anything is read or written.
    if (!QFileInfo(m_fleet.templateFolder()).isDir())
        throw KtError(TextFormat::printf(texts.text(FleetTexts::NoTemplate), shownFleet));
    if (!QFileInfo::exists(m_fleet.sheet()))
        throw KtError(TextFormat::printf(texts.text(FleetTexts::NoSheet), shownFleet));
    const FleetSheet::Result sheet = FleetSheet::read(m_fleet.sheet(), texts);
    Result result;
    result.windows1252 = sheet.windows1252;
    result.sheetRefusal = sheet.refusal;
    // A refused sheet returns before the template is read or any folder is made.
    if (sheet.refusal)
        return result;
    const FleetUnit::Files templateFiles =
        FleetUnit::templateFiles(m_fleet.templateFolder(), texts);
    // Each unit is written and checked in its own folder, so the units are made side by side.
    // Their shared parent is made first: on Windows, Qt's mkpath fails when another thread makes
    // a folder on its way at the same moment.
    UnitRefresh::makeFolders(m_fleet.unitsFolder(), m_fleet.unitsFolder(), texts);
    // Computed from one listing before the workers start, in row order, so `folders[index]`
    // belongs to `sheet.rows[index]`.
    const QStringList folders = m_fleet.unitFolders(sheet.rows);
    // Sized up front so no reallocation happens while workers write their own elements.
    std::vector<Unit> units(std::size_t(sheet.rows.size()));
    const int begun = UnitPool(m_threads).run(
        int(units.size()),
        [&](int index) {
            units[std::size_t(index)] = makeUnit(sheet.rows[index], folders[index], templateFiles,
                                                 overwriteEdits, texts, decimalSeparator);
        },
        progress);
    // Only the first `begun` slots are kept, and the run counts as cancelled when fewer than all
    // rows were begun.
    result.units = QList<Unit>(units.begin(), units.begin() + begun);
    result.cancelled = begun < int(units.size());
    // Read after the run, so it reflects the unit folders as they are at the end.
    result.withoutRow = m_fleet.withoutRow(sheet.rows);
    return result;
}

FleetMake::Unit FleetMake::makeUnit(const FleetRow& row, const QString& folder,
                                    const FleetUnit::Files& templateFiles, bool overwriteEdits,
                                    const TextTable& texts, QChar decimalSeparator) const
{
    Unit unit{row.name, {}, false, std::nullopt};
    try {
        unit.outcome = UnitRefresh::apply(
            m_fleet.unitsFolder(), folder,
            FleetUnit::files(templateFiles, m_fleet.templateFolder(), row), overwriteEdits, texts);
        unit.made = true;
        // The refresh left hand edits in place, so the check is skipped. Both `passed` and
        // `messages` count this unit as refused.
        if (unit.outcome.state == UnitRefresh::State::EditsKept)
            return unit;
        const ConfigurationFolder::Check check =
            ConfigurationFolder(folder, m_appFolder).check(texts, decimalSeparator);
        if (!check.passed())
            unit.refusal = check.refusal();
    } catch (const KtError& error) {
        unit.made = false;
        unit.refusal = Message::error(error.text());
    }
    return unit;
}

QList<Message> FleetMake::messages(const Result& result, const TextTable& texts) const
{
    QList<Message> messages;
    // Adds a message of the given kind, formatted from a text entry, with nothing in the optional
    // third field.
    const auto say = [&](Message::Kind kind, int entry, const auto&... args) {
        messages.append({kind, TextFormat::printf(texts.text(entry), args...), std::nullopt});
    };
    using Kind = Message::Kind;
    if (result.windows1252)
        say(Kind::Warning, FleetTexts::Windows1252, ShownText::path(m_fleet.sheet()));
    // A refused sheet ends the messages after it, so no per-unit lines or count follow.
    if (result.sheetRefusal) {
        messages.append(*result.sheetRefusal);
        return messages;
    }
    int changed = 0;
    int unchanged = 0;
    int refused = 0;
    for (const Unit& unit : result.units) {
        const QString name = ShownText::text(unit.name);
        const UnitRefresh::Outcome& outcome = unit.outcome;
        if (!unit.made) {
            say(Kind::Error, FleetTexts::NotMade, name,
                unit.refusal ? unit.refusal->text : QString());
            ++refused;
            continue;
        }
        switch (outcome.state) {
        case UnitRefresh::State::Made:
            say(Kind::Information, FleetTexts::Made, name);
            break;
        case UnitRefresh::State::Refreshed:
            say(Kind::Information, FleetTexts::Refreshed, name,
                listed(outcome.written + outcome.removed));
            break;
        case UnitRefresh::State::Unchanged:
            say(Kind::Information, FleetTexts::Unchanged, name);
            break;
        // `continue` skips the edits-replaced, removed and check lines for a unit whose edits were
        // kept.
        case UnitRefresh::State::EditsKept:
            say(Kind::Error, FleetTexts::EditsKept, name, listed(outcome.edited));
            ++refused;
            continue;
        }
        if (!outcome.edited.isEmpty())
            say(Kind::Warning, FleetTexts::EditsReplaced, name, listed(outcome.edited));
        for (const QString& path : outcome.removed)
            say(Kind::Information, FleetTexts::Removed, name, path);
        // Each made unit lands in exactly one of refused, unchanged or changed. Example: three
        // refreshed units, one unchanged and one failing its check give a count of 5 units: 3
        // changed, 1 unchanged, 1 refused.
        if (unit.refusal) {
            say(Kind::Error, FleetTexts::CheckRefused, name, unit.refusal->text);
            ++refused;
        } else if (outcome.state == UnitRefresh::State::Unchanged) {
            ++unchanged;
        } else {
            ++changed;
        }
    }
    for (const QString& folder : result.withoutRow)
        say(Kind::Warning, FleetTexts::WithoutRow, ShownText::text(folder));
    if (result.cancelled)
        say(Kind::Warning, FleetTexts::MakeCancelled, result.units.size());
    say(Kind::Information, FleetTexts::Count, result.units.size(), changed, unchanged, refused);
    return messages;
}
