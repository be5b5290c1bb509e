#include "fleet/FleetRunner.h"

#include "common/KtError.h"

#include <QEventLoop>
#include <QThread>

FleetRunner::FleetRunner(QObject* parent)
    : QObject(parent)
{}

FleetRunner::~FleetRunner()
{
    cancel();
    waitUntilEnded();
}

void FleetRunner::start(Job job)
{
    if (m_thread)
        return;
    m_cancelling = false;
    m_messages.clear();
    m_thread = QThread::create([this, job = std::move(job)] {
        try {
            m_messages = job([this](int done, int total) { return tell(done, total); });
        } catch (const KtError& error) {
            m_messages = {Message::error(error.text())};
        }
    });
    connect(m_thread, &QThread::finished, this, &FleetRunner::finish);
    m_thread->start();
}

bool FleetRunner::tell(int done, int total)
{
    bool goOn = true;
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
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    Q_EMIT ended(m_messages);
}

void FleetRunner::waitUntilEnded()
{
    if (!m_thread)
        return;
    QEventLoop loop;
    connect(this, &FleetRunner::ended, &loop, &QEventLoop::quit);
    loop.exec();
}
