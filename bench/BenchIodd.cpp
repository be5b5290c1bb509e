// The IODD reader and the catalog listing against their floor: a bare pugixml parse of the same
// bytes, measured in the same run. Each ratio is printed as a counter.

#include "iodd/IoddCatalog.h"
#include "iodd/TIODD.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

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

std::map<std::string, double> g_floorNanoseconds;

double nanosecondsPerIteration(std::chrono::steady_clock::time_point start,
                               const benchmark::State& state)
{
    const std::chrono::duration<double, std::nano> elapsed =
        std::chrono::steady_clock::now() - start;
    return elapsed.count() / double(state.iterations());
}

void reportRatio(benchmark::State& state, const std::string& floor, double nanoseconds,
                 const char* counter)
{
    const auto found = g_floorNanoseconds.find(floor);
    if (found != g_floorNanoseconds.end() && found->second > 0)
        state.counters[counter] = nanoseconds / found->second;
}

void parse(const QByteArray& bytes)
{
    pugi::xml_document document;
    const pugi::xml_parse_result result =
        document.load_buffer(bytes.constData(), std::size_t(bytes.size()), pugi::parse_default);
    benchmark::DoNotOptimize(result.status);
    benchmark::DoNotOptimize(document.first_child());
}

void BM_ParseLargest(benchmark::State& state)
{
    const RealFile& file = *devices().at(std::size_t(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        parse(file.bytes);
    g_floorNanoseconds["largest" + std::to_string(state.range(0))] =
        nanosecondsPerIteration(start, state);
    state.SetLabel(QFileInfo(file.path).fileName().toStdString());
    state.SetBytesProcessed(qint64(state.iterations()) * file.bytes.size());
}

void BM_DecodeLargest(benchmark::State& state)
{
    const RealFile& file = *devices().at(std::size_t(state.range(0)));
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        TIODD iodd;
        iodd.FStandardDef_Path = standardDefinitions;
        iodd.Decode_IODD(file.path, false);
        benchmark::DoNotOptimize(iodd.PhysicalLayer->fBitRate);
    }
    reportRatio(state, "largest" + std::to_string(state.range(0)),
                nanosecondsPerIteration(start, state), "ratio_to_parse");
    state.SetLabel(QFileInfo(file.path).fileName().toStdString());
}

void BM_ParseAll(benchmark::State& state)
{
    const auto files = devices();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const RealFile* file : files)
            parse(file->bytes);
    }
    g_floorNanoseconds["all"] = nanosecondsPerIteration(start, state);
    state.counters["files"] = double(files.size());
}

void BM_DecodeAll(benchmark::State& state)
{
    const auto files = devices();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const RealFile* file : files) {
            TIODD iodd;
            iodd.FStandardDef_Path = standardDefinitions;
            iodd.Decode_IODD(file->path, false);
            benchmark::DoNotOptimize(iodd.PhysicalLayer->fBitRate);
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
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const QString& path : folder.paths) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                std::abort();
            parse(file.readAll());
        }
    }
    g_floorNanoseconds["catalog_read_parse"] = nanosecondsPerIteration(start, state);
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
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (const QByteArray& bytes : contents)
            parse(bytes);
    }
    g_floorNanoseconds["catalog_parse"] = nanosecondsPerIteration(start, state);
    state.counters["files"] = catalogSize;
}

double g_firstListingNanoseconds = 0;

void BM_CatalogFirstListing(benchmark::State& state)
{
    const CatalogFolder& folder = catalogFolder();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        IoddCatalog catalog; // nothing remembered: every file is read
        const IoddCatalog::Listing listing =
            catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
        benchmark::DoNotOptimize(listing.Entries.size());
        if (listing.Entries.size() + listing.Problems.size() != catalogSize)
            std::abort();
    }
    g_firstListingNanoseconds = nanosecondsPerIteration(start, state);
    reportRatio(state, "catalog_read_parse", g_firstListingNanoseconds, "ratio_to_read_and_parse");
    reportRatio(state, "catalog_parse", g_firstListingNanoseconds, "ratio_to_parse");
}

void BM_CatalogListingAgain(benchmark::State& state)
{
    const CatalogFolder& folder = catalogFolder();
    IoddCatalog catalog;
    catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const IoddCatalog::Listing listing =
            catalog.Read_Catalog(folder.dir.path(), standardDefinitions);
        benchmark::DoNotOptimize(listing.Entries.size());
    }
    const double nanoseconds = nanosecondsPerIteration(start, state);
    if (g_firstListingNanoseconds > 0)
        state.counters["ratio_to_first_listing"] = nanoseconds / g_firstListingNanoseconds;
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
