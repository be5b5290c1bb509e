#include "CompileCommand.h"

#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "compiler/CompileSources.h"
#include "shell/AppState.h"

#include <QDir>
#include <QFileInfo>

int CompileCommand::run(const QStringList& arguments, Context& context) const
{
    if (arguments.size() != 1 || arguments[0].startsWith(u"--")) {
        context.err << "usage: kt40512-cli compile " << usage() << '\n';
        return BadUsageOrInput;
    }
    const QString confFolder = QDir::cleanPath(arguments[0]);
    if (!QFileInfo(confFolder).isDir()) {
        context.err << "kt40512-cli compile: the folder \"" << QDir::toNativeSeparators(confFolder)
                    << "\" does not exist\n";
        return BadUsageOrInput;
    }
    AppState folders;
    folders.setExeFolder(context.appDir);

    BankCompiler compiler;
    try {
        compiler.Compile_Banks(
            CompileSources::fromFolder(confFolder, folders.IOLink_StaDef_Folder));
    } catch (const KtError& error) {
        context.err << "kt40512-cli compile: " << error.text() << '\n';
        return compiler.wasRefused() ? Refused : BadUsageOrInput;
    }
    try {
        for (const BankCompiler::SavedBank& bank : compiler.Save_Banks(confFolder))
            context.out << QDir::toNativeSeparators(bank.path) << ' ' << bank.size << '\n';
    } catch (const KtError& error) {
        context.err << "kt40512-cli compile: " << error.text() << '\n';
        return BadUsageOrInput;
    }
    return Success;
}
