#pragma once

#include "common/Message.h"
#include "fleet/FleetProgress.h"

#include <QList>
#include <QObject>

#include <functional>

// Runs one fleet job at a time (a make, check or compile) on a background thread, so that the
// window that started it stays responsive. The job's progress is handed to this object's thread
// and waits there until it is shown, so a cancel asked while the count is shown stops the job
// before its next unit.
class FleetRunner final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FleetRunner)
public:
    // What the job says when it ends; a KtError it throws is said as an error.
    using Job = std::function<QList<Message>(const FleetProgress& progress)>;

    explicit FleetRunner(QObject* parent = nullptr);
    // Cancels a job under way and waits for its end.
    ~FleetRunner() override;

    // Ignored while a job runs.
    void start(Job job);
    bool isRunning() const { return m_running; }
    // The job stops when it next tells its progress.
    void cancel() { m_cancelling = true; }
    // Handles the events of this thread until the job under way has ended.
    void waitUntilEnded();

Q_SIGNALS:
    void progressed(int done, int total);
    void ended(const QList<Message>& messages);

private:
    bool tell(int done, int total);
    void finish();

    bool m_running = false;    // read and written on this object's thread only
    bool m_cancelling = false; // read and written on this object's thread only
    QList<Message> m_messages; // written by the job's thread until it ends
};
