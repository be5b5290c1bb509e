#pragma once

#include "compiler/BankCompiler.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

// The bank files a unit's bin folder holds, by their SHA-256, and whether the unit's files were
// written after them. Told by the files' times alone, not by compiling: a report over hundreds
// of units looks at each unit's folder, it does not compile it again.
struct UnitBanks {
    // Hexadecimal SHA-256 of each bank file; none where the file is absent.
    std::array<std::optional<QByteArray>, BankCompiler::Bank_Count> hashes;
    // A file the compile reads (the three configuration files, the IODD copies) was written
    // after the oldest bank file.
    bool stale = false;

    bool compiled() const;

    // Throws KtError naming a bank file that exists but cannot be read.
    static UnitBanks of(const QString& unitFolder);
};
