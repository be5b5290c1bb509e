/*
 * Runs a fleet job on a lasting thread and hands its progress and its end back to this object's
 * thread. tell blocks the job until the count has been emitted there and the cancel flag read;
 * finish is queued as the job's last act.
 */
#include "fleet/FleetRunner.h"

#include "common/KtError.h"
#include "common/LastingThreads.h"

#include <QEventLoop>

FleetRunner::FleetRunner(QObject* parent)
    : QObject(parent)
{}

FleetRunner::~FleetRunner()
{
    // Cancelling first lets the job stop at its next progress, so the wait is short. The wait
    // keeps this object alive until the queued finish has run.
    cancel();
    waitUntilEnded();
}

void FleetRunner::start(Job job)
{
    if (m_running)
        return;
    m_running = true;
    m_cancelling = false;
    m_messages.clear();
    // The job is moved into the thread's function, so it lives there until it is dropped below.
    LastingThreads::run([this, job = std::move(job)]() mutable {
        try {
            m_messages = job([this](int done, int total) { return tell(done, total); });
        } catch (const KtError& error) {
            m_messages = {Message::error(error.text())};
        }
        job = nullptr; // what it holds goes before the window hears of the end
        // The last use of this object on that thread: the destructor waits for finish.
        QMetaObject::invokeMethod(this, &FleetRunner::finish, Qt::QueuedConnection);
    });
}

bool FleetRunner::tell(int done, int total)
{
    bool goOn = true;
    // Blocking, so goOn, captured by reference, is still alive when the lambda sets it on this
    // object's thread.
    QMetaObject::invokeMethod(
        this,
        [&] {
            Q_EMIT progressed(done, total);
            goOn = !m_cancelling;
        },
        Qt::BlockingQueuedConnection);
    return goOn;
}

void FleetRunner::finish()
{
    m_running = false;
    Q_EMIT ended(m_messages);
}

void FleetRunner::waitUntilEnded()
{
    if (!m_running)
        return;
    // A local event loop runs the queued finish, whose ended signal quits the loop.
    QEventLoop loop;
    connect(this, &FleetRunner::ended, &loop, &QEventLoop::quit);
    loop.exec();
}
