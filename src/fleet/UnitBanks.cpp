/*
 * Finds a unit's compiled banks and whether they are older than the files the compile reads. of
 * reads each bank from 1 to Bank_Count that exists and keeps its hash in the slot for its number.
 * It marks the banks stale when any source was written after the oldest bank. compiled tells
 * whether any slot holds a hash.
 */
#include "fleet/UnitBanks.h"

#include "common/FileBytes.h"
#include "common/FileStamp.h"
#include "configuration/ConfigurationSnapshot.h"
#include "fleet/FleetRecord.h"

#include <QLatin1StringView>

#include <algorithm>
#include <limits>

namespace {
// The latest time a file the compile reads was written; the lowest stamp when there is none.
qint64 newestSource(const QString& unitFolder)
{
    using File = ConfigurationSnapshot::File;
    qint64 newest = std::numeric_limits<qint64>::min();
    for (const File file : {File::ParGen, File::SetAccess, File::Topics}) {
        const FileStamp stamp =
            FileStamp::of(unitFolder + u'/' + ConfigurationSnapshot::fileName(file));
        // Only stamps with a size of zero or more count; when none do, the lowest value stays, and
        // no bank can be older than it.
        if (stamp.size >= 0)
            newest = std::max(newest, stamp.modified);
    }
    FileStamp::forEachIn(unitFolder + QStringLiteral("/IODD"), QLatin1StringView(".xml"),
                         [&newest](const QString&, const FileStamp& stamp) {
                             if (stamp.size >= 0)
                                 newest = std::max(newest, stamp.modified);
                             return true;
                         });
    return newest;
}
} // namespace

bool UnitBanks::compiled() const
{
    return std::ranges::any_of(hashes, [](const auto& hash) { return hash.has_value(); });
}

UnitBanks UnitBanks::of(const QString& unitFolder)
{
    UnitBanks banks;
    qint64 oldestBank = std::numeric_limits<qint64>::max();
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number) {
        const QString path = BankCompiler::bankPath(unitFolder, number);
        const std::optional<QByteArray> bytes = FileBytes::readIfPresent(path);
        if (!bytes)
            continue;
        // The slot is number - 1, so bank 1 fills hashes[0]; a bank that is not there leaves its
        // slot empty instead of shifting the others.
        banks.hashes[std::size_t(number - 1)] = FleetRecord::hash(*bytes);
        oldestBank = std::min(oldestBank, FileStamp::of(path).modified);
    }
    // Only compiled banks can be stale. The oldest bank is compared, so one bank left from an
    // earlier compile makes the whole set stale: banks written at 100 and 200 with a source at 150
    // are stale.
    banks.stale = banks.compiled() && newestSource(unitFolder) > oldestBank;
    return banks;
}
