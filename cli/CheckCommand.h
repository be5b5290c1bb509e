#pragma once

#include "CliCommand.h"

// kt40512-cli check CONFIG_DIR: the parameter, IO-Link and topic checks, each as its window runs
// it before saving. Messages go to standard error, one line per check's verdict to standard
// output; exit status 1 when any check refuses.
class CheckCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("check"); }
    QString usage() const override { return QStringLiteral("CONFIG_DIR"); }
    int run(const QStringList& arguments, Context& context) const override;
};
