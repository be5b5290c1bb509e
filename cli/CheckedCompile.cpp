#include "CheckedCompile.h"

#include "common/KtError.h"
#include "compiler/CompileSources.h"
#include "shell/AppState.h"
#include "texts/TextTable.h"
#include "update/UpdateGate.h"

namespace CheckedCompile {

int run(const QString& confFolder, bool checked, const QString& command,
        CliCommand::Context& context, BankCompiler::SavedBanks& saved)
{
    const auto fail = [&](const QString& text, int status) {
        context.err << "kt40512-cli " << command << ": " << text << '\n';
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
    BankCompiler compiler;
    try {
        compiler.Compile_Banks(
            CompileSources::fromFolder(confFolder, folders.IOLink_StaDef_Folder));
    } catch (const KtError& error) {
        return fail(error.text(),
                    compiler.wasRefused() ? CliCommand::Refused : CliCommand::BadUsageOrInput);
    }
    try {
        saved = compiler.Save_Banks(confFolder);
    } catch (const KtError& error) {
        return fail(error.text(), CliCommand::BadUsageOrInput);
    }
    return CliCommand::Success;
}

} // namespace CheckedCompile
