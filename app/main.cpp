#include "common/NumericLocale.h"
#include "common/RuntimeFolder.h"
#include "shell/TFFabricoreFirmWare.h"
#include "state/AppState.h"

#include <QApplication>

int main(int argc, char** argv)
{
    const RuntimeFolder runtimeFolder; // outlives the application
    QApplication application(argc, argv);
    useCNumericLocale();

    AppState state;
    // The tool keeps its folders and settings beside the executable: the folder is portable.
    TFFabricoreFirmWare mainWindow(state, QCoreApplication::applicationDirPath());
    mainWindow.show();
    return application.exec();
}
