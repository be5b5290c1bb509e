#pragma once

#include "CliCommand.h"

#include "compiler/BankCompiler.h"

// The compile and the save of a device update as kt40512-cli compile and update run them: first
// the checks the configuration's windows run before saving (unless `checked` is false), so
// nothing is sent to a device that the tool itself would refuse. Messages go to standard error
// after "kt40512-cli COMMAND: "; gives Success with the saved banks, or the exit status.
namespace CheckedCompile {

// The checks and the compile only, the banks kept in `compiler` (nothing is written); messages
// after "PREFIX: ".
int compile(const QString& confFolder, bool checked, const QString& prefix,
            CliCommand::Context& context, BankCompiler& compiler);

int run(const QString& confFolder, bool checked, const QString& command,
        CliCommand::Context& context, BankCompiler::SavedBanks& saved);

} // namespace CheckedCompile
