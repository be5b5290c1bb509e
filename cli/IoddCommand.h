#pragma once

#include "CliCommand.h"

// kt40512-cli iodd FILE [--json]: what the reader understood of an IODD file, read in full with
// the standard definitions of the application folder.
class IoddCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("iodd"); }
    int summary() const override { return 3796; }
    QString usage() const override { return QStringLiteral("FILE [--json]"); }
    int run(const QStringList& arguments, Context& context) const override;
};
