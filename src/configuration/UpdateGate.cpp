/*
 * Decides whether a configuration folder may be compiled for an update by running the folder's
 * full check. On success it hands the banks compiled by that same check to a caller that asks for
 * them.
 */
#include "configuration/UpdateGate.h"

#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationFolder.h"
#include "iolink/IoLinkNumbers.h"
#include "texts/TextTable.h"

#include <QFileInfo>

namespace UpdateGate {

std::optional<Message> refusal(const QString& confFolder, const QString& appFolder,
                               const TextTable& texts, BankCompiler* banks)
{
    // This form reads the system's decimal separator on every call.
    return refusal(confFolder, appFolder, texts, IoLinkNumbers::systemDecimalSeparator(), banks);
}

std::optional<Message> refusal(const QString& confFolder, const QString& appFolder,
                               const TextTable& texts, QChar decimalSeparator, BankCompiler* banks)
{
    // A folder that no longer exists is refused before anything tries to read it.
    if (!QFileInfo(confFolder).isDir()) {
        return Message::error(TextFormat::printf(texts.text(1445), ShownText::path(confFolder)));
    }
    ConfigurationFolder::Check check =
        ConfigurationFolder(confFolder, appFolder).check(texts, decimalSeparator);
    if (std::optional<Message> refused = check.refusal())
        return refused;
    // The banks are moved out only when nothing is refused, so after a refusal the caller's
    // compiler is left as it was.
    if (banks)
        *banks = std::move(check.banks);
    return std::nullopt;
}

} // namespace UpdateGate
