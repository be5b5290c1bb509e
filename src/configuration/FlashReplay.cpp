/*
 * Decides whether a record may be flashed again. `UpdateGate::refusal` checks the record folder as
 * a configuration and compiles it into `compiled`. Each compiled bank is then compared byte for
 * byte with the recorded one, and the first that differs refuses the record with entry 2163 and
 * its bank number.
 */
#include "configuration/FlashReplay.h"

#include "common/TextFormat.h"
#include "configuration/FlashRecord.h"
#include "configuration/UpdateGate.h"
#include "texts/TextTable.h"

namespace FlashReplay {

std::optional<Message> refusal(const QString& recordFolder, const QString& appFolder,
                               const TextTable& texts)
{
    BankCompiler compiled;
    if (std::optional<Message> refused =
            UpdateGate::refusal(recordFolder, appFolder, texts, &compiled))
        return refused;
    // The recorded banks are read only once the gate has passed, so `compiled` holds a finished
    // compile here.
    const FlashRecord::Banks recorded = FlashRecord::banks(recordFolder);
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number) {
        if (compiled.bank(number) != recorded[size_t(number - 1)])
            return Message::error(TextFormat::printf(texts.text(2163), number));
    }
    return std::nullopt;
}

} // namespace FlashReplay
