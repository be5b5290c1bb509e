#pragma once

#include "common/Message.h"

#include <QString>
#include <QStringList>

struct AppState;

// Configurations are the folders directly inside Projects_Folder; a configuration's name is its
// folder's name and the tool keeps no other list of them.
namespace Configurations {

// Creates the folder `name` with the files of a new configuration (NewConfiguration) and makes
// it the open configuration. The name is used exactly as typed. Refusals carry their message and
// create nothing.
CheckResult createConfiguration(AppState& state, const QString& name);

// The names of the configuration folders, sorted by name regardless of case; hidden folders are
// not listed.
QStringList Load_Existing_Configuration(const QString& projectsFolder);

// Index of the first name in SL equal to name regardless of the case of a-z, or -1.
int Search_Open_Conf(const QStringList& SL, const QString& name);

// The open configuration's folder name (Conf_Folder without Projects_Folder), empty when none.
QString openFolderName(const AppState& state);

} // namespace Configurations
