#pragma once

#include "common/Message.h"

#include <QChar>
#include <QString>

#include <optional>

class BankCompiler;
class TextTable;

// Nothing is sent to the device that the tool itself would refuse to save.
namespace UpdateGate {

// Why the configuration folder must not be compiled for an update: it no longer exists (entry
// 1445), or a check of the folder refuses it (the error that ended it, the checks run in the
// order `kt40512-cli check` runs them, the compile in memory last). Nothing when it may go
// ahead; then `banks`, when given, receives the banks compiled from what the checks saw.
// Warnings do not stop it. Throws KtError when one of its files exists but cannot be read.
std::optional<Message> refusal(const QString& confFolder, const QString& appFolder,
                               const TextTable& texts, BankCompiler* banks = nullptr);

// The same with the decimal separator of the user's numbers given: the system's is read once by
// a caller that checks many folders on several threads, since the system locale is shared.
std::optional<Message> refusal(const QString& confFolder, const QString& appFolder,
                               const TextTable& texts, QChar decimalSeparator,
                               BankCompiler* banks = nullptr);

} // namespace UpdateGate
