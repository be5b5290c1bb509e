#pragma once

#include "CliCommand.h"

// kt40512-cli check CONFIG_DIR: the parameter, IO-Link and topic checks, each as its window runs
// it before saving. Messages (warnings too) go to standard error, one line per check's verdict
// to standard output, then what bank 3 would take; exit status 1 when any check refuses or the
// topics do not fit in bank 3.
class CheckCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("check"); }
    int summary() const override { return 3790; }
    QString usage() const override { return QStringLiteral("CONFIG_DIR"); }
    int run(const QStringList& arguments, Context& context) const override;
};
