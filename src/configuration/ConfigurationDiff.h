#pragma once

#include "configuration/BankComparison.h"
#include "configuration/ConfigurationChange.h"

#include <QList>
#include <QString>
#include <QStringList>

class TextTable;

// What differs between two configuration folders, in the user's terms: the communication
// parameters, the IO-Link channels and the two topic lists, each compared where both sides
// could read its file, and whether the banks compiled in memory from each are the same.
// Neither folder is written.
struct ConfigurationDiff {
    QString before; // the folders, as given
    QString after;
    QList<ConfigurationChange> changes;
    BankComparison banks;
    // Files that could not be read (naming each), and files only one side holds, after their
    // folder.
    QStringList notes;
    // Of the parameters, the channels and the topics, how many could be compared.
    int partsCompared = 0;
    static constexpr int PartCount = 3;

    // Neither the settings nor the banks could be compared at all.
    bool nothingComparable() const { return partsCompared == 0; }
    // Every part compared, no change, and the same banks.
    bool same() const
    {
        return partsCompared == PartCount && changes.isEmpty() &&
               banks.outcome == BankComparison::Outcome::Same;
    }

    static ConfigurationDiff compare(const QString& before, const QString& after,
                                     const QString& appFolder, const TextTable& texts);
};
