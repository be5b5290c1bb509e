#pragma once

#include "compiler/BankCompiler.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The record of a set flashed to a converter, kept under the configuration in
// flashed/<UTC time as 20261213T231500Z>_<address>/: the banks the updater read (bin/), the
// configuration files the compile read and the IODD copies, so that the record is itself a
// configuration folder that checks and compiles; a note of the tool's version, the address and
// the updater's outcome (flash.txt), and the SHA-256 of every file (SHA256SUMS). A record is
// written whole or not at all. It holds the configuration's secrets, as the configuration does.
class FlashRecord final {
public:
    using Banks = std::array<QByteArray, BankCompiler::Bank_Count>;

    static constexpr QLatin1StringView Folder{"flashed"};
    static constexpr QLatin1StringView NoteFile{"flash.txt"};
    static constexpr QLatin1StringView HashFile{"SHA256SUMS"};

    struct Flash {
        QString address; // the plain dotted quad the updater was sent to
        QDateTime time;  // when the updater ended
        int exitCode = 0;
        QString outcome; // what the tool told the user of the updater's end
    };

    // Writes the record of `flash` into confFolder/flashed from sentFolder, the configuration
    // folder whose bin/ the updater read (the configuration itself, or a record sent again),
    // and gives its path. `betweenFiles` is called after each file written (tests stop there).
    // Throws KtError naming the file or folder that could not be written; then no record
    // stands under the record's name.
    static QString write(const QString& confFolder, const QString& sentFolder, const Flash& flash,
                         const std::function<void()>& betweenFiles = {});

    // The record's folder name for a flash: "20261213T231500Z_10.0.0.7".
    static QString name(const QDateTime& time, const QString& address);
    // The flash a record's folder name stands for; none for any other name.
    static std::optional<Flash> fromName(const QString& name);

    // The path of the last record of the configuration, to `address` when one is given; empty
    // when there is none. Folders being written (temporary names) are passed by.
    static QString latest(const QString& confFolder, const QString& address = QString());

    // The flash a record holds, its note read; none when the path is no record.
    static std::optional<Flash> read(const QString& recordFolder);

    // The banks the record holds. Throws KtError naming a bank file that cannot be read.
    static Banks banks(const QString& recordFolder);
};
