// A fleet of 1000 units made from the example configuration (a sheet with an address, a client
// id and a topic prefix of each unit's own): made, checked and compiled on all cores, against
// its floor in the same iteration: what kt40512-cli check and kt40512-cli compile do for one
// unit, on one thread, taken 1000 times and divided by the cores.
// Counters, each the least of the runs: the fleet's elapsed seconds ("s_fleet", of which the
// make "s_make", and the make and the check "s_make_check") and the floor's ("s_floor"), the
// fleet's time as a multiple of the floor's
// ("ratio"; aimed at 1.2 at most), the same on processor time ("cpu_ratio": every thread's
// processor time against the floor's, not divided); and the most memory a run took beyond what
// the process held before it, per unit ("kB_per_unit", from the peak resident size VmHWM;
// aimed at 200 at most).

#include "compiler/BankCompiler.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/UpdateGate.h"
#include "fleet/FleetCheck.h"
#include "fleet/FleetCompile.h"
#include "fleet/FleetMake.h"
#include "fleet/UnitPool.h"
#include "iodd/TIODD.h"
#include "iolink/IoLinkNumbers.h"
#include "texts/TextTable.h"

#include "BenchSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <limits>

namespace {

constexpr int Units = 1000;
// The floor is timed on every tenth unit, and counted ten times.
constexpr int FloorStep = 10;

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

void copyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// The application folder with the standard definitions, and fleets: the example as their
// template and a sheet of 1000 rows on the addresses 10.0.1.1 to 10.0.4.250. Each run takes a
// fleet of its own and the fleets are removed at the end: a file system hands out the places
// of files deleted a moment ago slowly, which a plant's make does not meet.
class Fleets final {
public:
    Fleets()
    {
        const QString staDef = app() + QStringLiteral("/IOLink_StaDef");
        QDir().mkpath(staDef);
        for (const QString& name : {TIODD::StandardDefinitions11, TIODD::StandardDefinitions101})
            QFile::copy(QStringLiteral(KT_TEST_DATA_DIR "/iodd/stddef/") + name,
                        staDef + u'/' + name);
        m_sheet = "Unit;Ethernet_IP1;Ethernet_IP2;Ethernet_IP3;Ethernet_IP4;"
                  "MQTT_Client_ID;TopicPrefix\r\n";
        for (int i = 0; i < Units; ++i) {
            const QByteArray n = QByteArray::number(i + 1).rightJustified(4, '0');
            m_sheet += "U" + n + ";10;0;" + QByteArray::number(1 + i / 250) + ';' +
                       QByteArray::number(1 + i % 250) + ";unit" + n + ";line" + n + "\r\n";
        }
        m_texts.Fill_Default_Texts();
    }

    FleetFolder next()
    {
        const QString folder = m_dir.filePath(QStringLiteral("fleet%1").arg(++m_made));
        copyFolder(QStringLiteral(KT_EXAMPLES_DIR "/SimDemo"),
                   folder + QStringLiteral("/template"));
        QFile file(folder + QStringLiteral("/units.csv"));
        if (!file.open(QIODevice::WriteOnly) || file.write(m_sheet) != m_sheet.size())
            std::abort();
        return FleetFolder(folder);
    }

    QString app() const { return m_dir.filePath(QStringLiteral("app")); }
    const TextTable& texts() const { return m_texts; }

private:
    QTemporaryDir m_dir;
    QByteArray m_sheet;
    TextTable m_texts;
    int m_made = 0;
};

double processCpuNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e9 + double(now.tv_nsec);
}

qint64 statusKb(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Sets the peak resident size back to the present one, so that VmHWM gives the next run's.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

bool failed(bool passed, benchmark::State& state, const char* what)
{
    if (!passed)
        state.SkipWithError(what);
    return !passed;
}

// The least of each figure over the runs: the machine's other work only ever adds to a time.
struct Least {
    double value = std::numeric_limits<double>::infinity();
    void take(double seen) { value = std::min(value, seen); }
};

void BM_FleetMakeCheckCompile(benchmark::State& state)
{
    Fleets fleets;
    const QChar separator = IoLinkNumbers::systemDecimalSeparator();
    const int cores = QThread::idealThreadCount();
    Least fleetWall;
    Least fleetCpu;
    Least makeWall;
    Least checkWall; // the make and the check
    Least floorWall;
    Least floorCpu;
    double heldKb = 0; // the most
    const auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start)
            .count();
    };
    for (auto _ : state) {
        const FleetFolder folder = fleets.next();
        resetPeak();
        const qint64 before = statusKb("VmRSS:");
        const auto start = std::chrono::steady_clock::now();
        const double cpu = processCpuNanoseconds();
        const FleetMake::Result made =
            FleetMake(folder, fleets.app()).run(false, fleets.texts(), separator);
        makeWall.take(since(start));
        const FleetCheck::Result checked = FleetCheck(folder, fleets.app()).run(fleets.texts());
        checkWall.take(since(start));
        const FleetCompile::Result compiled =
            FleetCompile(folder, fleets.app()).run(fleets.texts());
        fleetCpu.take(processCpuNanoseconds() - cpu);
        fleetWall.take(since(start));
        heldKb = std::max(heldKb, double(statusKb("VmHWM:") - before));
        if (failed(made.passed() && made.units.size() == Units, state, "the make failed") ||
            failed(checked.passed() && checked.units.size() == Units, state, "the check failed") ||
            failed(compiled.passed() && compiled.units.size() == Units, state,
                   "the compile failed"))
            return;

        // The floor: kt40512-cli check, then kt40512-cli compile, of one unit after another.
        const BenchSupport::Spent floor = BenchSupport::warmThenTimed([&] {
            for (int i = 0; i < Units; i += FloorStep) {
                const QString unit = folder.unitsFolder() + u'/' + made.units[i].name;
                const ConfigurationFolder::Check check =
                    ConfigurationFolder(unit, fleets.app()).check(fleets.texts(), separator);
                BankCompiler compiler;
                if (!check.passed() ||
                    UpdateGate::refusal(unit, fleets.app(), fleets.texts(), separator, &compiler))
                    std::abort();
                benchmark::DoNotOptimize(compiler.Save_Banks(unit));
            }
        });
        floorWall.take(floor.wall * FloorStep / cores);
        floorCpu.take(floor.cpu * FloorStep);
    }
    state.counters["s_fleet"] = fleetWall.value / 1e9;
    state.counters["s_make"] = makeWall.value / 1e9;
    state.counters["s_make_check"] = checkWall.value / 1e9;
    state.counters["s_floor"] = floorWall.value / 1e9;
    state.counters["ratio"] = fleetWall.value / floorWall.value;
    state.counters["cpu_ratio"] = fleetCpu.value / floorCpu.value;
    state.counters["kB_per_unit"] = heldKb / Units;
    state.counters["cores"] = cores;
    state.counters["threads"] = UnitPool::perMachine();
}

} // namespace

BENCHMARK(BM_FleetMakeCheckCompile)->Unit(benchmark::kSecond)->Iterations(5);
BENCHMARK_MAIN();
