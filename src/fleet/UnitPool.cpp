#include "fleet/UnitPool.h"

#include "common/LastingThreads.h"

#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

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
    const int threads = std::min(m_threads, count);
    if (threads <= 1) {
        // On the calling thread, the progress told between units: a stop begins nothing more.
        int next = 0;
        while (next < count) {
            job(next++);
            if (progress && !progress(next, count))
                break;
        }
        return next;
    }

    // Shared with the threads, which hold it until they let the lock go for the last time.
    struct Shared {
        std::mutex mutex;
        std::condition_variable changed;
        int next = 0;    // the next unit to begin
        int ended = 0;   // units finished
        int working = 0; // threads still taking units
        bool stop = false;
        std::exception_ptr failure;
    };
    const auto shared = std::make_shared<Shared>();
    shared->working = threads;
    for (int i = 0; i < threads; ++i) {
        LastingThreads::run([shared, count, &job] {
            std::unique_lock lock(shared->mutex);
            while (!shared->stop && shared->next < count) {
                const int index = shared->next++;
                lock.unlock();
                std::exception_ptr thrown;
                try {
                    job(index);
                } catch (...) {
                    thrown = std::current_exception();
                }
                lock.lock();
                ++shared->ended;
                if (thrown && !shared->failure) {
                    shared->failure = thrown;
                    shared->stop = true;
                }
                shared->changed.notify_one();
            }
            // The last use of job: run returns once every thread has come this far.
            --shared->working;
            shared->changed.notify_one();
        });
    }

    int told = 0;
    std::unique_lock lock(shared->mutex);
    while (shared->working > 0 || told < shared->ended) {
        shared->changed.wait(lock, [&] { return told < shared->ended || shared->working == 0; });
        // Told with the lock held, so that a false answer is seen by every thread before it
        // begins another unit; a thread that ends a unit meanwhile waits that long.
        while (told < shared->ended && !shared->failure) {
            ++told;
            if (progress && !progress(told, count))
                shared->stop = true;
        }
        if (shared->failure)
            told = shared->ended;
    }
    if (shared->failure)
        std::rethrow_exception(shared->failure);
    return shared->next;
}
