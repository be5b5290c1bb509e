// Both forms of a report as large as a configuration makes them: two topic tables of 1024 rows
// and ten columns, with a few headings and paragraphs. The HTML page against its floor, every
// text of the document appended to one string and made UTF-8; the PDF against its floor, the
// same texts drawn into a PDF unmeasured, one row to a line, 60 lines to a page. Both are timed
// with BenchSupport::warmThenTimed; the counters are the floor's time "ms_floor", the form's
// "ms_timed", their ratio "x_floor" and the form's size in kB.

#include "report/ReportHtml.h"
#include "report/ReportPdf.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include "BenchSupport.h"

#include <benchmark/benchmark.h>

namespace {

using Document = ReportDocument;

// Builds one topic table of 1024 rows, each with ten cells in header order; the rows differ by
// area and row number, so every cell text is distinct and nothing can be shared between rows. The
// row's second member is true on rows 0, 97, 194 and so on, which is 11 of the 1024.
Document::Table topicTable(int area)
{
    Document::Table table;
    table.header = {QStringLiteral("Topic"),    QStringLiteral("Channel"), QStringLiteral("Device"),
                    QStringLiteral("Variable"), QStringLiteral("Type"),    QStringLiteral("Offset"),
                    QStringLiteral("Bits"),     QStringLiteral("Unit"),    QStringLiteral("Scale"),
                    QStringLiteral("Comment")};
    for (int row = 0; row < 1024; ++row) {
        // Channels cycle 1 to 8, so row 9 is channel 2. The offset is row times 16, which puts row
        // 3 at offset 48.
        const int channel = row % 8 + 1;
        table.rows.append(
            {{QStringLiteral("plant/line-%1/channel-%2/process-data/variable-%3/value")
                  .arg(area)
                  .arg(channel)
                  .arg(row),
              QString::number(channel), QStringLiteral("Pressure sensor PN%1").arg(7000 + row % 13),
              QStringLiteral("Process value %1").arg(row), QStringLiteral("UIntegerT"),
              QString::number(row * 16), QStringLiteral("16"), QStringLiteral("bar"),
              QStringLiteral("0.01"),
              row % 5 == 0 ? QStringLiteral("Sent only on change, at most every 100 ms")
                           : QString()},
             row % 97 == 0});
    }
    return table;
}

// Built once, on the first call, and shared by both benchmarks. It holds a level-1 heading, then
// for each of the two areas a level-2 heading, three paragraphs with only the third flagged, and
// that area's table: eleven blocks in all.
const Document& report()
{
    static const Document document = [] {
        Document report;
        report.title = QStringLiteral("Commissioning report");
        report.footer = QStringLiteral("KT40512 - Plant 7 - 2024-05-17");
        report.pageNumbers = QStringLiteral("Page %1 of %2");
        report.language = QStringLiteral("en");
        report.blocks.append(Document::Heading{1, report.title});
        for (int area = 1; area <= 2; ++area) {
            report.blocks.append(
                Document::Heading{2, QStringLiteral("Topics of area %1").arg(area)});
            for (int paragraph = 0; paragraph < 3; ++paragraph)
                report.blocks.append(Document::Paragraph{
                    QStringLiteral("Every topic below is published by the converter with the "
                                   "quality of service and retain flag of its channel; the "
                                   "values are scaled before they are sent."),
                    paragraph == 2});
            report.blocks.append(topicTable(area));
        }
        return report;
    }();
    return document;
}

// Each iteration times the floor and then the HTML form, each after an untimed warm run. Only
// processor time is used in the counters.
void BM_ReportHtml(benchmark::State& state)
{
    const Document& document = report();
    BenchSupport::Spent floor;
    BenchSupport::Spent measured;
    qsizetype size = 0;
    for (auto _ : state) {
        // The floor visits table cells only; the header, headings and paragraphs are left out. The
        // 1 << 20 characters reserved up front spare it from growing the string while it appends.
        floor += BenchSupport::warmThenTimed([&] {
            QString all;
            all.reserve(1 << 20);
            for (const Document::Block& block : document.blocks)
                if (const auto* table = std::get_if<Document::Table>(&block))
                    for (const Document::Row& row : table->rows)
                        for (const QString& cell : row.cells)
                            all += cell;
            benchmark::DoNotOptimize(all.toUtf8());
        });
        measured += BenchSupport::warmThenTimed([&] {
            const QByteArray html = ReportHtml::document(document);
            size = html.size();
            benchmark::DoNotOptimize(html.constData());
        });
    }
    // Totals are divided by the iteration count and by 1e6 to give milliseconds per run. x_floor
    // is the ratio of the totals, which equals the ratio of the means: a 2 ms floor and a 10 ms
    // page give 5.
    const double iterations = double(state.iterations());
    state.counters["ms_floor"] = floor.cpu / iterations / 1e6;
    state.counters["ms_timed"] = measured.cpu / iterations / 1e6;
    state.counters["x_floor"] = measured.cpu / floor.cpu;
    state.counters["kB"] = double(size) / 1024;
}

// Writes every table cell as plain text at a fixed place. Nothing is measured, wrapped or styled,
// and headings and paragraphs are skipped. In 300 dpi device units each line sits 50 lower than
// the last and each column 200 to the right.
QByteArray unmeasuredPdf(const Document& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(300);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    painter.setFont(font);
    // The line count carries over from the first table into the second. The 2048 rows therefore
    // fill 34 full pages plus 8 rows, which makes 35 pages.
    int line = 0;
    for (const Document::Block& block : document.blocks) {
        const auto* table = std::get_if<Document::Table>(&block);
        // The table check in the loop condition skips every block that is not a table.
        for (qsizetype row = 0; table && row < table->rows.size(); ++row) {
            // Checking before drawing starts a page only when a 61st line is about to be drawn.
            // The last page is therefore never empty.
            if (line == 60) {
                writer.newPage();
                line = 0;
            }
            const QStringList& cells = table->rows[row].cells;
            for (qsizetype column = 0; column < cells.size(); ++column)
                painter.drawText(QPointF(column * 200, 50 + line * 50), cells[column]);
            ++line;
        }
    }
    // Ending the painter finishes the PDF into the buffer, so it must come before the bytes are
    // returned.
    painter.end();
    return bytes;
}

void BM_ReportPdf(benchmark::State& state)
{
    const Document& document = report();
    BenchSupport::Spent floor;
    BenchSupport::Spent measured;
    qsizetype size = 0;
    for (auto _ : state) {
        floor += BenchSupport::warmThenTimed(
            [&] { benchmark::DoNotOptimize(unmeasuredPdf(document).constData()); });
        measured += BenchSupport::warmThenTimed([&] {
            const QByteArray pdf = ReportPdf::document(document);
            size = pdf.size();
            benchmark::DoNotOptimize(pdf.constData());
        });
    }
    const double iterations = double(state.iterations());
    state.counters["ms_floor"] = floor.cpu / iterations / 1e6;
    state.counters["ms_timed"] = measured.cpu / iterations / 1e6;
    state.counters["x_floor"] = measured.cpu / floor.cpu;
    state.counters["kB"] = double(size) / 1024;
}

} // namespace

BENCHMARK(BM_ReportHtml)->Unit(benchmark::kMillisecond);
// The PDF benchmark is held to three iterations. The HTML benchmark leaves the count to the
// library.
BENCHMARK(BM_ReportPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
