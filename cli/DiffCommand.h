#pragma once

#include "CliCommand.h"

// kt40512-cli diff CONFIG_A CONFIG_B [--html FILE]: what differs between two configurations, in
// the user's terms, and whether they compile to the same banks; with --html the same report as
// one HTML page. kt40512-cli diff CONFIG_DIR --flashed [ADDRESS] [--html FILE] compares the last
// set flashed from the configuration (to ADDRESS, when given) with the configuration as it is
// now; none recorded gives exit status 2. Files that cannot be read are named on standard error and
// the rest is compared. Exit status 0 when both hold the same settings and compile to the same
// banks, 1 when anything differs or a part could not be compared, 2 on bad usage or when nothing
// could be compared.
class DiffCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("diff"); }
    int summary() const override { return 3793; }
    QString usage() const override
    {
        return QStringLiteral(
            "CONFIG_A CONFIG_B [--html FILE] | CONFIG_DIR --flashed [ADDRESS] [--html FILE]");
    }
    int run(const QStringList& arguments, Context& context) const override;
};
