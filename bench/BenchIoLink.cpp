// Loading an IO-Link configuration against its floor: a bare pugixml parse of the same files
// (IOLink_SetAccess.xml and the eight IODD copies it names), measured in the same run. Loading
// reads the file, decodes the eight IODDs, builds every list and applies the stored records.
//
// Processor time of this thread is compared, as in the IODD reader's benchmark. The floor runs
// next to the operation in every iteration; the counters are the floor's time "ms_floor", the
// operation's "ms_timed" and their ratio "x_floor".

#include "iodd/TIODD.h"
#include "iolink/IoLinkConfiguration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "LargestDevices.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace {

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

// A configuration folder whose eight channels hold the eight largest real devices.
struct Workspace {
    QTemporaryDir folder;
    BenchSupport::LargestDevices devices{folder.path()};
    const QString& setAccessFile = devices.setAccessFile;
    const QStringList& files = devices.files;

    IoLinkConfiguration::Folders folders() const
    {
        return {folder.path(), QString(), BenchSupport::sharedIodd + QStringLiteral("std/")};
    }
};

const Workspace& workspace()
{
    static const Workspace instance;
    return instance;
}

// The floor: every file loading reads, read and parsed by pugixml, nothing built. Only the
// work is timed; freeing what it built happens outside the clock, on both sides: freeing the
// previous configuration belongs to closing it, not to loading the next.
double timedBareParse(const Workspace& space)
{
    std::vector<pugi::xml_document> documents(std::size_t(space.files.size()));
    const double start = BenchSupport::threadCpuNanoseconds();
    for (qsizetype i = 0; i < space.files.size(); ++i) {
        QFile file(space.files[i]);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray bytes = file.readAll();
        const pugi::xml_parse_result result = documents[std::size_t(i)].load_buffer(
            bytes.constData(), std::size_t(bytes.size()), pugi::parse_default);
        benchmark::DoNotOptimize(result.status);
    }
    return BenchSupport::threadCpuNanoseconds() - start;
}

// The part of loading that is the IODD reader's: the eight copies decoded, nothing built.
double timedDecodeEightDevices(const Workspace& space)
{
    std::vector<TIODD> devices(std::size_t(space.files.size() - 1));
    const double start = BenchSupport::threadCpuNanoseconds();
    for (qsizetype i = 1; i < space.files.size(); ++i) {
        TIODD& iodd = devices[std::size_t(i - 1)];
        iodd.FStandardDef_Path = space.folders().IOLink_StaDef_Folder;
        iodd.Decode_IODD(space.files[i], false);
    }
    return BenchSupport::threadCpuNanoseconds() - start;
}

double timedLoad(const Workspace& space)
{
    auto configuration = std::make_unique<IoLinkConfiguration>(PortLayout{}, space.folders());
    const double start = BenchSupport::threadCpuNanoseconds();
    const IoLinkConfiguration::LoadOutcome outcome =
        configuration->Load_Configuration(space.setAccessFile);
    const double nanoseconds = BenchSupport::threadCpuNanoseconds() - start;
    if (!outcome.fileRead || !configuration->iodd(8))
        std::abort();
    benchmark::DoNotOptimize(configuration->channel(8).Var_List.data());
    return nanoseconds;
}

// Each iteration runs the floor and the operation one after the other, so that a machine whose
// speed drifts during the run (a shared virtual machine does) slows both sides alike.
void reportAgainstFloor(benchmark::State& state, double (*operation)(const Workspace&))
{
    const Workspace& space = workspace();
    double floor = 0;
    double measured = 0;
    for (auto _ : state) {
        // Each side runs once untimed first: timed right after the other side, it would start
        // with caches that side filled, and the floor, the smaller, would lose the most.
        timedBareParse(space);
        floor += timedBareParse(space);
        operation(space);
        measured += operation(space);
    }
    const double iterations = double(state.iterations());
    state.counters["ms_floor"] = floor / iterations / 1e6;
    state.counters["ms_timed"] = measured / iterations / 1e6;
    state.counters["x_floor"] = measured / floor;
}

void BM_DecodeEightDevices(benchmark::State& state)
{
    reportAgainstFloor(state, timedDecodeEightDevices);
}

void BM_Load_Configuration(benchmark::State& state)
{
    // The standard definitions are read once per process, whatever is loaded after.
    timedLoad(workspace());
    reportAgainstFloor(state, timedLoad);
}

} // namespace

BENCHMARK(BM_DecodeEightDevices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load_Configuration)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
