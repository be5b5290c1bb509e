#include "common/SerialTasks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// Slow tasks given in a burst run one at a time in their order, off the giving thread, and
// waitForDone returns only after the last.
TEST(SerialTasks, RunInTheirOrderOffTheCallerAndAreWaitedFor)
{
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order; // written by one task at a time, read after waitForDone
    bool offCaller = true;
    SerialTasks tasks;
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 20; ++i) {
            tasks.start([&, n = round * 20 + i] {
                if (n % 5 == 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                offCaller = offCaller && std::this_thread::get_id() != caller;
                order.push_back(n);
            });
        }
        tasks.waitForDone();
        ASSERT_EQ(order.size(), std::size_t(20 * (round + 1)));
    }
    for (std::size_t n = 0; n < order.size(); ++n)
        EXPECT_EQ(order[n], int(n));
    EXPECT_TRUE(offCaller);
}

} // namespace
