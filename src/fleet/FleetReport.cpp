/*
 * Builds one report document for a checked fleet from the check's result and from each unit's
 * folder as it stands. document first gathers one ReportedUnit per unit of the result, in the
 * result's order. Each holds the findings naming the unit, its verdict, its bank hashes or the
 * text of the error that kept them from being read, its differences from the template and its last
 * flash. The helpers then write the head, the table with a row per unit, and a section per unit,
 * all reading those same facts. A unit whose banks cannot be read is still reported; only its bank
 * text differs.
 */
#include "fleet/FleetReport.h"

#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationDiff.h"
#include "configuration/DiffTexts.h"
#include "fleet/FleetTexts.h"
#include "fleet/UnitBanks.h"
#include "report/ReportSections.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>

namespace {
// The table's cell for the changes names this many; the unit's section lists them all.
constexpr int ChangesInTable = 3;
// Enough of a hash to tell the banks of two units apart at a glance; the unit's section has
// the whole hash.
constexpr qsizetype ShortHash = 12;

using State = FleetCheck::Verdict;

// What the report says of one unit, read once for its row and its section.
struct ReportedUnit {
    // Points into the check's result, so a ReportedUnit is only used while document runs and that
    // result lives.
    const FleetCheck::Unit* unit = nullptr;
    // Pointers into the result's findings; a finding naming several units is listed under each of
    // them.
    QList<const FleetCheck::Finding*> findings; // the cross-unit findings naming it
    State state = State::Passed;
    UnitBanks banks;
    // Set to the error's text when the banks cannot be read; banksText then shows only this and
    // ignores banks.
    QString unreadableBanks;
    ConfigurationDiff changes;
    QString lastFlash;
};

// Passed breaks out of the switch to the return below it, which also answers any value the switch
// does not name.
QString stateText(State state, const TextTable& texts)
{
    switch (state) {
    case State::Refused:
        return texts.text(ReportTexts::Refused);
    case State::WithFindings:
        return texts.text(FleetTexts::ReportWithFindings);
    case State::Passed:
        break;
    }
    return texts.text(ReportTexts::Passed);
}

// One line per bank file with its hash, whole or shortened, then whether the unit's files are
// newer.
QString banksText(const ReportedUnit& facts, bool shortened, const TextTable& texts)
{
    // Checked in this order: an unreadable record first, then banks never compiled, then one line
    // per bank.
    if (!facts.unreadableBanks.isEmpty())
        return facts.unreadableBanks;
    if (!facts.banks.compiled())
        return texts.text(FleetTexts::ReportNotCompiled);
    QStringList lines;
    // Banks are numbered from 1 and their hashes stored from index 0. A bank without a hash shows
    // the not-compiled text on its own line. In the table a hash is cut to its first 12
    // characters; the unit's section shows it whole.
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number) {
        const std::optional<QByteArray>& hash = facts.banks.hashes[std::size_t(number - 1)];
        lines.append(BankCompiler::bankFileName(number) + u' ' +
                     (hash ? QString::fromLatin1(shortened ? hash->left(ShortHash) : *hash)
                           : texts.text(FleetTexts::ReportNotCompiled)));
    }
    // Staleness follows the bank lines as a line of its own, so it shows under either form of the
    // hashes.
    if (facts.banks.stale)
        lines.append(texts.text(FleetTexts::ReportBanksStale));
    return lines.join(u'\n');
}

// A change in a few words: the field and its value in the unit, or what happened to it where
// there is no value to show (a secret, a removed item).
QString shortChange(const ConfigurationChange& change, const TextTable& texts)
{
    // A secret or a removed item shows what happened to it rather than its value, so a secret's
    // value never reaches the table's cell.
    const bool valued = !change.secret && change.kind != ConfigurationChange::Kind::Removed;
    return change.field + QStringLiteral(": ") +
           (valued ? change.after : DiffTexts::kindText(change, texts));
}

QString changesText(const ConfigurationDiff& diff, const TextTable& texts)
{
    // An empty list means "same as the template" only when every part was compared. When fewer
    // parts were compared, the cell says the unit was not compared instead.
    if (diff.changes.isEmpty()) {
        return texts.text(diff.partsCompared == ConfigurationDiff::PartCount
                              ? FleetTexts::ReportSameAsTemplate
                              : FleetTexts::ReportNotCompared);
    }
    QStringList lines;
    // At most the first three changes get a line. With 5 changes, 3 lines are shown, then the
    // more-changes text with 5 - 3 = 2.
    for (const ConfigurationChange& change :
         diff.changes.first(std::min<qsizetype>(ChangesInTable, diff.changes.size())))
        lines.append(shortChange(change, texts));
    if (diff.changes.size() > ChangesInTable) {
        lines.append(TextFormat::printf(texts.text(FleetTexts::ReportMoreChanges),
                                        int(diff.changes.size() - ChangesInTable)));
    }
    return lines.join(u'\n');
}

QString addressText(const FleetCheck::Unit& unit, const TextTable& texts)
{
    return unit.address.isEmpty() ? texts.text(FleetTexts::ReportDhcp) : unit.address;
}

void addHead(ReportDocument& document, const FleetFolder& fleet, const FleetCheck::Result& result,
             const QList<ReportedUnit>& units, const TextTable& texts, const QDateTime& now)
{
    // Counts the units in one state, giving the head's passed, with-findings and refused figures;
    // the three need not add up to the unit count only if a verdict has some other value.
    const auto count = [&units](State state) {
        return int(std::ranges::count_if(
            units, [state](const ReportedUnit& facts) { return facts.state == state; }));
    };
    document.addHeading(1, document.title);
    // The head's rows: the fleet's folder, the tool's code and version, the time of making, then
    // the counts in the order the count entry takes them.
    document.addTable().rows = {
        {{texts.text(FleetTexts::ReportFleet), ShownText::path(fleet.path())}},
        {{texts.text(ReportTexts::ToolVersion),
          QString(ProductIdentity::SW_Code + u' ' + ProductIdentity::SW_Version)}},
        {{texts.text(ReportTexts::MadeOn), now.toString(QStringLiteral("yyyy-MM-dd HH:mm"))}},
        {{texts.text(FleetTexts::ReportUnits),
          TextFormat::printf(texts.text(FleetTexts::ReportCount), int(units.size()),
                             count(State::Passed), count(State::WithFindings),
                             count(State::Refused))}}};
    if (result.cancelled)
        document.addParagraph(texts.text(FleetTexts::ReportCheckCancelled), true);
}

void addUnitTable(ReportDocument& document, const QList<ReportedUnit>& units,
                  const TextTable& texts)
{
    document.addHeading(2, texts.text(FleetTexts::ReportUnits));
    ReportDocument::Table& table = document.addTable(ReportTexts::captions(
        texts, std::array{FleetTexts::ReportUnitColumn, FleetTexts::ReportAddressColumn,
                          FleetTexts::ReportClientIdColumn, FleetTexts::ReportBrokerColumn,
                          FleetTexts::ReportCheckColumn, FleetTexts::ReportBanksColumn,
                          FleetTexts::ReportTemplateChanges, ReportTexts::LastFlash}));
    // The row's second member is true for a unit that did not pass, or whose banks are stale.
    for (const ReportedUnit& facts : units) {
        const FleetCheck::Unit& unit = *facts.unit;
        table.rows.append({{unit.name, addressText(unit, texts), unit.clientId, unit.broker,
                            stateText(facts.state, texts), banksText(facts, true, texts),
                            changesText(facts.changes, texts), facts.lastFlash},
                           facts.state != State::Passed || facts.banks.stale});
    }
}

void addChanges(ReportDocument& document, const ConfigurationDiff& diff, const TextTable& texts)
{
    document.addHeading(3, texts.text(FleetTexts::ReportTemplateChanges));
    // Without changes the section gives the same sentence the table's cell gives, not an empty
    // table.
    if (diff.changes.isEmpty()) {
        document.addParagraph(changesText(diff, texts));
    } else {
        ReportDocument::Table& table = document.addTable(ReportTexts::captions(
            texts,
            std::array{DiffTexts::ItemHeader, DiffTexts::FieldHeader, DiffTexts::ChangeHeader,
                       DiffTexts::BeforeHeader, DiffTexts::AfterHeader}));
        // Unlike the table's cell, the section lists every change, with the before and after
        // values as the diff holds them.
        for (const ConfigurationChange& change : diff.changes) {
            // The two topic lists name their rows alike: the section tells them apart.
            table.rows.append(
                {{DiffTexts::sectionTitle(change.section, texts) + u'\n' + change.item,
                  change.field, DiffTexts::kindText(change, texts), change.before, change.after}});
        }
    }
    // The diff's notes follow the changes, or stand in for them, either way.
    for (const QString& note : diff.notes)
        document.addParagraph(note, true);
}

void addFindings(ReportDocument& document, const ReportedUnit& facts, const TextTable& texts)
{
    document.addHeading(3, texts.text(FleetTexts::ReportFindings));
    const FleetCheck::Unit& unit = *facts.unit;
    // Only when there is no refusal, no warning and no cross-unit finding is the single
    // no-findings sentence written.
    if (!unit.refusal && unit.warnings.isEmpty() && facts.findings.isEmpty()) {
        document.addParagraph(texts.text(FleetTexts::ReportNoFindings));
        return;
    }
    // The order is the check's refusal, then the unit's own warnings, then the findings it shares
    // with other units.
    if (unit.refusal) {
        document.addParagraph(
            TextFormat::printf(texts.text(FleetTexts::ReportRefusedByCheck), unit.refusal->text),
            true);
    }
    for (const Message& warning : unit.warnings)
        document.addParagraph(warning.text, true);
    for (const FleetCheck::Finding* finding : facts.findings) {
        // A finding marked as a note is wrapped in the note entry and added without the second
        // argument; any other finding is added as its text alone, with true.
        if (finding->note)
            document.addParagraph(
                TextFormat::printf(texts.text(FleetTexts::ReportNote), finding->message.text));
        else
            document.addParagraph(finding->message.text, true);
    }
}

void addUnitSection(ReportDocument& document, const ReportedUnit& facts, const TextTable& texts)
{
    const FleetCheck::Unit& unit = *facts.unit;
    document.addHeading(2,
                        TextFormat::printf(texts.text(FleetTexts::ReportUnitHeading), unit.name));
    // The bank row carries true when the banks are stale or could not be read; unlike the table,
    // it shows the whole hashes.
    document.addTable().rows = {
        {{texts.text(ReportTexts::Configuration), ShownText::path(unit.folder)}},
        {{texts.text(FleetTexts::ReportBanksColumn), banksText(facts, false, texts)},
         facts.banks.stale || !facts.unreadableBanks.isEmpty()},
        {{texts.text(ReportTexts::LastFlash), facts.lastFlash}}};
    addChanges(document, facts.changes, texts);
    addFindings(document, facts, texts);
}
} // namespace

// Keeps copies of the fleet and the application folder; nothing is read until document is called.
FleetReport::FleetReport(const FleetFolder& fleet, const QString& appFolder)
    : m_fleet(fleet)
    , m_appFolder(appFolder)
{}

ReportDocument FleetReport::document(const FleetCheck::Result& result, const TextTable& texts,
                                     const QDateTime& now) const
{
    QList<ReportedUnit> units;
    units.reserve(result.units.size());
    for (const FleetCheck::Unit& unit : result.units) {
        ReportedUnit facts;
        facts.unit = &unit;
        // Matches a finding to a unit by the unit's name, so each finding is checked once for
        // every unit.
        for (const FleetCheck::Finding& finding : result.findings) {
            if (finding.units.contains(unit.name))
                facts.findings.append(&finding);
        }
        facts.state = result.verdict(unit);
        // A bank error is kept for this unit alone, so the units after it are still read and
        // reported.
        try {
            facts.banks = UnitBanks::of(unit.folder);
        } catch (const KtError& error) {
            facts.unreadableBanks = error.text();
        }
        // Compared with the template folder for each unit, so the report's time grows with the
        // number of units.
        facts.changes =
            ConfigurationDiff::compare(m_fleet.templateFolder(), unit.folder, m_appFolder, texts);
        facts.lastFlash = ReportSections::lastFlash(unit.folder, texts);
        units.append(std::move(facts));
    }

    ReportDocument document;
    // cleanPath drops a trailing separator, so the last folder name is found: "C:/plant/north/"
    // gives "north" rather than an empty name.
    const QString name = QFileInfo(QDir::cleanPath(m_fleet.path())).fileName();
    document.title = TextFormat::printf(texts.text(FleetTexts::ReportTitle), name);
    document.footer = name;
    // Passing "%1" and "%2" as the two values leaves those markers in the formatted text, where
    // the entry puts its values.
    document.pageNumbers = TextFormat::printf(texts.text(ReportTexts::PageNumbers),
                                              QStringLiteral("%1"), QStringLiteral("%2"));
    // The head needs every unit's state for its counts, so all units are gathered before anything
    // is written.
    addHead(document, m_fleet, result, units, texts, now);
    addUnitTable(document, units, texts);
    for (const ReportedUnit& facts : units)
        addUnitSection(document, facts, texts);
    return document;
}
