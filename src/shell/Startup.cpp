/*
 * Runs the tool's start-up in a fixed order: the folders beside the executable, the settings, the
 * window placements, the language texts, then the remembered configuration. Load_Setting must run
 * before Load_Language because it sets Language_Name. Conf_Folder is derived from the remembered
 * Conf_Name only after the settings are in. Set_Files runs after Conf_Folder is decided, and the
 * row clipboard starts empty on every start.
 */
#include "shell/Startup.h"

#include "common/FileNames.h"
#include "shell/Configurations.h"
#include "shell/Settings.h"
#include "state/AppState.h"

#include <QFileInfo>

void startApplication(AppState& state, const QString& exeFolder)
{
    state.setExeFolder(exeFolder);
    state.createFolders();
    // Cleared before loading, so a settings file without a project name leaves it empty.
    state.Conf_Name.clear();
    state.Update_Read_Back = true;
    // Leaves a complete set of values even when the file is missing or unreadable.
    Settings::Load_Setting(state);
    state.Places.load(state.placesFile());
    // Language_Name has just been set by Load_Setting, from the file or its default.
    state.Texts.Load_Language(state.Language_Folder, state.Language_Name);

    // The remembered name comes from a file: it may only name a folder inside PROJECTS.
    const QString remembered = state.Conf_Name;
    // Only a name that FileNames::isSingleFolderName accepts is joined to Projects_Folder, and
    // only an existing directory counts.
    const bool folderExists = FileNames::isSingleFolderName(remembered) &&
                              QFileInfo(state.Projects_Folder + u'/' + remembered).isDir();
    // When the folder is gone, Conf_Folder is empty while Conf_Name keeps the remembered text.
    state.Conf_Folder = folderExists ? state.Projects_Folder + u'/' + remembered : QString();
    state.Set_Files();
    state.Row_Clipboard.clear();
}
