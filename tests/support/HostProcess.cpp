#include "support/HostProcess.h"

#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

namespace TestSupport {

namespace {

constexpr int Poll_Ms = 20;

// Starts `script` in the build machine's shell with the arguments given ($0, $1, ...) and waits
// (at most timeoutMs) for the file `done`, which the script writes last.
bool runShell(const QString& script, const QStringList& arguments, const QString& done,
              int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QProcess shell;
    shell.start(hostProgram(QStringLiteral("sh")),
                QStringList{QStringLiteral("-c"), script} + arguments);
    shell.waitForFinished(timeoutMs);
    while (!QFileInfo::exists(done) && !deadline.hasExpired())
        QThread::msleep(Poll_Ms);
    return QFileInfo::exists(done);
}

// A name the script can quote: the host's name of a file of the test's temporary folder.
QString quoted(const QString& path)
{
    return QLatin1Char('\'') + hostFileName(path) + QLatin1Char('\'');
}

} // namespace

HostRun runHost(const QString& program, const QStringList& arguments, const QString& folder,
                int timeoutMs)
{
    QTemporaryDir files;
    const QString output = files.filePath(QStringLiteral("output"));
    const QString errors = files.filePath(QStringLiteral("errors"));
    const QString status = files.filePath(QStringLiteral("status"));
    const QString enter =
        folder.isEmpty() ? QString() : QStringLiteral("cd %1 && ").arg(quoted(folder));
    const QString script =
        enter + QStringLiteral(R"("$0" "$@" >%1 2>%2; echo $? >%3.part && mv %3.part %3)")
                    .arg(quoted(output), quoted(errors), quoted(status));
    HostRun run;
    if (!runShell(script, QStringList{hostFileName(hostProgram(program))} + arguments, status,
                  timeoutMs))
        return run;
    run.status = readFile(status).trimmed().toInt();
    run.output = readFile(output);
    run.errors = readFile(errors);
    return run;
}

HostProcess::HostProcess(const QString& program, const QStringList& arguments)
{
    const QString pid = m_dir.filePath(QStringLiteral("pid"));
    const QString script =
        QStringLiteral(R"("$0" "$@" >%1 2>&1 </dev/null & echo $! >%2.part && mv %2.part %2)")
            .arg(quoted(m_dir.filePath(QStringLiteral("output"))), quoted(pid));
    if (runShell(script, QStringList{hostFileName(hostProgram(program))} + arguments, pid, 10000))
        m_pid = readFile(pid).trimmed().toLongLong();
}

HostProcess::~HostProcess()
{
    if (m_pid <= 0)
        return;
    // Asked to end, then waited for (a zombie has ended), then, when it would not, killed.
    runHost(QStringLiteral("sh"),
            {QStringLiteral("-c"), QStringLiteral(R"(kill "$0" 2>/dev/null; i=0
while [ $i -lt 100 ] && kill -0 "$0" 2>/dev/null && ! grep -qs '^[0-9]* (.*) Z' /proc/"$0"/stat; do
  sleep 0.05; i=$((i + 1))
done
[ $i -lt 100 ] || kill -9 "$0" 2>/dev/null; true)"),
             QString::number(m_pid)});
}

QByteArray HostProcess::output() const
{
    // The background shell opens the file as it starts the program, which may come after the
    // program's id is known: until then nothing has been printed.
    const QString path = m_dir.filePath(QStringLiteral("output"));
    return QFileInfo::exists(path) ? readFile(path) : QByteArray();
}

bool HostProcess::waitFor(const QByteArray& text, qsizetype count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    while (output().count(text) < count) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(Poll_Ms);
    }
    return true;
}

} // namespace TestSupport
