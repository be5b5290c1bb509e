#pragma once

// The application state a window benchmark starts from: an application folder of its own with
// the default texts and one new configuration, as a user has it after step 1.

#include "state/AppState.h"
#include "shell/Configurations.h"

#include <QString>

namespace BenchSupport {

// False when the configuration cannot be made.
inline bool openNewConfiguration(AppState& state, const QString& exeFolder)
{
    state.setExeFolder(exeFolder);
    state.createFolders();
    state.Texts.Fill_Default_Texts();
    return Configurations::createConfiguration(state, QStringLiteral("Bench")).passed;
}

} // namespace BenchSupport
