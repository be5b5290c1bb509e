#pragma once

#include "CliCommand.h"

// kt40512-cli compile CONFIG_DIR [--unchecked]: the compile and the save of a device update,
// after the parameter, IO-Link and topic checks unless --unchecked is given; prints the three
// bank files with their sizes.
class CompileCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("compile"); }
    int summary() const override { return 3791; }
    QString usage() const override { return QStringLiteral("CONFIG_DIR [--unchecked]"); }
    int run(const QStringList& arguments, Context& context) const override;
};
