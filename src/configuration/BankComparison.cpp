/*
 * Compares two configuration snapshots bank by bank. The refusal text of each side is first
 * collected with that side's folder. If either side has no banks, the comparison stops early.
 * Otherwise each pair of banks is compared byte for byte, and the sizes of the banks that differ
 * are recorded.
 */
#include "configuration/BankComparison.h"

#include "common/ShownText.h"
#include "configuration/ConfigurationSnapshot.h"

BankComparison BankComparison::between(const ConfigurationSnapshot& before,
                                       const ConfigurationSnapshot& after)
{
    BankComparison comparison;
    for (const ConfigurationSnapshot* side : {&before, &after}) {
        if (!side->refusal().isEmpty()) {
            comparison.refusals.append(ShownText::path(side->folder()) + QStringLiteral(": ") +
                                       side->refusal());
        }
    }
    const std::optional<ConfigurationSnapshot::Banks>& was = before.banks();
    const std::optional<ConfigurationSnapshot::Banks>& is = after.banks();
    if (!was && !is)
        return comparison;
    // One side compiles and the other is refused: that is a difference, not a failure to compare.
    if (!was || !is) {
        // Picks the side without banks. If it carries a refusal, the compiler rejected it while
        // the other side compiled, so the outcome is Differ. No banks and no refusal gives
        // NotCompared.
        const bool refused = !(was ? after : before).refusal().isEmpty();
        comparison.outcome = refused ? Outcome::Differ : Outcome::NotCompared;
        return comparison;
    }
    // Banks are numbered from 1 in the Sizes record, so index bank - 1.
    for (int bank = 1; bank <= int(was->size()); ++bank) {
        const QByteArray& a = (*was)[size_t(bank - 1)];
        const QByteArray& b = (*is)[size_t(bank - 1)];
        if (a != b)
            comparison.differing.append({bank, a.size(), b.size()});
    }
    comparison.outcome = comparison.differing.isEmpty() ? Outcome::Same : Outcome::Differ;
    return comparison;
}
