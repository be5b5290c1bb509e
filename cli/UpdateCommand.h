#pragma once

#include "CliCommand.h"

// kt40512-cli update CONFIG_DIR --ip A.B.C.D [--option 0|1|2] [--no-read-back]
// [--from-flashed RECORD]: the device update without the window. Compiles and saves the banks
// (after the checks), tests the address, writes the job into the application folder, starts the
// updater found there and waits for it; one line per step. A successful update is recorded
// under CONFIG_DIR/flashed. With --from-flashed the banks of a record (a path, or a record's name
// under CONFIG_DIR/flashed) are sent again to the address given, and only when the record's
// files check and compile to them byte for byte. Exit status 0 when the updater ran and ended
// with code 0 and the flash was recorded, 1 when a step refused or the record could not be
// written. The settings file is never written.
class UpdateCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("update"); }
    int summary() const override { return 3802; }
    QString usage() const override
    {
        return QStringLiteral("CONFIG_DIR --ip A.B.C.D [--option 0|1|2] [--no-read-back] "
                              "[--from-flashed RECORD]");
    }
    int run(const QStringList& arguments, Context& context) const override;
};
