// Typing in the IO-Link window with recovery on, on a configuration whose eight channels hold the
// eight largest real devices: 200 characters typed into channel 1's time-out, each its own step
// (F2, the character, Enter), with the recovery file written right after every step (no pause
// between a step and the writing: every step pays a whole serialisation and a durable write).
// The floor is the same typing with recovery off (the writing never comes).
// Counters: the longest pause of a step "ms_longest" (elapsed; goal: under 50 ms) and the GUI
// thread's processor time in it "ms_longest_cpu", the longest with recovery off "ms_longest_off",
// the mean step "ms_mean" and its ratio to the floor's mean "x_floor".

#include "iolink/ChannelGridRows.h"
#include "iolink/PortLayout.h"
#include "iolink/TFIO_Link_Set_Access.h"
#include "state/AppState.h"
#include "state/RecoveryWriter.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowRecovery.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "BenchConfiguration.h"
#include "BenchSupport.h"
#include "LargestDevices.h"
#include "LargestDevicesState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

const bool steadyAllocator = BenchSupport::useSteadyAllocator();
constexpr int Characters = 200;
constexpr int Never = 24 * 60 * 60 * 1000;

using Fixture = BenchSupport::LargestDevicesState;

Fixture& fixture()
{
    return BenchSupport::largestDevicesState();
}

struct Pauses {
    double longest = 0;
    double longestCpu = 0; // the GUI thread's own share: what other processes cannot stretch
    double total = 0;
};

// Each character a step of its own, timed from its first key to the end of what the event loop
// then does (the recovery's writing among it).
Pauses type(TFIO_Link_Set_Access& window, int delayMs)
{
    WindowRecovery::setDelayMs(delayMs);
    if (!window.FormShow())
        std::abort();
    window.show();
    QApplication::setActiveWindow(&window);
    auto* grid = window.findChild<TextGrid*>(QStringLiteral("ACG_IODD"));
    grid->setCurrentCell(0, ChannelGridRows::TimeOut);
    Pauses pauses;
    for (int i = 0; i < Characters; ++i) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = BenchSupport::threadCpuNanoseconds();
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_End);
        QTest::keyClick(editor, char('0' + i % 10));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        pauses.longest = std::max(pauses.longest, ms);
        pauses.longestCpu =
            std::max(pauses.longestCpu, (BenchSupport::threadCpuNanoseconds() - cpu) / 1e6);
        pauses.total += ms;
    }
    window.reject();
    return pauses;
}

void BM_TypingWithRecovery(benchmark::State& state)
{
    Fixture& f = fixture();
    TFIO_Link_Set_Access window(f.state, nullptr);
    Pauses on;
    Pauses off;
    for (auto _ : state) {
        const Pauses floor = type(window, Never);
        const Pauses measured = type(window, 0);
        off.longest = std::max(off.longest, floor.longest);
        off.total += floor.total;
        on.longest = std::max(on.longest, measured.longest);
        on.longestCpu = std::max(on.longestCpu, measured.longestCpu);
        on.total += measured.total;
    }
    const double steps = double(state.iterations()) * Characters;
    state.counters["ms_longest"] = on.longest;
    state.counters["ms_longest_cpu"] = on.longestCpu;
    state.counters["ms_longest_off"] = off.longest;
    state.counters["ms_mean"] = on.total / steps;
    state.counters["x_floor"] = on.total / off.total;
}

// The two parts of one writing on their own: the bytes OK would save, and the recovery file
// written durably, against the floor of the same bytes written by a bare QFile.
void BM_RecoveryParts(benchmark::State& state)
{
    Fixture& f = fixture();
    IoLinkConfiguration configuration(PortLayout{},
                                      BenchSupport::LargestDevices::folders(f.state.Conf_Folder));
    configuration.Load_Configuration(f.devices->setAccessFile);
    RecoveryWriter writer(QStringLiteral("FIO_Link_Set_Access"));
    writer.open(f.devices->setAccessFile);
    QByteArray bytes;
    double serialise = 0;
    double write = 0;
    double floor = 0;
    for (auto _ : state) {
        serialise += BenchSupport::warmThenTimed([&] { bytes = configuration.fileBytes(); }).wall;
        write += BenchSupport::warmThenTimed([&] {
                     writer.write(bytes, QDateTime::currentDateTimeUtc());
                 }).wall;
        floor += BenchSupport::warmThenTimed([&] {
                     QFile file(f.dir.filePath(QStringLiteral("bare")));
                     if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                         std::abort();
                 }).wall;
    }
    writer.remove();
    const double iterations = double(state.iterations());
    state.counters["ms_serialise"] = serialise / iterations / 1e6;
    state.counters["ms_write"] = write / iterations / 1e6;
    state.counters["ms_floor"] = floor / iterations / 1e6;
    state.counters["kb"] = double(bytes.size()) / 1024;
}

BENCHMARK(BM_RecoveryParts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypingWithRecovery)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
