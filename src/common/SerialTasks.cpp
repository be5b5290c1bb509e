/*
 * Keeps one queue shared by the owner and at most one worker on LastingThreads. start appends
 * under the mutex and launches a worker only when none is working. The worker runs the tasks in
 * order, with the lock released during each, until the queue is empty. It then clears working and
 * wakes waitForDone.
 */
#include "common/SerialTasks.h"

#include "common/LastingThreads.h"

#include <condition_variable>
#include <deque>
#include <mutex>

struct SerialTasks::Queue {
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::function<void()>> tasks;
    bool working = false; // a thread works through the tasks

    void workThrough()
    {
        std::unique_lock lock(mutex);
        while (!tasks.empty()) {
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            lock.unlock();
            task();
            task = nullptr; // what it holds goes before the waiters hear of the end
            lock.lock();
        }
        working = false;
        done.notify_all();
    }
};

SerialTasks::SerialTasks()
    : m_queue(std::make_shared<Queue>())
{}

SerialTasks::~SerialTasks()
{
    waitForDone();
}

void SerialTasks::start(std::function<void()> task)
{
    std::lock_guard lock(m_queue->mutex);
    m_queue->tasks.push_back(std::move(task));
    if (m_queue->working)
        return;
    m_queue->working = true;
    // The worker holds its own shared pointer to the queue, so the queue stays alive for as long
    // as the worker runs.
    LastingThreads::run([queue = m_queue] { queue->workThrough(); });
}

void SerialTasks::waitForDone()
{
    std::unique_lock lock(m_queue->mutex);
    m_queue->done.wait(lock, [&] { return !m_queue->working; });
}
