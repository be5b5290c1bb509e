/*
 * Derives every path the tool uses from two roots. setExeFolder fixes the application folders.
 * openConfiguration, openFolder and forFolder set Conf_Folder and then call Set_Files, so the
 * three configuration file paths follow the folder they just set.
 */
#include "state/AppState.h"

#include <QDir>

void AppState::setExeFolder(const QString& exeFolder)
{
    // cleanPath drops a trailing separator and collapses "." and "..", so "C:/tool/" gives
    // Master_Folder "C:/tool/MASTER" with no doubled separator.
    Exe_Folder = QDir::cleanPath(exeFolder);
    Master_Folder = Exe_Folder + QStringLiteral("/MASTER");
    Projects_Folder = Exe_Folder + QStringLiteral("/PROJECTS");
    Language_Folder = Exe_Folder + QStringLiteral("/LANGUAGE");
    IODD_Catalog_Folder = Exe_Folder + QStringLiteral("/IODD_Catalog");
    IOLink_StaDef_Folder = Exe_Folder + QStringLiteral("/IOLink_StaDef/");
}

void AppState::createFolders() const
{
    for (const QString& folder : {Master_Folder, Projects_Folder, Language_Folder,
                                  IODD_Catalog_Folder, IOLink_StaDef_Folder}) {
        // mkdir makes only the last level, so each folder needs Exe_Folder to exist; its result is
        // ignored.
        QDir().mkdir(folder);
    }
}

void AppState::openConfiguration(const QString& name)
{
    Conf_Name = name;
    // "Plant1" gives Projects_Folder + "/Plant1"; an empty name clears Conf_Folder, so the file
    // paths become "/ParGen.xml" and the like.
    Conf_Folder = name.isEmpty() ? QString() : Projects_Folder + u'/' + name;
    Set_Files();
}

void AppState::openFolder(const QString& folder, const QString& shownName)
{
    Conf_Name = shownName;
    Conf_Folder = QDir::cleanPath(folder);
    Set_Files();
}

AppState AppState::forFolder(const QString& confFolder, const QString& appFolder)
{
    AppState state;
    state.setExeFolder(appFolder);
    // Conf_Name stays empty here: only the paths matter to such a state.
    state.Conf_Folder = QDir::cleanPath(confFolder);
    state.Set_Files();
    return state;
}

void AppState::Set_Files()
{
    File_ParGen = Conf_Folder + QStringLiteral("/ParGen.xml");
    File_IOLink_SetAccess = Conf_Folder + QStringLiteral("/IOLink_SetAccess.xml");
    File_MQTT_Set_Topic = Conf_Folder + QStringLiteral("/MQTT_Set_Topic.xml");
}
