#pragma once

// kt40512-sim run as a user runs it: a process of the test's own, its output read as it comes.
// Every wait is bounded.

#include "support/MosquittoBroker.h"
#include "support/TestSupport.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <qt_windows.h>

#include <psapi.h>
#endif

namespace SimTest {

class Sim final {
public:
    explicit Sim(const QStringList& arguments)
    {
        m_process.start(QStringLiteral(KT_SIM_PROGRAM), arguments);
        m_process.waitForStarted(10000);
    }
    ~Sim()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    bool waitFor(const QByteArray& text, int timeoutMs = 20000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!out().contains(text)) {
            if (waited.elapsed() > timeoutMs || m_process.state() == QProcess::NotRunning)
                return out().contains(text);
            m_process.waitForReadyRead(100);
        }
        return true;
    }
    void send(const QByteArray& line)
    {
        m_process.write(line + '\n');
        m_process.waitForBytesWritten(5000);
    }
    // The exit status once it ended by itself; -1 when it did not within the time.
    int finish(int timeoutMs = 30000)
    {
        if (!m_process.waitForFinished(timeoutMs) || m_process.exitStatus() != QProcess::NormalExit)
            return -1;
        return m_process.exitCode();
    }
    void killNow()
    {
        m_process.kill(); // SIGKILL: no goodbye to the broker
        m_process.waitForFinished(10000);
    }
    // The most memory the running program has held so far (VmHWM, on Windows the peak working
    // set), in kB; -1 when unknown.
    qint64 peakResidentKb() const
    {
#ifdef Q_OS_WIN
        const HANDLE process =
            OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, DWORD(m_process.processId()));
        if (!process)
            return -1;
        PROCESS_MEMORY_COUNTERS counters{};
        const bool read = K32GetProcessMemoryInfo(process, &counters, sizeof counters);
        CloseHandle(process);
        return read ? qint64(counters.PeakWorkingSetSize / 1024) : -1;
#else
        QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                return line.mid(6).trimmed().split(' ').value(0).toLongLong();
        }
        return -1;
#endif
    }
    // What it printed so far, its lines ending in LF on every system.
    QByteArray out()
    {
        m_out += m_process.readAllStandardOutput();
        return TestSupport::printedText(m_out);
    }
    QByteArray err()
    {
        m_err += m_process.readAllStandardError();
        return TestSupport::printedText(m_err);
    }

private:
    QProcess m_process;
    QByteArray m_out;
    QByteArray m_err;
};

} // namespace SimTest
