// The IODD reader and the catalog listing against their floor: a bare pugixml parse of the same
// bytes, measured in the same run. Each ratio is printed as a counter.
//
// What each side measures, per iteration:
// - floor (BM_Parse*): pugi::xml_document::load_buffer with the reader's flags (parse_default)
//   on the file's bytes already in memory, which copies them into the document as the reader's
//   own copy does, and the destruction of that document;
// - decode (BM_Decode*): TIODD::decodeBytes on the same bytes in memory, complete decode
//   (Simple_Decode false), so the parse, the whole model a caller gets and the destruction of
//   that model. The standard definitions are read once per process, as in the tool: the first
//   iteration fills their cache, the others share it.
// Neither side reads a file or looks at one.
//
// Two ratios are printed: ratio_to_parse on processor time of this thread (on a machine shared
// with other work, time spent waiting for the processor belongs to neither side) and
// ratio_to_parse_elapsed on elapsed time, which also counts what the processor time leaves out
// (page faults served by other threads, for one). With repetitions, a ratio is taken against
// the median of the floor's repetitions so far: run with --benchmark_repetitions and read the
// median of the ratios.

#include "iodd/IoddCatalog.h"
#include "iodd/TIODD.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

struct RealFile {
    QString path;
    QByteArray bytes;
};

const QString sharedIodd = QStringLiteral(KT_SHARED_DIR "/iodd/");
const QString standardDefinitions = sharedIodd + QStringLiteral("std/");

// Every real file of iodd/ and more/, the largest first.
const std::vector<RealFile>& realFiles()
{
    static const std::vector<RealFile> files = [] {
        std::vector<RealFile> all;
        for (const char* folder : {"iodd", "more"}) {
            const QDir dir(sharedIodd + QString::fromUtf8(folder));
            for (const QFileInfo& info :
                 dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
                QFile file(info.filePath());
                if (!file.open(QIODevice::ReadOnly))
                    std::abort();
                all.push_back({info.filePath(), file.readAll()});
            }
        }
        if (all.empty()) {
            std::fprintf(stderr, "../shared/iodd is absent: nothing to measure\n");
            std::exit(0);
        }
        std::sort(all.begin(), all.end(), [](const RealFile& a, const RealFile& b) {
            return a.bytes.size() > b.bytes.size();
        });
        return all;
    }();
    return files;
}

// External language files are read and refused like any file; only devices take part in the
// decode figures.
bool isDevice(const RealFile& file)
{
    return file.bytes.contains("<IODevice");
}

std::vector<const RealFile*> devices()
{
    std::vector<const RealFile*> result;
    for (const RealFile& file : realFiles()) {
        if (isDevice(file))
            result.push_back(&file);
    }
    return result;
}

// One point in time on both clocks.
struct Instant {
    double cpu = 0;  // processor time of this thread
    double wall = 0; // elapsed time
};

Instant now()
{
    const auto wall = std::chrono::steady_clock::now().time_since_epoch();
    return {BenchSupport::threadCpuNanoseconds(),
            double(std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count())};
}

Instant nanosecondsPerIteration(const Instant& start, const benchmark::State& state)
{
    const Instant end = now();
    const double iterations = double(state.iterations());
    return {(end.cpu - start.cpu) / iterations, (end.wall - start.wall) / iterations};
}

// Every repetition of each floor, in nanoseconds per iteration.
std::map<std::string, std::vector<Instant>> g_floorNanoseconds;

void recordFloor(const std::string& floor, const Instant& nanoseconds)
{
    g_floorNanoseconds[floor].push_back(nanoseconds);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

Instant floorNanoseconds(const std::string& floor)
{
    const auto found = g_floorNanoseconds.find(floor);
    if (found == g_floorNanoseconds.end())
        return {};
    std::vector<double> cpu;
    std::vector<double> wall;
    for (const Instant& value : found->second) {
        cpu.push_back(value.cpu);
        wall.push_back(value.wall);
    }
    return {median(std::move(cpu)), median(std::move(wall))};
}

// `counter` on processor time, `counter`_elapsed on elapsed time.
void reportRatio(benchmark::State& state, const std::string& floor, const Instant& nanoseconds,
                 const std::string& counter)
{
    const Instant floorTime = floorNanoseconds(floor);
    if (floorTime.cpu > 0)
        state.counters[counter] = nanoseconds.cpu / floorTime.cpu;
    if (floorTime.wall > 0)
        state.counters[counter + "_elapsed"] = nanoseconds.wall / floorTime.wall;
}

void parse(const QByteArray& bytes)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_default);
    benchmark::DoNotOptimize(result.status);
    benchmark::DoNotOptimize(document.first_child());
}

// The complete decode of bytes in memory, as a caller gets it, and the destruction of the model.
void decode(const RealFile& file)
{
    TIODD iodd;
    iodd.FStandardDef_Path = standardDefinitions;
    iodd.decodeBytes(file.bytes, file.path, false);
    benchmark::DoNotOptimize(iodd.PhysicalLayer->fBitRate);
    benchmark::DoNotOptimize(iodd.ProfileBody->DeviceFunction->VariableCollection->Var_List.size());
}

// Read as the listing reads a file (one read of its size) and parsed in place, as the reader
// parses it.
void readAndParse(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const qint64 size = file.size();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (file.read(bytes.data(), size) != size)
        std::abort();
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer_inplace(bytes.data(), std::size_t(bytes.size()), pugi::parse_default);
    benchmark::DoNotOptimize(result.status);
    benchmark::DoNotOptimize(document.first_child());
}

void BM_ParseLargest(benchmark::State& state)
{
    const RealFile& file = *devices().at(std::size_t(state.range(0)));
    const Instant start = now();
    for (auto _ : state)
        parse(file.bytes);
    recordFloor("largest" + std::to_string(state.range(0)), nanosecondsPerIteration(start, state));
    state.SetLabel(QFileInfo(file.path).fileName().toStdString());
    state.SetBytesProcessed(qint64(state.iterations()) * file.bytes.size());
}

void BM_DecodeLargest(benchmark::State& state)
{
    const RealFile& file = *devices().at(std::size_t(state.range(0)));
    const Instant start = now();
    for (auto _ : state) {
        decode(file);
    }
    reportRatio(state, "largest" + std::to_string(state.range(0)),
                nanosecondsPerIteration(start, state), "ratio_to_parse");
    state.SetLabel(QFileInfo(file.path).fileName().toStdString());
}

void BM_ParseAll(benchmark::State& state)
{
    const auto files = devices();
    const Instant start = now();
    for (auto _ : state) {
        for (const RealFile* file : files)
            parse(file->bytes);
    }
    recordFloor("all", nanosecondsPerIteration(start, state));
    state.counters["files"] = double(files.size());
}

void BM_DecodeAll(benchmark::State& state)
{
    const auto files = devices();
    const Instant start = now();
    for (auto _ : state) {
        for (const RealFile* file : files) {
            decode(*file);
        }
    }
    reportRatio(state, "all", nanosecondsPerIteration(start, state), "ratio_to_parse");
    state.counters["files"] = double(files.size());
}

constexpr int catalogSize = 1000;

struct CatalogFolder {
    QTemporaryDir dir;
    QStringList paths;
};

// 1000 copies of the real files, language files included as a catalog may hold them.
const CatalogFolder& catalogFolder()
{
    static CatalogFolder folder; // a static, so that the folder is removed at exit
    static const bool written = [] {
        if (!folder.dir.isValid())
            return false;
        const std::vector<RealFile>& files = realFiles();
        for (int i = 0; i < catalogSize; ++i) {
            const RealFile& file = files[std::size_t(i) % files.size()];
            const QString path = folder.dir.filePath(QStringLiteral("%1-%2")
                                                         .arg(i, 4, 10, QLatin1Char('0'))
                                                         .arg(QFileInfo(file.path).fileName()));
            QFile out(path);
            if (!out.open(QIODevice::WriteOnly) || out.write(file.bytes) != file.bytes.size())
                return false;
            folder.paths.append(path);
        }
        return true;
    }();
    if (!written)
        std::abort();
    return folder;
}

void BM_CatalogReadAndParse(benchmark::State& state)
{
    const CatalogFolder& folder = catalogFolder();
    const Instant start = now();
    for (auto _ : state) {
        for (const QString& path : folder.paths)
            readAndParse(path);
    }
    recordFloor("catalog_read_parse", nanosecondsPerIteration(start, state));
    state.counters["files"] = catalogSize;
}

void BM_CatalogParseInMemory(benchmark::State& state)
{
    std::vector<QByteArray> contents;
    for (const QString& path : catalogFolder().paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        contents.push_back(file.readAll());
    }
    const Instant start = now();
    for (auto _ : state) {
        for (const QByteArray& bytes : contents)
            parse(bytes);
    }
    recordFloor("catalog_parse", nanosecondsPerIteration(start, state));
    state.counters["files"] = catalogSize;
}

void BM_CatalogFirstListing(benchmark::State& state)
{
    const CatalogFolder& folder = catalogFolder();
    const Instant start = now();
    for (auto _ : state) {
        IoddCatalog catalog; // nothing remembered: every file is read
        const IoddCatalog::Listing listing =
            catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
        benchmark::DoNotOptimize(listing.Entries.size());
        if (listing.Entries.size() + listing.Problems.size() != catalogSize)
            std::abort();
    }
    const Instant nanoseconds = nanosecondsPerIteration(start, state);
    recordFloor("catalog_first_listing", nanoseconds);
    reportRatio(state, "catalog_read_parse", nanoseconds, "ratio_to_read_and_parse");
    reportRatio(state, "catalog_parse", nanoseconds, "ratio_to_parse");
}

void BM_CatalogListingAgain(benchmark::State& state)
{
    const CatalogFolder& folder = catalogFolder();
    IoddCatalog catalog;
    catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
    const Instant start = now();
    for (auto _ : state) {
        const IoddCatalog::Listing listing =
            catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
        benchmark::DoNotOptimize(listing.Entries.size());
    }
    reportRatio(state, "catalog_first_listing", nanosecondsPerIteration(start, state),
                "ratio_to_first_listing");
}

} // namespace

// Each floor runs right before what is compared with it.
BENCHMARK(BM_ParseLargest)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeLargest)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ParseAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogReadAndParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogParseInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogFirstListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogListingAgain)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
