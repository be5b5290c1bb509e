// The IODD reader and the catalog listing against their floor: a bare pugixml parse of the same
// bytes. Every iteration runs the floor and the operation in turn, each warmed by an untimed run
// (BenchSupport::warmThenTimed); the ratios are printed as counters.
//
// What each side measures:
// - floor: pugi::xml_document::load_buffer with the reader's flags (parse_default) on the
//   file's bytes already in memory, which copies them into the document as the reader's own
//   copy does, and the destruction of that document;
// - decode: TIODD::decodeBytes on the same bytes in memory, complete decode (Simple_Decode
//   false), so the parse, the whole model a caller gets and the destruction of that model. The
//   standard definitions are read once per process, as in the tool.
// Neither side reads a file or looks at one.
//
// ratio_to_parse is on processor time of this thread (on a machine shared with other work, time
// spent waiting for the processor belongs to neither side), ratio_to_parse_elapsed on elapsed
// time, which also counts what the processor time leaves out (page faults served by other
// threads, for one).

#include "iodd/IoddCatalog.h"
#include "iodd/TIODD.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include "BenchSupport.h"
#include "CatalogFolder.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using BenchSupport::CatalogFolder;
using BenchSupport::catalogFolder;
using BenchSupport::catalogSize;
using BenchSupport::RealFile;
using BenchSupport::realFiles;
using BenchSupport::standardDefinitions;

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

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

void reportRatios(benchmark::State& state, const BenchSupport::Spent& measured,
                  const BenchSupport::Spent& floor, const std::string& counter)
{
    state.counters[counter] = measured.cpu / floor.cpu;
    state.counters[counter + "_elapsed"] = measured.wall / floor.wall;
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

void BM_DecodeLargest(benchmark::State& state)
{
    const RealFile& file = *devices().at(std::size_t(state.range(0)));
    BenchSupport::Spent floor;
    BenchSupport::Spent measured;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&file] { parse(file.bytes); });
        measured += BenchSupport::warmThenTimed([&file] { decode(file); });
    }
    reportRatios(state, measured, floor, "ratio_to_parse");
    state.counters["us_parse"] = floor.cpu / double(state.iterations()) / 1e3;
    state.counters["us_decode"] = measured.cpu / double(state.iterations()) / 1e3;
    state.SetLabel(QFileInfo(file.path).fileName().toStdString());
}

void BM_DecodeAll(benchmark::State& state)
{
    const auto files = devices();
    BenchSupport::Spent floor;
    BenchSupport::Spent measured;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&files] {
            for (const RealFile* file : files)
                parse(file->bytes);
        });
        measured += BenchSupport::warmThenTimed([&files] {
            for (const RealFile* file : files)
                decode(*file);
        });
    }
    reportRatios(state, measured, floor, "ratio_to_parse");
    state.counters["ms_parse"] = floor.cpu / double(state.iterations()) / 1e6;
    state.counters["ms_decode"] = measured.cpu / double(state.iterations()) / 1e6;
    state.counters["files"] = double(files.size());
}

void readAndParseAll(const CatalogFolder& folder)
{
    for (const QString& path : folder.paths)
        readAndParse(path);
}

void listAfresh(const CatalogFolder& folder)
{
    IoddCatalog catalog; // nothing remembered: every file is read
    const IoddCatalog::Listing listing =
        catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
    if (listing.Entries.size() + listing.Problems.size() != catalogSize)
        std::abort();
}

void BM_CatalogFirstListing(benchmark::State& state)
{
    const CatalogFolder& folder = catalogFolder();
    BenchSupport::Spent floor;
    BenchSupport::Spent measured;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&folder] { readAndParseAll(folder); });
        measured += BenchSupport::warmThenTimed([&folder] { listAfresh(folder); });
    }
    reportRatios(state, measured, floor, "ratio_to_read_and_parse");
    state.counters["ms_read_and_parse"] = floor.cpu / double(state.iterations()) / 1e6;
    state.counters["ms_listing"] = measured.cpu / double(state.iterations()) / 1e6;
    state.counters["files"] = catalogSize;
}

void BM_CatalogListingAgain(benchmark::State& state)
{
    const CatalogFolder& folder = catalogFolder();
    IoddCatalog catalog;
    catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
    BenchSupport::Spent first;
    BenchSupport::Spent again;
    for (auto _ : state) {
        first += BenchSupport::warmThenTimed([&folder] { listAfresh(folder); });
        again += BenchSupport::warmThenTimed([&] {
            const IoddCatalog::Listing listing =
                catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
            benchmark::DoNotOptimize(listing.Entries.size());
        });
    }
    reportRatios(state, again, first, "ratio_to_first_listing");
    state.counters["ms_first"] = first.cpu / double(state.iterations()) / 1e6;
    state.counters["ms_again"] = again.cpu / double(state.iterations()) / 1e6;
}

} // namespace

BENCHMARK(BM_DecodeLargest)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DecodeAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogFirstListing)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogListingAgain)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
