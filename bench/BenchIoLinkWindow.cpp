// The IO-Link window on a configuration whose eight channels hold the eight largest real
// devices, each against its floor measured in the same run:
// - opening it (reading the configuration and the IODD copies, filling the channel list,
//   showing channel 1, the first paint) against a bare pugixml parse of the nine files;
// - selecting the channel of the largest device (filling every page, no paint) against a bare
//   parse of that device's IODD file.
// Counters: the floor's time "ms_floor", the operation's "ms_timed" and their ratio "x_floor".

#include "iolink/TFIO_Link_Set_Access.h"
#include "state/AppState.h"
#include "widgets/TextGrid.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include "BenchConfiguration.h"
#include "BenchSupport.h"
#include "LargestDevices.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

struct Fixture {
    QTemporaryDir dir;
    AppState state;
    std::unique_ptr<BenchSupport::LargestDevices> devices;
};

Fixture& fixture()
{
    static Fixture f;
    static const bool ready = [] {
        if (!BenchSupport::openNewConfiguration(f.state, f.dir.path()))
            return false;
        const IoLinkConfiguration::Folders folders =
            BenchSupport::LargestDevices::folders(f.state.Conf_Folder);
        f.state.IODD_Catalog_Folder = folders.IODD_Catalog_Folder;
        f.state.IOLink_StaDef_Folder = folders.IOLink_StaDef_Folder;
        f.devices = std::make_unique<BenchSupport::LargestDevices>(f.state.Conf_Folder);
        return true;
    }();
    if (!ready)
        std::abort();
    return f;
}

// Every file read and parsed by pugixml, nothing built.
void bareParse(const QStringList& files)
{
    std::vector<pugi::xml_document> documents(std::size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        QFile file(files[i]);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(documents[std::size_t(i)]
                                     .load_buffer(bytes.constData(), std::size_t(bytes.size()))
                                     .status);
    }
}

void report(benchmark::State& state, double floor, double measured)
{
    const double iterations = double(state.iterations());
    state.counters["ms_floor"] = floor / iterations / 1e6;
    state.counters["ms_timed"] = measured / iterations / 1e6;
    state.counters["x_floor"] = measured / floor;
}

// Elapsed time: the first paint may hand part of its work to other threads.
void BM_OpenWindow(benchmark::State& state)
{
    Fixture& f = fixture();
    TFIO_Link_Set_Access window(f.state, nullptr);
    const QStringList files = f.devices->files;
    const auto open = [&window] {
        if (!window.FormShow())
            std::abort();
        window.show();
        QApplication::processEvents();
        window.hide();
    };
    double floor = 0;
    double measured = 0;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&files] { bareParse(files); }).wall;
        measured += BenchSupport::warmThenTimed(open).wall;
    }
    report(state, floor, measured);
}

// Processor time: nothing is painted.
void BM_SelectLargestDevice(benchmark::State& state)
{
    Fixture& f = fixture();
    TFIO_Link_Set_Access window(f.state, nullptr);
    if (!window.FormShow())
        std::abort();
    auto* channels = window.findChild<TextGrid*>(QStringLiteral("ACG_IODD"));
    // Channel 1 holds the largest device.
    const QStringList largest{f.devices->files[1]};
    const auto select = [channels] {
        channels->setCurrentCell(1, 0);
        const double start = BenchSupport::threadCpuNanoseconds();
        channels->setCurrentCell(0, 0);
        return BenchSupport::threadCpuNanoseconds() - start;
    };
    double floor = 0;
    double measured = 0;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&largest] { bareParse(largest); }).cpu;
        select();
        measured += select();
    }
    if (window.selectedChannel() != 1)
        std::abort();
    report(state, floor, measured);
}

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectLargestDevice)->Unit(benchmark::kMillisecond);

} // namespace
