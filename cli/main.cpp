// kt40512-cli: the headless companion of the configurator, sharing its core.

#include "CliDispatcher.h"
#include "CompileCommand.h"
#include "DumpBankCommand.h"
#include "CheckCommand.h"
#include "ConditionCommand.h"
#include "InsertCommand.h"
#include "IoddCommand.h"
#include "Pin4ModeCommand.h"
#include "RemoveCommand.h"

#include "common/NumericLocale.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    useCNumericLocale();

    CliDispatcher dispatcher;
    dispatcher.add(std::make_unique<IoddCommand>());
    dispatcher.add(std::make_unique<CheckCommand>());
    dispatcher.add(std::make_unique<InsertCommand>());
    dispatcher.add(std::make_unique<RemoveCommand>());
    dispatcher.add(std::make_unique<Pin4ModeCommand>());
    dispatcher.add(std::make_unique<ConditionCommand>());
    dispatcher.add(std::make_unique<CompileCommand>());
    dispatcher.add(std::make_unique<DumpBankCommand>());

    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int status = dispatcher.run(arguments, QCoreApplication::applicationDirPath(), out, err);
    out.flush();
    err.flush();
    return status;
}
