#pragma once

#include "CliCommand.h"

// kt40512-cli compile CONFIG_DIR: the compile and the save of a device update; prints the three
// bank files with their sizes.
class CompileCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("compile"); }
    QString usage() const override { return QStringLiteral("CONFIG_DIR"); }
    int run(const QStringList& arguments, Context& context) const override;
};
