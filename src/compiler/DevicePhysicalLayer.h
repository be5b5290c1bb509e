#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>
#include <optional>

// What bank 2 takes from a device's IODD: the bit-rate code and the minimum cycle time as the
// IODD states it.
struct DevicePhysicalLayer final {
    int bitRateCode = 0;
    int minCycleTime = 0;

    // Looks up the IODD named by a channel (a plain file name): nothing when the file does not
    // exist; throws KtError naming the file when it cannot be read as an IODD.
    using Source = std::function<std::optional<DevicePhysicalLayer>(const QString& fileName)>;

    // Reads `fileName` inside confFolder/IODD: parsed whole and checked to be a device
    // description, the values through TPhysicalLayer's getters. The standard definitions give
    // nothing to these two values; the folder is taken so that callers need not change should
    // they ever do. A file used by several channels is read once per source.
    static Source fromConfiguration(const QString& confFolder,
                                    const QString& standardDefinitionsFolder);
    // The same with the IODDs in ioddFolder.
    static Source fromIoddFolder(const QString& ioddFolder,
                                 const QString& standardDefinitionsFolder);
    // The copies of `copies` (by file name, as a caller read them) from their bytes, any other
    // from `others`; messages name the copies inside ioddFolder.
    static Source fromBytes(QHash<QString, QByteArray> copies, const QString& ioddFolder,
                            Source others);
    // No device file is ever found: channels compile without bit rate and cycle time.
    static Source none();
};
