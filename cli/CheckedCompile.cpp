#include "CheckedCompile.h"

#include "common/KtError.h"
#include "compiler/CompileSources.h"
#include "shell/AppState.h"
#include "texts/TextTable.h"
#include "update/UpdateGate.h"

namespace CheckedCompile {

int compile(const QString& confFolder, bool checked, const QString& prefix,
            CliCommand::Context& context, BankCompiler& compiler)
{
    const auto fail = [&](const QString& text, int status) {
        context.err << prefix << ": " << text << '\n';
        return status;
    };
    AppState folders;
    folders.setExeFolder(context.appDir);
    folders.Texts.Fill_Default_Texts();
    if (checked) {
        try {
            if (const std::optional<Message> refusal =
                    UpdateGate::refusal(confFolder, context.appDir, folders.Texts))
                return fail(refusal->text, CliCommand::Refused);
        } catch (const KtError& error) {
            return fail(error.text(), CliCommand::BadUsageOrInput);
        }
    }
    try {
        compiler.Compile_Banks(
            CompileSources::fromFolder(confFolder, folders.IOLink_StaDef_Folder));
    } catch (const KtError& error) {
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
