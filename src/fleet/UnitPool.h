#pragma once

#include "fleet/FleetProgress.h"

#include <functional>

// Runs one job per unit of a fleet on several threads. The progress is told on the calling
// thread as units end, in whatever order they end; once it answers false no thread begins
// another unit, and the units begun are finished before run returns. With one thread the units
// run on the calling thread, one after another.
class UnitPool final {
public:
    // At least one thread; never more threads than units.
    explicit UnitPool(int threads = perMachine());

    // A unit's make or compile waits for the disk most of its time, as every file is written
    // through to it: with several units a core, the cores work while the others wait.
    static int perMachine();

    // Calls job(index) once for each index from 0 that is begun; gives how many were begun (the
    // first ones in index order). A job's exception stops the pool and is thrown again here.
    int run(int count, const std::function<void(int index)>& job,
            const FleetProgress& progress) const;

private:
    int m_threads;
};
