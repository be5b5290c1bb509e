// Painting the full data map of eight real devices (the eight largest of ../shared/iodd, each in
// IO-Link mode) against its floor: filling a QImage of the same size, in the same iteration.
// Both are timed with BenchSupport::warmThenTimed; the counters are the floor's time
// "ms_floor", the painting's "ms_timed" and their ratio "x_floor".

#include "iolink/DataMap.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/TFDataMapPainter.h"
#include "texts/TextTable.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchSupport.h"
#include "LargestDevices.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

struct Workspace {
    QTemporaryDir folder;
    TextTable texts;
    std::unique_ptr<IoLinkConfiguration> configuration;
    std::unique_ptr<DataMap> map;

    Workspace()
    {
        texts.Fill_Default_Texts();
        const BenchSupport::LargestDevices devices(folder.path());
        configuration = std::make_unique<IoLinkConfiguration>(
            PortLayout{}, BenchSupport::LargestDevices::folders(folder.path()));
        configuration->Load_Configuration(devices.setAccessFile);
        map = std::make_unique<DataMap>(*configuration);
        std::fprintf(stderr, "%zu input and %zu output items\n",
                     map->area(DataMap::Area::Input).items.size(),
                     map->area(DataMap::Area::Output).items.size());
    }
};

void BM_PaintDataMap(benchmark::State& state)
{
    static const Workspace space;
    const TFDataMapPainter painter(*space.map, space.texts, QGuiApplication::font());
    QImage image(painter.size(), QImage::Format_ARGB32_Premultiplied);
    BenchSupport::Spent floor;
    BenchSupport::Spent measured;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&] {
            image.fill(Qt::white);
            benchmark::DoNotOptimize(image.constBits());
        });
        measured += BenchSupport::warmThenTimed([&] {
            QPainter target(&image);
            painter.paint(target);
            target.end();
            benchmark::DoNotOptimize(image.constBits());
        });
    }
    const double iterations = double(state.iterations());
    state.counters["ms_floor"] = floor.cpu / iterations / 1e6;
    state.counters["ms_timed"] = measured.cpu / iterations / 1e6;
    state.counters["x_floor"] = measured.cpu / floor.cpu;
    state.counters["width"] = painter.size().width();
    state.counters["height"] = painter.size().height();
}

} // namespace

BENCHMARK(BM_PaintDataMap)->Unit(benchmark::kMillisecond);
