#include "CliDispatcher.h"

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
            appDir = arguments[++i];
        } else if (arguments[i] == u"--help" || arguments[i] == u"-h") {
            printUsage(out);
            return CliCommand::Success;
        } else {
            rest.append(arguments[i]);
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
    stream << "usage: kt40512-cli [--app-dir DIR] COMMAND ARGUMENTS\n";
    for (const std::unique_ptr<CliCommand>& command : m_commands)
        stream << "  kt40512-cli " << command->name() << ' ' << command->usage() << '\n';
}
