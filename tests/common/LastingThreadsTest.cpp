#include "common/LastingThreads.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// Counts tasks that began and ended, and lets a test wait for a count.
struct Tally {
    std::mutex mutex;
    std::condition_variable changed;
    int begun = 0;
    int ended = 0;

    bool waitFor(int& count, int wanted)
    {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 60s, [&] { return count >= wanted; });
    }
    void add(int& count)
    {
        std::lock_guard lock(mutex);
        ++count;
        changed.notify_all();
    }
};

// Each task waits for all the others to begin: they finish only when every one has a thread.
// The tasks match a regular expression, which leaves a thread-local destructor on their thread:
// threads that ended after each round crashed the Windows program.
TEST(LastingThreads, BusyThreadsAreJoinedByNewOnesAndRoundsAfterReuseThem)
{
    constexpr int Tasks = 6;
    static const QRegularExpression digits(QStringLiteral("^(\\d+)-(\\d+)$"));
    for (int round = 0; round < 20; ++round) {
        Tally tally;
        std::atomic<int> matched = 0;
        for (int i = 0; i < Tasks; ++i) {
            LastingThreads::run([&tally, &matched, i] {
                tally.add(tally.begun);
                if (tally.waitFor(tally.begun, Tasks)
                    && digits.match(QStringLiteral("%1-%2").arg(i).arg(i * 7)).hasMatch())
                    ++matched;
                tally.add(tally.ended);
            });
        }
        ASSERT_TRUE(tally.waitFor(tally.ended, Tasks)) << "round " << round;
        EXPECT_EQ(matched, Tasks) << "round " << round;
    }
}

} // namespace
