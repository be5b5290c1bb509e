#pragma once

#include "common/Message.h"
#include "compiler/BankDump.h"
#include "compiler/TMQTT.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class TextTable;

// The three banks the simulator runs, decoded by the bank decoder of dump-bank. A bank that does
// not verify (checksum, reset contents, pointers) is refused with its first failing check.
struct SimBanks final {
    TMQTT broker;
    std::vector<BankDump::Channel> channels;
    std::optional<Message> refusal;

    // bank1.bin, bank2.bin, bank3.bin in that order.
    static SimBanks decode(const std::array<QByteArray, 3>& banks, const TextTable& texts);
    // The three files of a folder.
    static SimBanks readFolder(const QString& folder, const TextTable& texts);
};
