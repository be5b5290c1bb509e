// Opening the MQTT topic window on a file with 1024 publish and 1024 subscribe rows, every cell
// filled: reading the file into the lists, and filling and showing both grids, each against the
// floor of a bare pugixml parse of the same bytes; then scrolling a grid page by page. Last, the
// figure of bank 3 under the grids, updated per edit, against the same floor.

#include "mqtt/Bank3Room.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TopicFile.h"
#include "state/AppState.h"
#include "widgets/TextGrid.h"
#include "widgets/TextGridModel.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include "BenchConfiguration.h"
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <array>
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

// Writes the lists as the configuration's topic file and gives back its bytes.
bool writeTopicFile(const TopicList& publish, const TopicList& subscribe, const QString& path,
                    QByteArray& bytes)
{
    TopicFile::write(publish, subscribe, path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    return true;
}

Fixture& fixture()
{
    static Fixture f;
    static const bool ready = [] {
        if (!BenchSupport::openNewConfiguration(f.state, f.dir.path()))
            return false;
        return writeTopicFile(fullList(TopicListKind::Publish), fullList(TopicListKind::Subscribe),
                              f.state.File_MQTT_Set_Topic, f.bytes);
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

// Full lists of the long texts users write: topic paths, JSON templates, descriptions.
struct LongTexts {
    QTemporaryDir dir;
    AppState state;
    QByteArray bytes;
    TopicList publish{TopicListKind::Publish};
    TopicList subscribe{TopicListKind::Subscribe};
};

QString longText(int row, int column)
{
    switch (column) {
    case TopicColumns::Topic:
        return QStringLiteral("plant/line-4/station-%1/sensor/temperature/value").arg(row);
    case TopicColumns::PublishTemplate:
    case TopicColumns::SubscribeTemplate:
        return QStringLiteral("{\"device\": \"station-%1\", \"value\": $VALUE$, \"unit\": "
                              "\"degC\", \"time\": \"$TIME$\"}")
            .arg(row);
    default:
        return QStringLiteral("Temperature of station %1 on line 4, column %2")
            .arg(row)
            .arg(column);
    }
}

LongTexts& longTexts()
{
    static LongTexts f;
    static const bool ready = [] {
        if (!BenchSupport::openNewConfiguration(f.state, f.dir.path()))
            return false;
        for (TopicList* list : {&f.publish, &f.subscribe}) {
            for (int row = 0; row < TopicList::RowCount; ++row) {
                for (int column = 1; column < list->columns().size(); ++column)
                    list->setCell(row, column, longText(row, column));
            }
        }
        return writeTopicFile(f.publish, f.subscribe, f.state.File_MQTT_Set_Topic, f.bytes);
    }();
    if (!ready)
        std::abort();
    return f;
}

// Per edit of a cell, the figure of bank 3: the update the window makes for a changed row
// (Bank3Room on the rows the grid holds), and the whole path of an edit in the open window
// (the grid's change, the figure, the label). A second kind of edit empties a topic in the middle
// of the list and types it again, which moves the end of the list. Each is timed over a batch of
// edits spread over both lists; the floor is a bare parse of the topic file of the same rows.
void BM_Bank3FigurePerEdit(benchmark::State& state)
{
    LongTexts& f = longTexts();
    constexpr int batch = 256;
    Bank3Room room;
    room.setList(f.publish);
    room.setList(f.subscribe);
    std::array<TopicList, 2> lists{f.publish, f.subscribe};
    TFMQTT_Set_Topic window(f.state, nullptr);
    window.FormShow();
    std::array<TextGridModel*, 2> models{
        window.findChild<TextGrid*>(QStringLiteral("ACG_Pub"))->gridModel(),
        window.findChild<TextGrid*>(QStringLiteral("ACG_Sub"))->gridModel()};
    int round = 0;
    qint64 figure = 0;
    const auto editCore = [&] {
        ++round;
        for (int i = 0; i < batch; ++i) {
            TopicList& list = lists[std::size_t(i % 2)];
            const int row = (i * 61) % TopicList::RowCount;
            const int column = TopicColumns::templateColumn(list.kind());
            list.setCell(row, column, longText(row + round, column));
            room.setRows(list.kind(), list.rows(), row, row);
            figure += room.length();
        }
    };
    const auto editEnd = [&] {
        for (int i = 0; i < batch; ++i) {
            TopicList& list = lists[std::size_t(i % 2)];
            const int row = TopicList::RowCount / 2;
            list.setCell(row, TopicColumns::Topic,
                         i % 4 < 2 ? QString() : longText(row, TopicColumns::Topic));
            room.setRows(list.kind(), list.rows(), row, row);
            figure += room.length();
        }
    };
    const auto editWindow = [&] {
        ++round;
        for (int i = 0; i < batch; ++i) {
            TextGridModel* model = models[std::size_t(i % 2)];
            const int row = (i * 61) % TopicList::RowCount;
            const int column =
                i % 2 == 0 ? TopicColumns::PublishTemplate : TopicColumns::SubscribeTemplate;
            model->setCell(row, column, longText(row + round, column));
        }
    };
    const auto parseBytes = [&f] {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(f.bytes.constData(), size_t(f.bytes.size())));
    };
    double parse = 0;
    double edit = 0;
    double endEdit = 0;
    double windowEdit = 0;
    for (auto _ : state) {
        parse += BenchSupport::warmThenTimed(parseBytes).cpu;
        edit += BenchSupport::warmThenTimed(editCore).cpu / batch;
        endEdit += BenchSupport::warmThenTimed(editEnd).cpu / batch;
        windowEdit += BenchSupport::warmThenTimed(editWindow).cpu / batch;
    }
    benchmark::DoNotOptimize(figure);
    const double iterations = double(state.iterations());
    state.counters["us_parse"] = parse / iterations / 1e3;
    state.counters["us_edit"] = edit / iterations / 1e3;
    state.counters["us_edit_moving_end"] = endEdit / iterations / 1e3;
    state.counters["us_edit_in_window"] = windowEdit / iterations / 1e3;
    state.counters["edit_ratio_to_parse"] = edit / parse;
    state.counters["edit_moving_end_ratio_to_parse"] = endEdit / parse;
    state.counters["edit_in_window_ratio_to_parse"] = windowEdit / parse;
}

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollPublishGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Bank3FigurePerEdit)->Unit(benchmark::kMillisecond);

} // namespace
