/*
 * Runs the external updater as a child process and waits for it in a local event loop, with a
 * timer reporting the time waited. It then describes what happened as an UpdaterOutcome, which
 * outcomeMessage turns into a message for the user. Start_Program owns the process object unless
 * the limit comes first, in which case leaveRunning keeps the object until the process finishes.
 */
#include "update/Updater.h"

#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"
#include "update/StartFailure.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace Updater {

namespace {
constexpr int PollMs = 10;
// Added to the exit code of a crashed process, so that a crash with code 9 reports 137, as shells
// count a signal.
constexpr int SignalExitBase = 128;

// The process object stays alive without an owner until the updater ends: destroying it would
// kill the updater. (Its connections to the wait's loop end with the loop.)
void leaveRunning(QProcess* process)
{
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
}

UpdaterOutcome ended(const QProcess& process)
{
    UpdaterOutcome outcome;
    outcome.kind = UpdaterOutcome::Kind::Ended;
    outcome.exitCode = process.exitStatus() == QProcess::CrashExit
                           ? SignalExitBase + process.exitCode()
                           : process.exitCode();
    return outcome;
}
} // namespace

QString updaterPath(const QString& Exe_Folder)
{
#ifdef Q_OS_WIN
    return Exe_Folder + QStringLiteral("/Ethernet_Update.exe");
#else
    return Exe_Folder + QStringLiteral("/Ethernet_Update");
#endif
}

UpdaterOutcome Start_Program(const QString& program, int limitMs,
                             const std::function<void(qint64 elapsedMs)>& progress)
{
    // No parent, because the object must outlive this function when the updater is left running;
    // on the other paths it is deleted by hand.
    auto* process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());

    QEventLoop loop;
    bool failedToStart = false;
    QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    // Only a failed start ends the wait here, since in that case finished is never emitted.
    QObject::connect(process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            failedToStart = true;
            loop.quit();
        }
    });
    QElapsedTimer clock;
    QTimer poll;
    poll.setInterval(PollMs);
    bool atLimit = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        const qint64 elapsed = clock.elapsed();
        if (progress)
            progress(elapsed);
        // With limitMs 150000, the loop ends on the first 10 ms tick at or past 150 s, and
        // progress is called on that tick too.
        if (elapsed >= limitMs) {
            atLimit = true;
            loop.quit();
        }
    });

    clock.start();
    process->start(program, {});
    // A start that fails at once has already said so.
    if (!failedToStart && process->state() != QProcess::NotRunning) {
        poll.start();
        loop.exec();
    }

    UpdaterOutcome outcome;
    if (failedToStart) {
        outcome.error = process->errorString();
        outcome.systemError = StartFailure::systemError(program);
        delete process;
    } else if (process->state() == QProcess::NotRunning) {
        outcome = ended(*process);
        delete process;
    } else {
        // The loop quits only on finished, on a failed start or at the limit, so a process still
        // running here means the limit was reached.
        Q_ASSERT(atLimit);
        outcome.kind = UpdaterOutcome::Kind::StillRunning;
        leaveRunning(process);
    }
    return outcome;
}

Message outcomeMessage(const UpdaterOutcome& outcome, const QString& program, int limitMs,
                       const TextTable& texts)
{
    const QString shown = ShownText::path(program);
    switch (outcome.kind) {
    case UpdaterOutcome::Kind::NotStarted:
        // A known system error number gives the reason in the table's own words; with 0, the
        // process's own error text is shown.
        return Message::error(TextFormat::printf(
            texts.text(1441), shown,
            outcome.systemError != 0 ? StartFailure::reason(outcome.systemError, texts)
                                     : outcome.error));
    case UpdaterOutcome::Kind::StillRunning:
        // The limit is shown in whole seconds: 150000 ms gives 150.
        return Message::warning(TextFormat::printf(texts.text(1442), shown, limitMs / 1000));
    case UpdaterOutcome::Kind::Ended:
        break;
    }
    if (outcome.exitCode == 0)
        return Message::information(texts.text(1453));
    return Message::warning(TextFormat::printf(texts.text(1443), outcome.exitCode));
}

} // namespace Updater
