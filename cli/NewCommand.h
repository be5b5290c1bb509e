#pragma once

#include "CliCommand.h"

// kt40512-cli new CONFIG_DIR [--variant CODE]: a new configuration in a new or an empty folder,
// named after the folder, with the files the main window's New makes (NewConfiguration): it
// passes `check` and compiles before any edit. Exit status 1 for a folder that holds anything,
// 2 for an unknown variant, a name Windows cannot hold or a folder that cannot be made.
class NewCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("new"); }
    int summary() const override { return 3810; }
    QString usage() const override { return QStringLiteral("CONFIG_DIR [--variant CODE]"); }
    int run(const QStringList& arguments, Context& context) const override;
};
