// Opening the MQTT topic window on a file with 1024 publish and 1024 subscribe rows, every cell
// filled: reading the file into the lists, and filling and showing both grids, each against the
// floor of a bare pugixml parse of the same bytes.

#include "common/NumericLocale.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TopicFile.h"
#include "shell/AppState.h"
#include "shell/Configurations.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

struct Fixture {
    QTemporaryDir dir;
    AppState state;
    QByteArray bytes;
};

TopicList fullList(TopicListKind kind)
{
    TopicList list(kind);
    for (int row = 0; row < TopicList::RowCount; ++row) {
        for (int column = 1; column < list.columns().size(); ++column)
            list.setCell(row, column,
                         QStringLiteral("r%1 c%2 {\"v\": $VALUE$}").arg(row).arg(column));
    }
    return list;
}

Fixture& fixture()
{
    static Fixture f;
    static const bool ready = [] {
        f.state.setExeFolder(f.dir.path());
        f.state.createFolders();
        f.state.Texts.Fill_Default_Texts();
        if (!Configurations::createConfiguration(f.state, QStringLiteral("Bench")).passed)
            return false;
        TopicFile::write(fullList(TopicListKind::Publish), fullList(TopicListKind::Subscribe),
                         f.state.File_MQTT_Set_Topic);
        QFile file(f.state.File_MQTT_Set_Topic);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        f.bytes = file.readAll();
        return true;
    }();
    if (!ready)
        std::abort();
    return f;
}

const bool steadyAllocator = BenchSupport::useSteadyAllocator();
double g_parseNanoseconds = 0;
double g_readNanoseconds = 0;

void BM_BareParse(benchmark::State& state)
{
    const QByteArray& bytes = fixture().bytes;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(bytes.constData(), size_t(bytes.size())));
    }
    g_parseNanoseconds = BenchSupport::elapsedNanosecondsPerIteration(start, state);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_ReadIntoLists(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize(TopicFile::read(f.state.File_MQTT_Set_Topic));
    g_readNanoseconds = BenchSupport::elapsedNanosecondsPerIteration(start, state);
    state.counters["ratio_to_parse"] = g_readNanoseconds / g_parseNanoseconds;
}

// Opening reads the file into the lists, then fills and shows both grids: the grid work is
// the opening less the reading.
void BM_OpenWindow(benchmark::State& state)
{
    Fixture& f = fixture();
    TFMQTT_Set_Topic window(f.state, nullptr);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        window.FormShow();
        window.show();
        QApplication::processEvents();
        window.hide();
    }
    const double opening = BenchSupport::elapsedNanosecondsPerIteration(start, state);
    state.counters["ratio_to_parse"] = opening / g_parseNanoseconds;
    state.counters["grid_work_ratio_to_parse"] = (opening - g_readNanoseconds) / g_parseNanoseconds;
}

BENCHMARK(BM_BareParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    useCNumericLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
