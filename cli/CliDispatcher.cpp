#include "CliDispatcher.h"

#include "texts/TextTable.h"

#include <QFileInfo>

namespace {
bool asksForHelp(const QString& argument)
{
    return argument == u"--help" || argument == u"-h" || argument == u"/?";
}

// Windows hands a program "C:\conf\"" as C:\conf" (the backslash escapes the closing quote).
// Windows allows no quote in a name, so there the quote is always stray (a folder that `new` is
// to make does not exist yet); elsewhere only when the argument names nothing and the folder
// without it exists.
QString withoutStrayQuote(const QString& argument)
{
    if (!argument.endsWith(u'"'))
        return argument;
#ifdef Q_OS_WIN
    return argument.chopped(1);
#else
    const QString folder = argument.chopped(1);
    return !QFileInfo::exists(argument) && QFileInfo(folder).isDir() ? folder : argument;
#endif
}
} // namespace

void CliDispatcher::add(std::unique_ptr<CliCommand> command)
{
    m_commands.push_back(std::move(command));
}

int CliDispatcher::run(const QStringList& arguments, const QString& defaultAppDir, QTextStream& out,
                       QTextStream& err) const
{
    QString appDir = defaultAppDir;
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == u"--app-dir") {
            if (i + 1 >= arguments.size()) {
                err << "kt40512-cli: --app-dir needs a folder\n";
                printUsage(err);
                return CliCommand::BadUsageOrInput;
            }
            appDir = withoutStrayQuote(arguments[++i]);
        } else if (asksForHelp(arguments[i])) {
            printUsage(out);
            return CliCommand::Success;
        } else {
            rest.append(withoutStrayQuote(arguments[i]));
        }
    }
    if (rest.isEmpty()) {
        printUsage(err);
        return CliCommand::BadUsageOrInput;
    }
    const QString name = rest.takeFirst();
    for (const std::unique_ptr<CliCommand>& command : m_commands) {
        if (command->name() == name) {
            CliCommand::Context context{appDir, out, err};
            return command->run(rest, context);
        }
    }
    err << "kt40512-cli: unknown command \"" << name << "\"\n";
    printUsage(err);
    return CliCommand::BadUsageOrInput;
}

void CliDispatcher::printUsage(QTextStream& stream) const
{
    TextTable texts;
    texts.Fill_Default_Texts();
    stream << "usage: kt40512-cli [--app-dir DIR] COMMAND ARGUMENTS | -h | --help | /?\n";
    for (const std::unique_ptr<CliCommand>& command : m_commands) {
        stream << "  kt40512-cli " << command->name() << ' ' << command->usage() << '\n';
        stream << "      " << texts.text(command->summary()) << '\n';
    }
}
