// The commissioning report of the largest configuration against compiling it, in the same run:
// the report reads every file, runs the checks, compiles in memory (the bank files are judged
// against that compile) and lays out its document. Counters: the processor time of the compile
// ("ms_compile"), of the report as HTML ("ms_html") and as PDF ("ms_pdf"), each form's time as a
// multiple of the compile's ("html_x_compile", "pdf_x_compile"), the forms' sizes and the PDF's
// pages.

#include "compiler/BankCompiler.h"
#include "configuration/FolderSources.h"
#include "report/ReportFiles.h"
#include "report/ReportHtml.h"
#include "report/ReportPdf.h"
#include "texts/TextTable.h"

#include "BenchSupport.h"
#include "MaximalConfiguration.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QRegularExpression>

#include <benchmark/benchmark.h>

namespace {

using BenchSupport::Configuration;
using BenchSupport::configuration;
using BenchSupport::Spent;
using BenchSupport::standardDefinitions;

const bool steadyAllocator = BenchSupport::useSteadyAllocator();

// An application folder whose standard definitions are the shared ones, linked in place.
const QString& appFolder()
{
    static QTemporaryDir dir;
    static const bool made = [] {
        const QString target = dir.filePath(QStringLiteral("IOLink_StaDef"));
        QDir().mkpath(target);
        for (const QFileInfo& file : QDir(standardDefinitions).entryInfoList(QDir::Files)) {
            if (!QFile::link(file.filePath(), target + u'/' + file.fileName()))
                return false;
        }
        return true;
    }();
    if (!made)
        std::abort();
    static const QString path = dir.path();
    return path;
}

const TextTable& texts()
{
    static const TextTable table = [] {
        TextTable filled;
        filled.Fill_Default_Texts();
        return filled;
    }();
    return table;
}

// The bank files of bin, as a compile leaves them: the report compares them.
const Configuration& compiledConfiguration()
{
    static const bool saved = [] {
        BankCompiler compiler;
        compiler.Compile_Banks(FolderSources::read(configuration().folder, standardDefinitions));
        compiler.Save_Banks(configuration().folder);
        return true;
    }();
    benchmark::DoNotOptimize(saved);
    return configuration();
}

void compile(const Configuration& config)
{
    BankCompiler compiler;
    compiler.Compile_Banks(FolderSources::read(config.folder, standardDefinitions));
    benchmark::DoNotOptimize(compiler.bank(3).size());
}

ReportDocument report(const Configuration& config)
{
    return ReportFiles::commissioning(config.folder, appFolder(), texts(),
                                      QDateTime::currentDateTime());
}

void BM_ReportHtmlMaximal(benchmark::State& state)
{
    const Configuration& config = compiledConfiguration();
    Spent compiled;
    Spent html;
    qsizetype size = 0;
    for (auto _ : state) {
        compiled += BenchSupport::warmThenTimed([&config] { compile(config); });
        html += BenchSupport::warmThenTimed([&] {
            const QByteArray page = ReportHtml::document(report(config));
            size = page.size();
        });
    }
    const double iterations = double(state.iterations());
    state.counters["ms_compile"] = compiled.cpu / iterations / 1e6;
    state.counters["ms_html"] = html.cpu / iterations / 1e6;
    state.counters["html_x_compile"] = html.cpu / compiled.cpu;
    state.counters["html_kB"] = double(size) / 1024;
}

// Laying out thousands of table rows on pages takes longer: one run, reported, not held to a bar.
void BM_ReportPdfMaximal(benchmark::State& state)
{
    const Configuration& config = compiledConfiguration();
    Spent compiled;
    Spent pdf;
    QByteArray bytes;
    for (auto _ : state) {
        compiled += BenchSupport::warmThenTimed([&config] { compile(config); });
        pdf += BenchSupport::warmThenTimed([&] { bytes = ReportPdf::document(report(config)); });
    }
    const double iterations = double(state.iterations());
    state.counters["ms_compile"] = compiled.cpu / iterations / 1e6;
    state.counters["ms_pdf"] = pdf.cpu / iterations / 1e6;
    state.counters["pdf_x_compile"] = pdf.cpu / compiled.cpu;
    state.counters["pdf_kB"] = double(bytes.size()) / 1024;
    static const QRegularExpression page(QStringLiteral(R"(/Type\s*/Page\b(?!s))"));
    state.counters["pdf_pages"] = double(QString::fromLatin1(bytes).count(page));
}

} // namespace

BENCHMARK(BM_ReportHtmlMaximal)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReportPdfMaximal)->Unit(benchmark::kMillisecond)->Iterations(1);
