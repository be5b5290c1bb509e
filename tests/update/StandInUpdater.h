#pragma once

// The stand-in updater of the update tests (StandInUpdaterProgram.cpp), put where the tool
// starts its updater, and the process it leaves running.

#include <QByteArray>
#include <QString>

namespace StandInUpdater {

// A copy of the stand-in at `path` that follows `steps`, one a line.
void place(const QString& path, const QByteArray& steps);

// Whether the process `pid` still runs (a process that ended and waits to be reaped does not).
bool isRunning(qint64 pid);

// Ends the process `pid`, a stand-in the test started and nothing else.
void end(qint64 pid);

} // namespace StandInUpdater
