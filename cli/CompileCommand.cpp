/*
 * Reads the compile command's arguments, hands the folder to CheckedCompile::run, then lists each
 * saved bank's path and size.
 */
#include "CompileCommand.h"

#include "CheckedCompile.h"
#include "common/ShownText.h"

#include <QDir>
#include <QFileInfo>

int CompileCommand::run(const QStringList& arguments, Context& context) const
{
    QStringList rest = arguments;
    // removeAll lets --unchecked stand anywhere and more than once. What remains must be exactly
    // one folder, not an option.
    const bool unchecked = rest.removeAll(QStringLiteral("--unchecked")) > 0;
    if (rest.size() != 1 || rest[0].startsWith(u"--")) {
        context.err << "usage: kt40512-cli compile " << usage() << '\n';
        return BadUsageOrInput;
    }
    // cleanPath drops trailing separators and dot parts before the folder is checked and passed
    // on.
    const QString confFolder = QDir::cleanPath(rest[0]);
    if (!QFileInfo(confFolder).isDir()) {
        context.err << "kt40512-cli compile: the folder \"" << ShownText::path(confFolder)
                    << "\" does not exist\n";
        return BadUsageOrInput;
    }
    BankCompiler::SavedBanks saved;
    const int status = CheckedCompile::run(confFolder, !unchecked, name(), context, saved);
    if (status != Success)
        return status;
    for (const BankCompiler::SavedBank& bank : saved)
        context.out << ShownText::path(bank.path) << ' ' << bank.size << '\n';
    return Success;
}
