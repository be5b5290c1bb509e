/*
 * Compiles every unit of a fleet side by side, each as a single configuration is compiled.
 * UpdateGate runs the checks and fills a BankCompiler with the banks they compiled, and those
 * banks are then saved into the unit's folder. Each unit ends with either a refusal message or
 * none. run gathers these in unit order up to the count the pool began, and messages turns them
 * into a report that ends with a count.
 */
#include "fleet/FleetCompile.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "compiler/BankCompiler.h"
#include "configuration/UpdateGate.h"
#include "fleet/FleetTexts.h"
#include "fleet/UnitPool.h"
#include "iolink/IoLinkNumbers.h"
#include "texts/TextTable.h"

#include <QFileInfo>

#include <algorithm>
#include <vector>

namespace {

// As kt40512-cli compile: the checks, the compile of what they saw, bin swapped whole.
std::optional<Message> compileUnit(const QString& folder, const QString& appFolder,
                                   const TextTable& texts, QChar decimalSeparator)
{
    // A unit folder not made yet is refused without throwing, so the other units are still
    // compiled.
    if (!QFileInfo(folder).isDir())
        return Message::error(
            TextFormat::printf(texts.text(FleetTexts::NotMadeYet), ShownText::path(folder)));
    try {
        BankCompiler compiler;
        // The gate fills compiler only when it refuses nothing, so Save_Banks runs only for a
        // folder that passed its checks.
        if (std::optional<Message> refusal =
                UpdateGate::refusal(folder, appFolder, texts, decimalSeparator, &compiler))
            return refusal;
        compiler.Save_Banks(folder);
    } catch (const KtError& error) {
        // A KtError from reading or saving becomes this unit's refusal, so one failing unit does
        // not stop the others.
        return Message::error(error.text());
    }
    return std::nullopt;
}
} // namespace

bool FleetCompile::Result::passed() const
{
    // With no units and no cancellation this is true, since all_of holds on an empty list.
    return !cancelled &&
           std::all_of(units.begin(), units.end(), [](const Unit& unit) { return !unit.refusal; });
}

FleetCompile::FleetCompile(const FleetFolder& fleet, const QString& appFolder)
    : m_fleet(fleet)
    , m_appFolder(appFolder)
    , m_threads(UnitPool::perMachine())
{}

void FleetCompile::setThreads(int threads)
{
    m_threads = threads;
}

FleetCompile::Result FleetCompile::run(const TextTable& texts, const FleetProgress& progress) const
{
    // Only a missing units folder throws here; a units list that comes back empty gives an empty
    // result that passes.
    if (!QFileInfo(m_fleet.unitsFolder()).isDir())
        throw KtError(
            TextFormat::printf(texts.text(FleetTexts::NoUnits), ShownText::path(m_fleet.path())));
    const QList<FleetFolder::Unit> units = m_fleet.units(texts);
    // The separator is read once before the threads start, because they share the system locale.
    const QChar decimalSeparator = IoLinkNumbers::systemDecimalSeparator();
    std::vector<std::optional<Message>> refusals(std::size_t(units.size()));
    const int begun = UnitPool(m_threads).run(
        int(units.size()),
        [&](int index) {
            refusals[std::size_t(index)] =
                compileUnit(units[index].folder, m_appFolder, texts, decimalSeparator);
        },
        progress);
    Result result;
    // The units not begun are left out of the result, and a shorter count marks the run as
    // cancelled.
    result.cancelled = begun < units.size();
    for (int i = 0; i < begun; ++i)
        result.units.append({units[i].name, refusals[std::size_t(i)]});
    return result;
}

QList<Message> FleetCompile::messages(const Result& result, const TextTable& texts) const
{
    QList<Message> messages;
    int refused = 0;
    for (const Unit& unit : result.units) {
        const QString name = ShownText::text(unit.name);
        if (unit.refusal) {
            ++refused;
            messages.append(Message::error(
                TextFormat::printf(texts.text(FleetTexts::NotCompiled), name, unit.refusal->text)));
        } else {
            messages.append(
                Message::information(TextFormat::printf(texts.text(FleetTexts::Compiled), name)));
        }
    }
    if (result.cancelled)
        messages.append(Message::warning(texts.text(FleetTexts::CompileStopped)));
    // Example: 4 units compiled with 1 refused give the counts 4, 3, 1.
    messages.append(Message::information(
        TextFormat::printf(texts.text(FleetTexts::CompileCount), result.units.size(),
                           result.units.size() - refused, refused)));
    return messages;
}
