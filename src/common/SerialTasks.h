#pragma once

#include <functional>
#include <memory>

// Runs tasks one after another in the order they were given, on LastingThreads, so that a slow
// task such as a durable write never holds up the thread that hands it over.
class SerialTasks final {
public:
    SerialTasks();
    // Waits for the tasks given so far.
    ~SerialTasks();
    SerialTasks(const SerialTasks&) = delete;
    SerialTasks& operator=(const SerialTasks&) = delete;

    // A task's exception ends the program: a task catches what it can meet.
    void start(std::function<void()> task);
    // Until every task given so far has ended.
    void waitForDone();

private:
    struct Queue;
    std::shared_ptr<Queue> m_queue; // shared with the thread that works through it
};
