#pragma once

#include "common/Message.h"

#include <QString>

#include <optional>

class TextTable;

// Whether a recorded flash may be sent again: its files must pass the checks of a configuration
// and compile, in memory, to the banks it recorded, byte for byte, so that what is sent again is
// what the record says was sent.
namespace FlashReplay {

// Why the record must not be sent: the check that refused its files, or the first bank its files
// no longer compile to (entry 2163). Nothing when it may be sent. Throws KtError when one of
// its files cannot be read.
std::optional<Message> refusal(const QString& recordFolder, const QString& appFolder,
                               const TextTable& texts);

} // namespace FlashReplay
