#pragma once

// Programs of the build machine run by a test, on Linux and under Wine alike. Wine starts a Linux
// program without a handle to wait on or a pipe to read from, so each runs in a shell that sends
// its output to files and notes, once it has ended, its exit status, or, for a program left
// running, its process id, by which the test ends it.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace TestSupport {

struct HostRun {
    int status = -1; // -1: it did not end within the time
    QByteArray output;
    QByteArray errors;
};

// Runs `program` (a name for hostProgram) to its end in `folder` (the test's name of it; the
// current folder when empty). Files among the arguments are given by hostFileName.
HostRun runHost(const QString& program, const QStringList& arguments, const QString& folder = {},
                int timeoutMs = 60000);

// A program of the build machine left running in the background, its standard output and errors
// going to one file; ended by its process id when the object goes.
class HostProcess final {
public:
    HostProcess(const QString& program, const QStringList& arguments);
    ~HostProcess();
    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool started() const { return m_pid > 0; }
    // What it printed so far.
    QByteArray output() const;
    // Waits (at most timeoutMs) until `text` has been printed `count` times.
    bool waitFor(const QByteArray& text, qsizetype count = 1, int timeoutMs = 10000) const;

private:
    QTemporaryDir m_dir;
    qint64 m_pid = 0;
};

} // namespace TestSupport
