#pragma once

struct AppState;

// The settings file Fabricor.xml beside the executable: the last configuration, the last device
// address, the language and four option flags.
namespace Settings {

// Fills the settings of state from its settings file. Every value is read on its own: a missing
// file, a file that is not well-formed or a missing element gives that value's default, silently.
void Load_Setting(AppState& state);

// Replaces the settings file with the settings of state. Throws KtError when the file cannot be
// written; the old file then stays whole.
void Save_Setting(const AppState& state);

} // namespace Settings
