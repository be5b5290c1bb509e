/*
 * Serves a shared queue of tasks with detached threads that loop forever. run pushes a task, then
 * either wakes a waiting thread or, when more tasks are queued than threads are idle, starts a new
 * thread.
 */
#include "common/LastingThreads.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>

namespace {

struct Workers {
    std::mutex mutex;
    std::condition_variable queued;
    std::deque<std::function<void()>> tasks;
    std::size_t idle = 0;
};

// Never destroyed: the threads wait on it until the process ends.
Workers& workers()
{
    static auto* const shared = new Workers;
    return *shared;
}

void work(Workers& shared)
{
    std::unique_lock lock(shared.mutex);
    for (;;) {
        ++shared.idle;
        shared.queued.wait(lock, [&] { return !shared.tasks.empty(); });
        --shared.idle;
        std::function<void()> task = std::move(shared.tasks.front());
        shared.tasks.pop_front();
        // The lock is released while the task runs, so run can queue more tasks and other threads
        // can take them meanwhile.
        lock.unlock();
        task();
        task = nullptr; // what it holds goes before the thread waits again
        lock.lock();
    }
}

} // namespace

void LastingThreads::run(std::function<void()> task)
{
    Workers& shared = workers();
    std::lock_guard lock(shared.mutex);
    shared.tasks.push_back(std::move(task));
    // idle counts the threads waiting. With two tasks queued and one idle thread, one more thread
    // is started.
    if (shared.tasks.size() > shared.idle)
        std::thread(work, std::ref(shared)).detach();
    else
        shared.queued.notify_one();
}
