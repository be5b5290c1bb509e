#pragma once

#include <QList>
#include <QStringList>
#include <QtGlobal>

class ConfigurationSnapshot;

// Whether two configurations compile to the same three banks, byte for byte.
struct BankComparison {
    // NotCompared: a file of either side could not be read, or the compiler refused both.
    enum class Outcome { Same, Differ, NotCompared };
    struct Sizes {
        int bank = 0; // 1 to 3
        qint64 before = 0;
        qint64 after = 0;
        friend bool operator==(const Sizes&, const Sizes&) = default;
    };

    Outcome outcome = Outcome::NotCompared;
    QList<Sizes> differing; // the banks whose bytes differ, when both compiled
    // Why the compiler refused a side, after its folder.
    QStringList refusals;

    static BankComparison between(const ConfigurationSnapshot& before,
                                  const ConfigurationSnapshot& after);
};
