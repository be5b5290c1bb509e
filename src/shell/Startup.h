#pragma once

#include <QString>

struct AppState;

// The start-up of the tool before any window sets its texts: the folders beside the executable,
// the settings, the text table in the chosen language and the configuration remembered from the
// last run (opened only when its folder still exists).
void startApplication(AppState& state, const QString& exeFolder);
