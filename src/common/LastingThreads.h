#pragma once

#include <functional>

// Threads for background work that never end while the process runs; the process's exit stops
// them. Under the MinGW runtime a thread that ends frees its thread-local storage before it runs
// the C++ thread-local destructors, and Qt's regular expressions keep such a destructor for every
// thread that matched one: a worker that ended would crash the program on Windows.
class LastingThreads final {
public:
    LastingThreads() = delete;

    // Runs task on an idle thread, or on a new one when every thread is busy. A task's exception
    // ends the program: a task catches what it can meet.
    static void run(std::function<void()> task);
};
