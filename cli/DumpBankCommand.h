#pragma once

#include "CliCommand.h"

// kt40512-cli dump-bank FILE [--json] [--show-secrets]: a bank file decoded into its named fields,
// with the checksum and pointers verified; the passwords and the TLS client key are masked
// unless asked for. Exit status 1 when the bank does not verify.
class DumpBankCommand final : public CliCommand {
public:
    QString name() const override { return QStringLiteral("dump-bank"); }
    int summary() const override { return 3794; }
    QString usage() const override { return QStringLiteral("FILE [--json] [--show-secrets]"); }
    int run(const QStringList& arguments, Context& context) const override;
};
