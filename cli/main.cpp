// kt40512-cli: the headless companion of the configurator, sharing its core.

#include "BrokerTestCommand.h"
#include "CatalogCommand.h"
#include "CheckCommand.h"
#include "CliDispatcher.h"
#include "CompileCommand.h"
#include "ConditionCommand.h"
#include "DiffCommand.h"
#include "DrawingPlatform.h"
#include "DumpBankCommand.h"
#include "FleetCommand.h"
#include "InsertCommand.h"
#include "IoddCommand.h"
#include "MapCommand.h"
#include "NewCommand.h"
#include "PackCommand.h"
#include "Pin4ModeCommand.h"
#include "RemoveCommand.h"
#include "ReportCommand.h"
#include "ShownConsole.h"
#include "UpdateCommand.h"
#include "WatchCommand.h"

#include "common/NumericLocale.h"
#include "common/RuntimeFolder.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

// Picks the application class from the raw arguments, switches to the C numeric locale, registers
// every command with the dispatcher, and returns whatever status the dispatcher gives for the
// arguments.
int main(int argc, char** argv)
{
    // Only a picture needs the graphical application (for fonts); it never needs a display.
    std::optional<RuntimeFolder> runtimeFolder; // outlives the application
    std::unique_ptr<QCoreApplication> application;
    QStringList given;
    // The arguments are read from argv because the choice of application class depends on them,
    // and QCoreApplication::arguments() needs an application to exist first.
    for (int i = 1; i < argc; ++i)
        given.append(QString::fromLocal8Bit(argv[i]));
    if (MapCommand::drawsPicture(given) || ReportCommand::drawsPicture(given)) {
        // The runtime folder and the drawing platform are set up before the QGuiApplication is
        // built, and only when a picture is to be drawn.
        runtimeFolder.emplace();
        DrawingPlatform::choose();
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Called after the application is built, since constructing a QCoreApplication can set the
    // process locale from the environment on Unix.
    useCNumericLocale();

    CliDispatcher dispatcher;
    dispatcher.add(std::make_unique<NewCommand>());
    dispatcher.add(std::make_unique<IoddCommand>());
    dispatcher.add(std::make_unique<CatalogCommand>());
    dispatcher.add(std::make_unique<CheckCommand>());
    dispatcher.add(std::make_unique<InsertCommand>());
    dispatcher.add(std::make_unique<RemoveCommand>());
    dispatcher.add(std::make_unique<Pin4ModeCommand>());
    dispatcher.add(std::make_unique<ConditionCommand>());
    dispatcher.add(std::make_unique<CompileCommand>());
    dispatcher.add(std::make_unique<DumpBankCommand>());
    dispatcher.add(std::make_unique<MapCommand>());
    dispatcher.add(std::make_unique<PackCommand>());
    dispatcher.add(std::make_unique<DiffCommand>());
    dispatcher.add(std::make_unique<ReportCommand>());
    dispatcher.add(std::make_unique<UpdateCommand>());
    dispatcher.add(std::make_unique<BrokerTestCommand>());
    dispatcher.add(std::make_unique<WatchCommand>());
    dispatcher.add(std::make_unique<FleetCommand>());

    // Both streams write through ShownConsole devices that wrap the C streams, so commands only
    // ever see a QTextStream.
    ShownConsole outConsole(stdout);
    ShownConsole errConsole(stderr);
    QTextStream out(&outConsole);
    QTextStream err(&errConsole);
    QStringList arguments = QCoreApplication::arguments();
    // The first argument is the program path; the dispatcher gets only what follows it.
    arguments.removeFirst();
    const int status = dispatcher.run(arguments, QCoreApplication::applicationDirPath(), out, err);
    // Flushed here so every buffered line reaches its stream before the status is returned.
    out.flush();
    err.flush();
    return status;
}
