#include "fleet/UnitPool.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace {
// Measured on a fleet of 1000 units: one thread a core left the cores idle half the time.
constexpr int Units_A_Core = 4;
} // namespace

UnitPool::UnitPool(int threads)
    : m_threads(std::max(threads, 1))
{}

int UnitPool::perMachine()
{
    return Units_A_Core * QThread::idealThreadCount();
}

int UnitPool::run(int count, const std::function<void(int index)>& job,
                  const FleetProgress& progress) const
{
    std::mutex mutex;
    std::condition_variable changed;
    int next = 0;    // the next unit to begin
    int ended = 0;   // units finished
    int working = 0; // threads still taking units
    bool stop = false;
    std::exception_ptr failure;

    const auto work = [&] {
        std::unique_lock lock(mutex);
        while (!stop && next < count) {
            const int index = next++;
            lock.unlock();
            std::exception_ptr thrown;
            try {
                job(index);
            } catch (...) {
                thrown = std::current_exception();
            }
            lock.lock();
            ++ended;
            if (thrown && !failure) {
                failure = thrown;
                stop = true;
            }
            changed.notify_one();
        }
        --working;
        changed.notify_one();
    };

    const int threads = std::min(m_threads, count);
    if (threads <= 1) {
        // On the calling thread, the progress told between units: a stop begins nothing more.
        while (next < count) {
            job(next++);
            if (progress && !progress(next, count))
                break;
        }
        return next;
    }
    working = threads;
    std::vector<std::jthread> workers;
    workers.reserve(std::size_t(threads));
    for (int i = 0; i < threads; ++i)
        workers.emplace_back(work);

    int told = 0;
    std::unique_lock lock(mutex);
    while (working > 0 || told < ended) {
        changed.wait(lock, [&] { return told < ended || working == 0; });
        // Told with the lock held, so that a false answer is seen by every thread before it
        // begins another unit; a thread that ends a unit meanwhile waits that long.
        while (told < ended && !failure) {
            ++told;
            if (progress && !progress(told, count))
                stop = true;
        }
        if (failure)
            told = ended;
    }
    lock.unlock();
    workers.clear();
    if (failure)
        std::rethrow_exception(failure);
    return next;
}
