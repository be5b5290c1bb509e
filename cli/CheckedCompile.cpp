/*
 * Holds the check, compile and save steps shared by the compile and update commands. compile
 * either lets UpdateGate run the checks and compile into the given compiler, or compiles the
 * folder's sources directly. run then saves the compiler's banks into the configuration folder.
 */
#include "CheckedCompile.h"

#include "common/KtError.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/UpdateGate.h"
#include "texts/TextTable.h"

namespace CheckedCompile {

int compile(const QString& confFolder, bool checked, const QString& prefix,
            CliCommand::Context& context, BankCompiler& compiler)
{
    const auto fail = [&](const QString& text, int status) {
        context.err << prefix << ": " << text << '\n';
        return status;
    };
    TextTable texts;
    texts.Fill_Default_Texts();
    // Returning here without calling Compile_Banks relies on UpdateGate having filled the compiler
    // it was handed.
    if (checked) {
        // The banks the checks let through, compiled from what they saw.
        try {
            if (const std::optional<Message> refusal =
                    UpdateGate::refusal(confFolder, context.appDir, texts, &compiler))
                return fail(refusal->text, CliCommand::Refused);
        } catch (const KtError& error) {
            return fail(error.text(), CliCommand::BadUsageOrInput);
        }
        return CliCommand::Success;
    }
    try {
        compiler.Compile_Banks(ConfigurationFolder(confFolder, context.appDir).sources());
    } catch (const KtError& error) {
        // A KtError after the compiler itself refused gives exit status 1; any other KtError gives
        // 2.
        return fail(error.text(),
                    compiler.wasRefused() ? CliCommand::Refused : CliCommand::BadUsageOrInput);
    }
    return CliCommand::Success;
}

int run(const QString& confFolder, bool checked, const QString& command,
        CliCommand::Context& context, BankCompiler::SavedBanks& saved)
{
    const QString prefix = QStringLiteral("kt40512-cli ") + command;
    BankCompiler compiler;
    // Saving happens only after Success, so a refused or failed compile writes no bank file.
    if (const int status = compile(confFolder, checked, prefix, context, compiler);
        status != CliCommand::Success)
        return status;
    try {
        saved = compiler.Save_Banks(confFolder);
    } catch (const KtError& error) {
        context.err << prefix << ": " << error.text() << '\n';
        return CliCommand::BadUsageOrInput;
    }
    return CliCommand::Success;
}

} // namespace CheckedCompile
