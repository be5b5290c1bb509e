#pragma once

#include "CliCommand.h"

#include <QStringList>
#include <QTextStream>

#include <memory>
#include <vector>

// Picks the command by its name and hands it the remaining arguments. The option
// "--app-dir DIR" may stand anywhere; without it the application folder is defaultAppDir.
// "-h", "--help" and Windows' "/?" anywhere print the help: each command's arguments and what
// it does.
class CliDispatcher final {
public:
    void add(std::unique_ptr<CliCommand> command);
    int run(const QStringList& arguments, const QString& defaultAppDir, QTextStream& out,
            QTextStream& err) const;

private:
    void printUsage(QTextStream& stream) const;

    std::vector<std::unique_ptr<CliCommand>> m_commands;
};
