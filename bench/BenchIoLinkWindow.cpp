// The IO-Link window on a configuration whose eight channels hold the eight largest real
// devices, each against its floor measured in the same run:
// - opening it (reading the configuration and the IODD copies, filling the channel list,
//   showing channel 1, the first paint) against a bare pugixml parse of the nine files;
// - selecting the channel of the largest device (filling every page, no paint) against a bare
//   parse of that device's IODD file.
// Counters: the floor's time "ms_floor", the operation's "ms_timed" and their ratio "x_floor".
// - one edit and its undo, each timed (processor time, nothing painted): a value typed into a
//   variable of the largest device, that device deleted, Pack places. Counters "ms_edit",
//   "ms_undo" and their ratio "x_edit", aimed at no more than 1.

#include "iolink/TFIO_Link_Set_Access.h"
#include "iolink/VariableGridRows.h"
#include "state/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"
#include "widgets/TextGridModel.h"
#include "widgets/WindowUndo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include "BenchConfiguration.h"
#include "BenchSupport.h"
#include "LargestDevices.h"
#include "LargestDevicesState.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace {

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

using Fixture = BenchSupport::LargestDevicesState;

Fixture& fixture()
{
    return BenchSupport::largestDevicesState();
}

// Every file read and parsed by pugixml, nothing built.
void bareParse(const QStringList& files)
{
    std::vector<pugi::xml_document> documents(std::size_t(files.size()));
    for (qsizetype i = 0; i < files.size(); ++i) {
        QFile file(files[i]);
        if (!file.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray bytes = file.readAll();
        benchmark::DoNotOptimize(documents[std::size_t(i)]
                                     .load_buffer(bytes.constData(), std::size_t(bytes.size()))
                                     .status);
    }
}

void report(benchmark::State& state, double floor, double measured)
{
    const double iterations = double(state.iterations());
    state.counters["ms_floor"] = floor / iterations / 1e6;
    state.counters["ms_timed"] = measured / iterations / 1e6;
    state.counters["x_floor"] = measured / floor;
}

// Elapsed time: the first paint may hand part of its work to other threads.
void BM_OpenWindow(benchmark::State& state)
{
    Fixture& f = fixture();
    TFIO_Link_Set_Access window(f.state, nullptr);
    const QStringList files = f.devices->files;
    const auto open = [&window] {
        if (!window.FormShow())
            std::abort();
        window.show();
        QApplication::processEvents();
        window.hide();
    };
    double floor = 0;
    double measured = 0;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&files] { bareParse(files); }).wall;
        measured += BenchSupport::warmThenTimed(open).wall;
    }
    report(state, floor, measured);
}

// Processor time: nothing is painted.
void BM_SelectLargestDevice(benchmark::State& state)
{
    Fixture& f = fixture();
    TFIO_Link_Set_Access window(f.state, nullptr);
    if (!window.FormShow())
        std::abort();
    auto* channels = window.findChild<TextGrid*>(QStringLiteral("ACG_IODD"));
    // Channel 1 holds the largest device.
    const QStringList largest{f.devices->files[1]};
    const auto select = [channels] {
        channels->setCurrentCell(1, 0);
        const double start = BenchSupport::threadCpuNanoseconds();
        channels->setCurrentCell(0, 0);
        return BenchSupport::threadCpuNanoseconds() - start;
    };
    double floor = 0;
    double measured = 0;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed([&largest] { bareParse(largest); }).cpu;
        select();
        measured += select();
    }
    if (window.selectedChannel() != 1)
        std::abort();
    report(state, floor, measured);
}

// The window on the largest configuration with channel 1, the largest device, selected.
struct UndoWindow {
    TFIO_Link_Set_Access window{fixture().state, nullptr};
    WindowUndo* undo = nullptr;

    UndoWindow()
    {
        if (!window.FormShow())
            std::abort();
        undo = window.findChild<WindowUndo*>();
    }

    template <typename T> T* child(const char* name) const
    {
        auto* found = window.findChild<T*>(QString::fromLatin1(name));
        if (!found)
            std::abort();
        return found;
    }

    // The edit as the user makes it, then its undo, each in processor time.
    void measure(benchmark::State& state, const std::function<void()>& edit)
    {
        double edits = 0;
        double undos = 0;
        for (auto _ : state) {
            const double start = BenchSupport::threadCpuNanoseconds();
            edit();
            const double edited = BenchSupport::threadCpuNanoseconds();
            if (undo->stack().index() != 1)
                std::abort();
            undo->stack().undo();
            undos += BenchSupport::threadCpuNanoseconds() - edited;
            edits += edited - start;
            if (undo->stack().index() != 0)
                std::abort();
        }
        state.counters["ms_edit"] = edits / double(state.iterations()) / 1e6;
        state.counters["ms_undo"] = undos / double(state.iterations()) / 1e6;
        state.counters["x_edit"] = undos / edits;
    }
};

// A value typed into the first variable of the largest device that takes one: the step holds
// that channel before and after.
void BM_UndoCellEdit(benchmark::State& state)
{
    UndoWindow w;
    TextGridModel* variables = w.child<TextGrid>("ASG_Var")->gridModel();
    int row = 0;
    while (row < variables->rowCount() && !variables->isCellEditable(row, VariableGridRows::Enable))
        ++row;
    if (row == variables->rowCount())
        std::abort();
    variables->setData(variables->index(row, VariableGridRows::Enable), QStringLiteral("Y"));
    w.undo->clear();
    const QModelIndex value = variables->index(row, VariableGridRows::Value);
    w.measure(state, [&] {
        const QString shown = value.data().toString();
        if (!variables->setData(value, shown == u"1" ? QStringLiteral("2") : QStringLiteral("1")))
            std::abort();
    });
}

// The largest device deleted from the channel list.
void BM_UndoDeviceDelete(benchmark::State& state)
{
    UndoWindow w;
    auto* remove = w.child<QAbstractButton>("Btn_DelIODD");
    w.measure(state, [remove] {
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        remove->click();
    });
}

// Every channel given fresh places: the step holds all eight channels.
void BM_UndoPackPlaces(benchmark::State& state)
{
    UndoWindow w;
    auto* pack = w.child<QAbstractButton>("Btn_PackPlaces");
    // The places the file holds are packed already: a user's edit moves one away first.
    TextGridModel* in = w.child<TextGrid>("ACG_ProcessDataIn")->gridModel();
    in->setData(in->index(0, 7), QStringLiteral("900"));
    w.undo->clear();
    w.measure(state, [pack] {
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        pack->click();
    });
}

BENCHMARK(BM_OpenWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectLargestDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoCellEdit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDeviceDelete)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoPackPlaces)->Unit(benchmark::kMillisecond);

} // namespace
