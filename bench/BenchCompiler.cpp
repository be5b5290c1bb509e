// Compiling a maximal configuration against its floor: a bare pugixml parse of every XML file
// the compile reads (the three configuration files and the eight IODDs), in the same run.
// Counters: the floor's and the compile's processor time ("ms_floor", "ms_compile"), and the
// compile's time as a multiple of the floor's, on processor time ("cpu_ratio_to_parse") and on
// elapsed time ("ratio_to_parse").

#include "compiler/BankCompiler.h"
#include "configuration/FolderSources.h"

#include "BenchSupport.h"
#include "MaximalConfiguration.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

namespace {

using BenchSupport::Configuration;
using BenchSupport::configuration;
using BenchSupport::standardDefinitions;

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

// The floor: every file the compile reads, parsed from memory by pugixml.
void parseAllFiles(const Configuration& config)
{
    for (const QByteArray& file : config.readFiles) {
        pugi::xml_document document;
        const pugi::xml_parse_result result =
            document.load_buffer(file.constData(), std::size_t(file.size()), pugi::parse_default);
        benchmark::DoNotOptimize(result.status);
    }
}

void BM_CompileMaximal(benchmark::State& state)
{
    const Configuration& config = configuration();
    BankCompiler compiler;
    BenchSupport::Spent floor;
    BenchSupport::Spent compile;
    const auto compileBanks = [&] {
        compiler.Compile_Banks(FolderSources::read(config.folder, standardDefinitions));
        benchmark::DoNotOptimize(compiler.bank(3).size());
    };
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&config] { parseAllFiles(config); });
        compile += BenchSupport::warmThenTimed(compileBanks);
    }
    const double iterations = double(state.iterations());
    state.counters["ms_floor"] = floor.cpu / iterations / 1e6;
    state.counters["ms_compile"] = compile.cpu / iterations / 1e6;
    state.counters["cpu_ratio_to_parse"] = compile.cpu / floor.cpu;
    state.counters["ratio_to_parse"] = compile.wall / floor.wall;
    state.counters["files"] = double(config.readFiles.size());
    state.counters["bank2_bytes"] = double(compiler.bank(2).size());
    state.counters["bank3_bytes"] = double(compiler.bank(3).size());
}

} // namespace

BENCHMARK(BM_CompileMaximal)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
