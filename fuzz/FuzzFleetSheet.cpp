// A fleet's sheet comes from a spreadsheet program or an editor; reading one must never crash,
// and a sheet it takes must hold only units that can be folders on Windows, each once.

#include "common/FileNames.h"
#include "fleet/FleetSheet.h"
#include "texts/TextTable.h"

#include <QByteArray>
#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const TextTable texts = [] {
        TextTable table;
        table.Fill_Default_Texts();
        return table;
    }();
    const FleetSheet::Result result =
        FleetSheet::parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)),
                          QStringLiteral("units.csv"), texts);
    // Q_ASSERT is off in this build; the checks must hold in any case.
    if (result.refusal && !result.rows.isEmpty())
        std::abort();
    QSet<QString> names;
    for (const FleetRow& row : result.rows) {
        if (row.name.isEmpty() || FileNames::windowsProblem(row.name) ||
            !FileNames::isSingleFolderName(row.name))
            std::abort();
        if (row.topicPrefix && (row.topicPrefix->isEmpty() || row.topicPrefix->contains(u'/')))
            std::abort();
        const QString folded = row.name.toCaseFolded();
        if (names.contains(folded))
            std::abort();
        names.insert(folded);
    }
    return 0;
}
