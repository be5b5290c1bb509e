// Painting the full data map of eight real devices (the eight largest of ../shared/iodd, each in
// IO-Link mode) against its floor: filling a QImage of the same size, in the same iteration.
// Both are timed with BenchSupport::warmThenTimed; the counters are the floor's time
// "ms_floor", the painting's "ms_timed" and their ratio "x_floor".

#include "common/NumericLocale.h"
#include "iolink/DataMap.h"
#include "iolink/IoLinkConfiguration.h"
#include "texts/TextTable.h"
#include "widgets/DataMapPainter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QString sharedIodd = QStringLiteral(KT_SHARED_DIR "/iodd/");

struct Workspace {
    QTemporaryDir folder;
    TextTable texts;
    std::unique_ptr<IoLinkConfiguration> configuration;
    std::unique_ptr<DataMap> map;

    Workspace()
    {
        texts.Fill_Default_Texts();
        QFileInfoList devices;
        for (const QFileInfo& info :
             QDir(sharedIodd + QStringLiteral("iodd"))
                 .entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Size)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly) && file.read(4096).contains("<IODevice"))
                devices.append(info);
        }
        if (devices.size() < 8) {
            std::fprintf(stderr, "../shared/iodd is absent: nothing to measure\n");
            std::exit(0);
        }
        configuration = std::make_unique<IoLinkConfiguration>(
            PortLayout{},
            IoLinkConfiguration::Folders{folder.path(), sharedIodd + QStringLiteral("iodd"),
                                         sharedIodd + QStringLiteral("std/")});
        for (int k = 1; k <= 8; ++k) {
            if (configuration->Insert_IODD_File(k, devices[k - 1].fileName()) !=
                IoLinkConfiguration::InsertResult::Inserted)
                std::abort();
            configuration->setPin4Mode(k, TChannel_IOLink::IOLink);
        }
        map = std::make_unique<DataMap>(*configuration);
        std::fprintf(stderr, "%zu input and %zu output items\n",
                     map->area(DataMap::Area::Input).items.size(),
                     map->area(DataMap::Area::Output).items.size());
    }
};

void BM_PaintDataMap(benchmark::State& state)
{
    static const Workspace space;
    const DataMapPainter painter(*space.map, space.texts, QGuiApplication::font());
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

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    useCNumericLocale();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
