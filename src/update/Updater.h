#pragma once

#include "common/Message.h"

#include <QString>
#include <QtGlobal>

#include <functional>

class TextTable;

struct UpdaterOutcome {
    enum class Kind { Ended, StillRunning, NotStarted } kind = Kind::NotStarted;
    int exitCode = 0; // Ended; a program killed by a signal counts 128 + the signal, as shells do
    QString error;    // NotStarted: the reason (missing file, not executable, ...)
    int systemError = 0; // NotStarted: the system's number for it, 0 when it could not be told
};

// Starting the external updater and waiting for it.
namespace Updater {

constexpr int LimitMs = 150000;

// "Ethernet_Update.exe" on Windows, "Ethernet_Update" elsewhere, beside the executable.
QString updaterPath(const QString& Exe_Folder);

// Starts `program` directly (no shell, no arguments, working folder not set) and waits in an
// event loop, so that a window keeps painting, until it ends or limitMs have passed; progress
// is called with the time waited about every 10 ms. At the limit the updater is left running on
// its own. It shares the caller's standard output and error and reads nothing: a pipe of ours
// would break when we end before it does.
UpdaterOutcome Start_Program(const QString& program, int limitMs,
                             const std::function<void(qint64 elapsedMs)>& progress = {});

// What to tell the user about the outcome: the file and the reason (the system's own text)
// when the updater was not started, a notice when it is still running or ended with another code
// than 0, else that it finished without an error (the busy box alone would vanish without a word).
Message outcomeMessage(const UpdaterOutcome& outcome, const QString& program, int limitMs,
                       const TextTable& texts);

} // namespace Updater
