#include "StandInUpdater.h"

#include "support/TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <csignal>
#include <sys/types.h>
#endif

namespace StandInUpdater {

void place(const QString& path, const QByteArray& steps)
{
    // QFile::copy does not overwrite an existing file, so the old copy is removed first.
    QFile::remove(path);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KT_STAND_IN_UPDATER), path)) << path.toStdString();
    TestSupport::writeFile(QFileInfo(path).absolutePath() + QStringLiteral("/stand-in-updater.txt"),
                           steps);
}

bool isRunning(qint64 pid)
{
#ifdef Q_OS_WIN
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process)
        return false;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#else
    const QByteArray stat = TestSupport::readFile(QStringLiteral("/proc/%1/stat").arg(pid));
    // Each /proc/PID/stat line reads "pid (name) state ...", and the name may itself hold ')', so
    // the last one is taken; a file that cannot be read leaves close below 1 and the result false.
    const qsizetype close = stat.lastIndexOf(')');
    // The state letter sits one space after the ')', and 'Z' marks a process that has ended but is
    // not yet reaped.
    return close > 0 && stat.size() > close + 2 && stat[close + 2] != 'Z';
#endif
}

void end(qint64 pid)
{
    ASSERT_GT(pid, 1);
#ifdef Q_OS_WIN
    const HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, static_cast<DWORD>(pid));
    ASSERT_TRUE(process);
    TerminateProcess(process, 1);
    CloseHandle(process);
#else
    ::kill(static_cast<pid_t>(pid), SIGKILL);
#endif
}

} // namespace StandInUpdater
