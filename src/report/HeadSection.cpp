/*
 * Builds the head of the report and runs the configuration checks it shows. runChecks must run
 * first: it checks the snapshot's folder once and keeps either the check or the error text in a
 * Checks value. head then writes the title and a facts table (the folder, the converter and its
 * channels, the tool version, the time made, the last flash). After that come the checks table,
 * the check messages as warning paragraphs, and finally every unreadable file, from both the
 * snapshot and the check.
 */
#include "report/ReportSections.h"

#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/ConfigurationSnapshot.h"
#include "configuration/FlashRecord.h"
#include "iolink/IoLinkNumbers.h"
#include "iolink/PortLayout.h"
#include "parameters/ParameterLabels.h"
#include "parameters/ParameterSet.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

namespace ReportSections {

namespace {
// The converter cell: the shown label of the selected device, plus the channel counts of both port
// groups, both taken from that one parameter value.
QString converterText(const ConfigurationSnapshot& snapshot, const TextTable& texts)
{
    // Without read parameters there is no device to name, so the cell stays empty.
    if (!snapshot.parameters())
        return {};
    const ParameterSet& parameters = *snapshot.parameters();
    const QString variant =
        ParameterLabels::shownValue(parameters, ParameterKey::IOLink_SelectDevice, texts);
    const PortLayout layout =
        PortLayout::fromVariantCode(parameters.value(ParameterKey::IOLink_SelectDevice));
    return TextFormat::printf(texts.text(ReportTexts::Ports), variant, layout.NChannelsA,
                              layout.NChannelsB);
}

// Points into the Check that checkRows was given, so the rows are valid only while that Check
// lives; addChecks uses them at once.
struct CheckRow {
    int caption;
    const CheckResult* result; // null: not run
};

// The checks as the configuration folder runs them before a compile: each that an earlier
// refusal stopped, or all when a file could not be read, is not run.
QList<CheckRow> checkRows(const std::optional<ConfigurationFolder::Check>& check)
{
    // Bank 3 counts as run only when its bytes were produced, and the compile only when bank 3 ran
    // and all four earlier checks passed. For example, if the bytes exist but the topics were
    // refused, the compile row shows not run.
    const bool bank3Run = check && check->bank3Bytes.has_value();
    const bool compileRun = bank3Run && check->parameters.passed && check->ioLink.passed &&
                            check->topics.passed && check->bank3.passed;
    // With no check at all, because the folder could not be read, all five rows are not run.
    return {{ReportTexts::ParameterCheck, check ? &check->parameters : nullptr},
            {ReportTexts::IoLinkCheck, check ? &check->ioLink : nullptr},
            {ReportTexts::TopicCheck, check ? &check->topics : nullptr},
            {ReportTexts::Bank3Check, bank3Run ? &check->bank3 : nullptr},
            {ReportTexts::CompileCheck, compileRun ? &check->compile : nullptr}};
}

void addChecks(ReportDocument& document, const Checks& checks, const TextTable& texts)
{
    document.addHeading(2, texts.text(ReportTexts::Checks));
    ReportDocument::Table& table = document.addTable();
    // Messages are gathered so that they follow the whole table instead of breaking it up.
    QStringList messages;
    for (const auto& [caption, result] : checkRows(checks.check)) {
        const int outcome = !result          ? ReportTexts::NotRun
                            : result->passed ? ReportTexts::Passed
                                             : ReportTexts::Refused;
        // Only a refused check marks its row as a warning; a check that did not run is not
        // flagged.
        table.rows.append({{texts.text(caption), texts.text(outcome)}, result && !result->passed});
        if (result) {
            // Each message is prefixed with its check's caption and ": ", so it can be traced to
            // its row once it is below the table.
            for (const Message& message : result->messages)
                messages.append(texts.text(caption) + QStringLiteral(": ") + message.text);
        }
    }
    for (const QString& message : messages)
        document.addParagraph(message, true);
}
} // namespace

QString lastFlash(const QString& confFolder, const TextTable& texts)
{
    // An empty record path means no flash was ever recorded.
    const QString record = FlashRecord::latest(confFolder);
    std::optional<FlashRecord::Flash> flash;
    try {
        flash = record.isEmpty() ? std::nullopt : FlashRecord::read(record);
    } catch (const KtError& error) {
        // A record that cannot be read puts its error text into the facts cell, and the report is
        // still made.
        return error.text();
    }
    if (!flash)
        return texts.text(ReportTexts::NeverFlashed);
    // The address, the time to the minute, and the outcome, formatted into the facts text.
    return TextFormat::printf(texts.text(ReportTexts::LastFlashFacts), flash->address,
                              flash->time.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                              flash->outcome);
}

Checks runChecks(const ConfigurationSnapshot& snapshot, const QString& appFolder,
                 const TextTable& texts)
{
    Checks checks;
    const ConfigurationFolder folder(snapshot.folder(), appFolder);
    // The system's decimal separator goes to both forms of the check.
    const QChar separator = IoLinkNumbers::systemDecimalSeparator();
    try {
        // The files as the snapshot read them; where one could not be read, the check reads
        // the folder itself and says why, as the windows' check would.
        if (snapshot.parameters() && snapshot.channels() && snapshot.topics())
            checks.check = folder.check({*snapshot.parameters(), *snapshot.channels(),
                                         *snapshot.topics(), snapshot.sources()},
                                        texts, separator);
        else
            checks.check = folder.check(texts, separator);
    } catch (const KtError& error) {
        // The check stays empty, so every row shows not run, and head lists this text with the
        // unreadable files.
        checks.unreadable = error.text();
    }
    return checks;
}

void head(ReportDocument& document, const ConfigurationSnapshot& snapshot, const Checks& checks,
          const TextTable& texts, const QDateTime& now)
{
    document.addHeading(1, document.title);
    ReportDocument::Table& facts = document.addTable();
    facts.rows = {
        {{texts.text(ReportTexts::Configuration), ShownText::path(snapshot.folder())}},
        {{texts.text(ReportTexts::Converter), converterText(snapshot, texts)}},
        {{texts.text(ReportTexts::ToolVersion),
          QString(ProductIdentity::SW_Code + u' ' + ProductIdentity::SW_Version)}},
        {{texts.text(ReportTexts::MadeOn), now.toString(QStringLiteral("yyyy-MM-dd HH:mm"))}},
        {{texts.text(ReportTexts::LastFlash), lastFlash(snapshot.folder(), texts)}}};
    // The check's error is added only when the snapshot did not already report the same text, so a
    // file it failed on is not listed twice.
    QStringList unreadable = snapshot.problems();
    if (!checks.unreadable.isEmpty() && !unreadable.contains(checks.unreadable))
        unreadable.append(checks.unreadable);
    // The checks are written before the unreadable files, so those files appear below the checks
    // table.
    addChecks(document, checks, texts);
    // With nothing unreadable, no heading is written for it.
    if (unreadable.isEmpty())
        return;
    document.addHeading(3, texts.text(ReportTexts::UnreadableFiles));
    for (const QString& problem : unreadable)
        document.addParagraph(problem, true);
}

} // namespace ReportSections
