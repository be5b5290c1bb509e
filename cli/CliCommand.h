#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// One command of kt40512-cli. Each later command (compile, check, dump-bank, insert, remove,
// pin4-mode, condition) is one more subclass registered with the dispatcher.
class CliCommand {
public:
    enum ExitCode { Success = 0, Refused = 1, BadUsageOrInput = 2 };

    struct Context {
        QString appDir; // the application folder: IOLink_StaDef and IODD_Catalog are inside
        QTextStream& out;
        QTextStream& err;
    };

    virtual ~CliCommand() = default;

    virtual QString name() const = 0;
    virtual QString usage() const = 0; // the arguments after the name, for the usage text
    virtual int summary() const = 0;   // the entry that says in one line what the command does
    virtual int run(const QStringList& arguments, Context& context) const = 0;
};
