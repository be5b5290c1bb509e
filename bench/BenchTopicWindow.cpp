// Opening the MQTT topic window on a file with 1024 publish and 1024 subscribe rows, every cell
// filled: reading the file into the lists, and filling and showing both grids, each against the
// floor of a bare pugixml parse of the same bytes; then scrolling a grid page by page.

#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TopicFile.h"
#include "shell/AppState.h"
#include "widgets/TextGrid.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include "BenchConfiguration.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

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
        if (!BenchSupport::openNewConfiguration(f.state, f.dir.path()))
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

// Each iteration runs the floor (a bare parse of the file's bytes), the reading of the file into
// the lists, and the opening of the window (which reads the file again, then fills and shows
// both grids). The grid work is the opening less the reading.
void BM_OpenWindow(benchmark::State& state)
{
    Fixture& f = fixture();
    TFMQTT_Set_Topic window(f.state, nullptr);
    double parse = 0;
    double read = 0;
    double opening = 0;
    const auto parseBytes = [&f] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(f.bytes.constData(), size_t(f.bytes.size())));
    };
    const auto readFile = [&f] {
        benchmark::DoNotOptimize(TopicFile::read(f.state.File_MQTT_Set_Topic));
    };
    const auto open = [&window] {
        window.FormShow();
        window.show();
        QApplication::processEvents();
        window.hide();
    };
    // Elapsed time: showing the window paints, and the raster engine may hand part of that to
    // other threads.
    for (auto _ : state) {
        parse += BenchSupport::warmThenTimed(parseBytes).wall;
        read += BenchSupport::warmThenTimed(readFile).wall;
        opening += BenchSupport::warmThenTimed(open).wall;
    }
    const double iterations = double(state.iterations());
    state.counters["ms_parse"] = parse / iterations / 1e6;
    state.counters["ms_read"] = read / iterations / 1e6;
    state.counters["ms_open"] = opening / iterations / 1e6;
    state.counters["read_ratio_to_parse"] = read / parse;
    state.counters["grid_work_ratio_to_parse"] = (opening - read) / parse;
}

// Scrolling the shown publish grid a page at a time, each page painted before the next: the
// time a user waits per page.
void BM_ScrollPublishGrid(benchmark::State& state)
{
    Fixture& f = fixture();
    TFMQTT_Set_Topic window(f.state, nullptr);
    window.FormShow();
    window.show();
    QApplication::processEvents();
    auto* const grid = window.findChild<TextGrid*>(QStringLiteral("ACG_Pub"));
    if (!grid)
        std::abort();
    QScrollBar* const bar = grid->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        grid->viewport()->repaint();
        QApplication::processEvents();
    }
    state.counters["rows_per_page"] = bar->pageStep();
    window.hide();
}

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPublishGrid)->Unit(benchmark::kMillisecond);

} // namespace
