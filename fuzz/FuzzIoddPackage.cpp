// Makers' zip packages come from anywhere; reading one must never crash, leak or hang, and must
// give either a refusal of the whole package or files whose names are plain file names.

#include "common/KtError.h"
#include "iodd/IoddListing.h"
#include "iodd/IoddPackage.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const IoddPackage package = IoddPackage::fromBytes(bytes);
    // Q_ASSERT is off in this build; the checks must hold in any case.
    if (package.Refused != IoddPackage::Cause::None &&
        (!package.Files.isEmpty() || !package.Refusals.isEmpty()))
        std::abort();
    qint64 total = 0;
    for (const IoddPackage::File& file : package.Files) {
        if (IoddPackage::nameCause(file.Name) != IoddPackage::Cause::None ||
            file.Name.contains(u'/'))
            std::abort();
        total += file.Bytes.size();
        // Each entry as the intake classifies it.
        try {
            IoddListing::read(file.Bytes, file.Name);
        } catch (const KtError&) {
        }
    }
    if (total > IoddPackage::MaxTotalSize)
        std::abort();
    return 0;
}
