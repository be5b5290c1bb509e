#include "CliDispatcher.h"

#include "texts/TextTable.h"

#include <QFileInfo>

namespace {
bool asksForHelp(const QString& argument)
{
    return argument == u"--help" || argument == u"-h" || argument == u"/?";
}

// Windows hands a program "C:\conf\"" as C:\conf" (the backslash escapes the closing quote). Such
// an argument is read as the folder it names, unless a file of that very name exists.
QString withoutStrayQuote(const QString& argument)
{
    if (!argument.endsWith(u'"') || QFileInfo::exists(argument))
        return argument;
    const QString folder = argument.chopped(1);
    return QFileInfo(folder).isDir() ? folder : argument;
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
