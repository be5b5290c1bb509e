// Reading a language file of about 4000 lines, against its floor: reading the same bytes and
// cutting them into lines without looking at them.

#include "texts/LanguageFile.h"
#include "texts/TextTable.h"

#include <QByteArrayView>
#include <QFile>
#include <QTemporaryDir>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace {

struct LanguageFileOnDisk {
    QTemporaryDir dir;
    QString path;
    qsizetype lines = 0;
};

// The English file's entry lines, seven times over: every entry is set seven times, the last
// one winning, as in a file translators kept appending to.
const LanguageFileOnDisk& languageFile()
{
    static LanguageFileOnDisk file; // a static, so that its folder is removed at exit
    static const bool written = [] {
        TextTable defaults;
        defaults.Fill_Default_Texts();
        const QByteArray english = LanguageFile::write(defaults, u"English", u"en");
        const qsizetype firstEntry = english.indexOf("\r\nSTR") + 2;
        QByteArray bytes = english.left(firstEntry);
        for (int copy = 0; copy < 7; ++copy)
            bytes += english.mid(firstEntry);
        file.lines = bytes.count('\n');
        file.path = file.dir.filePath(QStringLiteral("Repeated.lng"));
        QFile out(file.path);
        return file.dir.isValid() && out.open(QIODevice::WriteOnly) &&
               out.write(bytes) == bytes.size();
    }();
    if (!written)
        std::abort();
    return file;
}

double g_floorNanoseconds = 0;

void BM_ReadAndSplitLines(benchmark::State& state)
{
    const LanguageFileOnDisk& file = languageFile();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        QFile in(file.path);
        if (!in.open(QIODevice::ReadOnly))
            std::abort();
        const QByteArray bytes = in.readAll();
        qsizetype lines = 0;
        QByteArrayView rest(bytes);
        while (!rest.isEmpty()) {
            const qsizetype end = rest.indexOf('\n');
            QByteArrayView line = end < 0 ? rest : rest.first(end);
            benchmark::DoNotOptimize(line);
            ++lines;
            rest = end < 0 ? QByteArrayView() : rest.sliced(end + 1);
        }
        benchmark::DoNotOptimize(lines);
    }
    g_floorNanoseconds = BenchSupport::elapsedNanosecondsPerIteration(start, state);
    state.counters["lines"] = double(file.lines);
}

void BM_ReadLanguageFile(benchmark::State& state)
{
    const LanguageFileOnDisk& file = languageFile();
    TextTable table;
    table.Fill_Default_Texts();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        table.Read_Language_File(file.path);
        benchmark::DoNotOptimize(table.text(9));
    }
    const double nanoseconds = BenchSupport::elapsedNanosecondsPerIteration(start, state);
    state.counters["lines"] = double(file.lines);
    if (g_floorNanoseconds > 0)
        state.counters["x_floor"] = nanoseconds / g_floorNanoseconds;
}

} // namespace

// The floor runs first so that the reader can report its ratio to it.
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadLanguageFile)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
