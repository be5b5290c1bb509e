/*
 * Checks every unit of a fleet side by side, then compares the units with each other. Each unit's
 * files are read once into CompileSources. The parameters and topics parsed from them feed both
 * the unit's own check and the UnitFacts that FleetFindings compares across units. run collects
 * the units in index order up to the count the pool began, and only a run that was not cancelled
 * looks for findings. passed, verdict and messages all read the Result that run returns.
 */
#include "fleet/FleetCheck.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/FolderSources.h"
#include "fleet/FleetFindings.h"
#include "fleet/FleetTexts.h"
#include "fleet/UnitPool.h"
#include "iolink/IoLinkFolder.h"
#include "iolink/IoLinkNumbers.h"
#include "texts/TextTable.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

QList<Message> warnings(const ConfigurationFolder::Check& check)
{
    QList<Message> found;
    // Warnings are gathered from the five check results in this fixed order; errors are expressed
    // by the check's refusal instead.
    for (const CheckResult* result :
         {&check.parameters, &check.ioLink, &check.topics, &check.bank3, &check.compile}) {
        for (const Message& message : result->messages) {
            if (message.kind == Message::Kind::Warning)
                found.append(message);
        }
    }
    return found;
}

struct CheckedUnit {
    FleetCheck::Unit unit;
    std::optional<UnitFacts> facts; // none when the unit's files could not be read
};

// The unit's own check, as a configuration made by hand is checked before an update, and what
// it shares with the others, both from one reading of its files.
CheckedUnit checkUnit(const FleetFolder::Unit& named, const QString& appFolder,
                      const TextTable& texts, QChar decimalSeparator, const QDateTime& now)
{
    CheckedUnit checked;
    FleetCheck::Unit& unit = checked.unit;
    unit.name = named.name;
    unit.folder = named.folder;
    // A unit folder not made yet is refused without reading anything, and it has no facts, so it
    // takes no part in the comparison across units.
    if (!QFileInfo(named.folder).isDir()) {
        unit.refusal = Message::error(
            TextFormat::printf(texts.text(FleetTexts::NotMadeYet), ShownText::path(named.folder)));
        return checked;
    }
    // A unit that cannot be read is refused; the others are checked all the same.
    try {
        const ConfigurationFolder folder(named.folder, appFolder);
        const CompileSources sources = folder.sources();
        const ParameterSet parameters = FolderSources::parameters(sources);
        const TopicFile::Content topics = FolderSources::topics(sources);
        const IoLinkFolder ioLink(named.folder, appFolder, sources.parGen, sources.ioLinkSetAccess);
        const ConfigurationFolder::Check check = folder.check(
            {parameters, ioLink.configuration(), topics, sources}, texts, decimalSeparator);
        unit.refusal = check.refusal();
        unit.warnings = warnings(check);
        // The facts are read even when the check refuses the unit, so a refused unit still counts
        // in the comparison across units.
        const UnitFacts& facts = checked.facts.emplace(UnitFacts::read(parameters, topics, now));
        unit.address = facts.addressText;
        unit.clientId = facts.clientId;
        unit.broker = facts.broker();
    } catch (const KtError& error) {
        // A KtError refuses only this unit, with the error's text. It leaves facts empty, and the
        // unit is left out of the comparison.
        unit.refusal = Message::error(error.text());
    }
    return checked;
}

} // namespace

bool FleetCheck::Result::passed() const
{
    // Notes never fail the result. Example: no unit refused and two findings that are both notes
    // gives true, while one finding that is not a note gives false.
    return !cancelled && std::none_of(units.begin(), units.end(), [](const Unit& unit) {
        return unit.refusal.has_value();
    }) && std::all_of(findings.begin(), findings.end(), [](const Finding& finding) {
        return finding.note;
    });
}

FleetCheck::Verdict FleetCheck::Result::verdict(const Unit& unit) const
{
    if (unit.refusal)
        return Verdict::Refused;
    // Only a finding that is not a note and names this unit gives WithFindings; a refusal outranks
    // any finding.
    const bool failing = std::any_of(findings.begin(), findings.end(), [&](const Finding& finding) {
        return !finding.note && finding.units.contains(unit.name);
    });
    return failing ? Verdict::WithFindings : Verdict::Passed;
}

FleetCheck::FleetCheck(const FleetFolder& fleet, const QString& appFolder)
    : m_fleet(fleet)
    , m_appFolder(appFolder)
    , m_threads(UnitPool::perMachine())
{}

void FleetCheck::setThreads(int threads)
{
    m_threads = threads;
}

FleetCheck::Result FleetCheck::run(const TextTable& texts, const FleetProgress& progress,
                                   const QDateTime& now) const
{
    // A missing units folder gives an empty list without asking the fleet, and an empty list
    // throws either way.
    const QList<FleetFolder::Unit> folders = QFileInfo(m_fleet.unitsFolder()).isDir()
                                                 ? m_fleet.units(texts)
                                                 : QList<FleetFolder::Unit>();
    if (folders.isEmpty()) {
        throw KtError(
            TextFormat::printf(texts.text(FleetTexts::NoUnits), ShownText::path(m_fleet.path())));
    }
    // Each unit's own check reads only its folder, so the units are checked side by side; the
    // system's decimal separator is read once, as the system locale is shared by the threads.
    const QChar decimalSeparator = IoLinkNumbers::systemDecimalSeparator();
    // The slots are sized before the pool starts, and each task writes only its own index, so no
    // two tasks share a slot.
    std::vector<CheckedUnit> checked(std::size_t(folders.size()));
    const int begun = UnitPool(m_threads).run(
        int(folders.size()),
        [&](int index) {
            checked[std::size_t(index)] =
                checkUnit(folders[index], m_appFolder, texts, decimalSeparator, now);
        },
        progress);
    Result result;
    // The pool returns how many units it began; fewer than exist means it was stopped. For
    // example, 10 units stopped after 6 give 6 units and no findings.
    result.cancelled = begun < folders.size();
    QList<FleetFindings::Subject> subjects;
    for (int i = 0; i < begun; ++i) {
        CheckedUnit& unit = checked[std::size_t(i)];
        if (unit.facts)
            subjects.append({unit.unit.name, std::move(*unit.facts)});
        result.units.append(std::move(unit.unit));
    }
    if (!result.cancelled)
        result.findings = FleetFindings::find(subjects, texts);
    return result;
}

QList<Message> FleetCheck::messages(const Result& result, const TextTable& texts) const
{
    QList<Message> messages;
    // Appends one message whose text is the given table entry formatted with the arguments, with
    // no third field.
    const auto say = [&](Message::Kind kind, int entry, const auto&... args) {
        messages.append({kind, TextFormat::printf(texts.text(entry), args...), std::nullopt});
    };
    using Kind = Message::Kind;
    int refused = 0;
    for (const Unit& unit : result.units) {
        const QString name = ShownText::text(unit.name);
        for (const Message& warning : unit.warnings)
            say(Kind::Warning, FleetTexts::UnitWarning, name, warning.text);
        if (unit.refusal) {
            say(Kind::Error, FleetTexts::CheckRefused, name, unit.refusal->text);
            ++refused;
        } else {
            say(Kind::Information, FleetTexts::UnitPassed, name);
        }
    }
    // Notes are counted apart, so the final count can give failing findings and notes separately.
    const auto notes = std::count_if(result.findings.begin(), result.findings.end(),
                                     [](const Finding& finding) { return finding.note; });
    for (const Finding& finding : result.findings)
        messages.append(finding.message);
    if (result.cancelled)
        say(Kind::Warning, FleetTexts::CheckCancelled, result.units.size());
    // Example: 5 units with 1 refused, and 3 findings of which 1 is a note, give the counts 5, 4,
    // 1, 2, 1.
    say(Kind::Information, FleetTexts::CheckCount, result.units.size(),
        result.units.size() - refused, refused, result.findings.size() - notes, notes);
    return messages;
}
