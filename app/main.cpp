#include "common/NumericLocale.h"
#include "common/RuntimeFolder.h"
#include "shell/TFFabricoreFirmWare.h"
#include "state/AppState.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    const RuntimeFolder runtimeFolder; // outlives the application
    QApplication application(argc, argv);
    useCNumericLocale();
    // Every window shows the application's icon in its title bar and in the task bar.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/kt40512.svg")));

    AppState state;
    // The tool keeps its folders and settings beside the executable: the folder is portable.
    TFFabricoreFirmWare mainWindow(state, QCoreApplication::applicationDirPath());
    mainWindow.show();
    return application.exec();
}
