/*
 * Reads a bank file no larger than its bank can be, and turns a failed or oversized read into a
 * KtError.
 */
#include "compiler/BankFile.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "compiler/BankLayout.h"
#include "texts/TextTable.h"

#include <QFileInfo>

namespace BankFile {

QByteArray read(const QString& path, int bank, const TextTable& texts)
{
    const qint64 largest = BankLayout::largestBank(bank);
    // When no bytes come back, the message shows the file's size beside the limit.
    if (std::optional<QByteArray> bytes = FileBytes::readAtMost(path, largest))
        return *std::move(bytes);
    throw KtError(TextFormat::printf(texts.text(3760), ShownText::path(path),
                                     QFileInfo(path).size(), largest));
}

} // namespace BankFile
