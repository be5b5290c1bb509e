#pragma once

#include "common/Message.h"

#include <QString>

#include <optional>

class TextTable;

// Nothing is sent to the device that the tool itself would refuse to save.
namespace UpdateGate {

// Why the configuration folder must not be compiled for an update: it no longer exists (entry
// 1445), or the parameter, IO-Link or topic check refuses it, or its topics do not fit in bank 3
// (that check's error, the checks run in this order as `kt40512-cli check` runs them). Nothing when
// it may go ahead; warnings do not stop it. Throws KtError when one of its files exists but cannot
// be read.
std::optional<Message> refusal(const QString& confFolder, const QString& appFolder,
                               const TextTable& texts);

} // namespace UpdateGate
