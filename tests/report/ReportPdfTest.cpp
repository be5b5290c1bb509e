/*
 * Tests the PDF that ReportPdf::document makes from a ReportDocument by writing each result into a
 * temporary folder and reading it back with the poppler command-line tools pdftotext, pdfinfo,
 * pdftoppm and pdfimages. PdfFile builds the PDF once in its constructor and keeps it on disk for
 * as long as it lives. Each query method runs one tool on that file and returns or parses the
 * tool's output. framed wraps blocks in a report with a fixed title, footer and page-number
 * pattern, so tests can look for those markers on each page, and longTable caches one large
 * document that several tests share. Each test checks whatever needs only the bytes, through
 * PdfTest::declaredPages, before its first KT_REQUIRE_TOOL.
 */
#include "report/ReportPdf.h"

#include "PdfTestSupport.h"
#include "ReportSamples.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace Qt::StringLiterals;
using Document = ReportDocument;

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 1 mm is about 2.835 pt; A4 comes to about
// 595.3 by 841.9 pt and the 15 mm margin to about 42.5 pt, the bounds the tests hold drawn text
// and pictures to.
constexpr double PointsPerMillimetre = 72 / 25.4;
constexpr double A4Width = 210 * PointsPerMillimetre;
constexpr double A4Height = 297 * PointsPerMillimetre;
constexpr double Margin = 15 * PointsPerMillimetre;

// Owns one generated PDF and the temporary folder it is written to; the folder, and with it the
// file, goes away when the object is destroyed.
class PdfFile final {
public:
    explicit PdfFile(const Document& report)
        : bytes(ReportPdf::document(report))
    {
        // The file is written under its Qt path, but the tools get the converted name kept in
        // m_path.
        const QString path = m_folder.filePath(u"report.pdf"_s);
        TestSupport::writeFile(path, bytes);
        m_path = TestSupport::hostFileName(path);
    }

    QString run(const QString& program, const QStringList& arguments) const
    {
        // Every query below goes through this, so each call starts one tool process on the file
        // and returns its output as text.
        return PdfTest::runTool(program, arguments);
    }

    // Each page's text; pdftotext ends every page with a form feed.
    QStringList pageTexts() const
    {
        // "-" sends the text to standard output, and -enc UTF-8 keeps characters such as the
        // title's Ü readable; the split leaves an empty piece after the last form feed, which
        // removeLast drops, e.g. "a\fb\fc\f" gives four pieces and three pages.
        QStringList pages =
            run(u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, m_path, u"-"_s}).split(u'\f');
        pages.removeLast();
        return pages;
    }

    // -f and -l both set to the same 1-based number limit the output to that one page.
    QString pageText(int page) const
    {
        const QString number = QString::number(page);
        return run(u"pdftotext"_s,
                   {u"-enc"_s, u"UTF-8"_s, u"-f"_s, number, u"-l"_s, number, m_path, u"-"_s});
    }

    QString info(const QString& field) const
    {
        const QString output = run(u"pdfinfo"_s, {u"-enc"_s, u"UTF-8"_s, m_path});
        // MultilineOption makes ^ and $ match at each line of pdfinfo's output, so a line such as
        // "Pages:          23" captures "23"; a field that is not there gives an empty string.
        const QRegularExpression line(u"^"_s + field + uR"(:\s*(.*)$)"_s,
                                      QRegularExpression::MultilineOption);
        return line.match(output).captured(1).trimmed();
    }

    QString words() const
    {
        // -bbox gives one <word> element per word with its box in points from the page's top left,
        // which the tests parse to check margins and how words were broken.
        return run(u"pdftotext"_s, {u"-bbox"_s, u"-enc"_s, u"UTF-8"_s, m_path, u"-"_s});
    }

    // The page drawn at 30 dpi.
    QImage pageImage(int page) const
    {
        const QString number = QString::number(page);
        const QString picture = m_folder.filePath(u"page"_s);
        // -singlefile writes exactly the given name plus ".png", without a page suffix, so Qt can
        // load it by its own path; at 30 dpi an A4 page is about 248 by 351 pixels, and a failed
        // run leaves a null image.
        run(u"pdftoppm"_s, {u"-f"_s, number, u"-l"_s, number, u"-r"_s, u"30"_s, u"-png"_s,
                            u"-singlefile"_s, m_path, TestSupport::hostFileName(picture)});
        return QImage(picture + u".png"_s);
    }

    QStringList images() const
    {
        QStringList rows =
            run(u"pdfimages"_s, {u"-list"_s, m_path}).split(u'\n', Qt::SkipEmptyParts);
        return rows.mid(2); // below the heading and its rule
    }

    // The raw PDF, declared first so it is made before the folder; public so tests can count
    // declared pages without any tool.
    QByteArray bytes;

private:
    QTemporaryDir m_folder;
    QString m_path; // as the poppler tools name it
};

// The title carries a non-ASCII letter to check the metadata's encoding, and the footer and
// page-number pattern give markers to find on each page.
Document framed(QList<Document::Block> blocks)
{
    Document report;
    report.title = u"Commissioning report Ü"_s;
    report.footer = u"Footer-Marker plant 7"_s;
    report.pageNumbers = u"Page %1 of %2"_s;
    report.blocks = std::move(blocks);
    return report;
}

const PdfFile& longTable()
{
    // A function-local static is built on the first call and reused by every later test, so the
    // 2000-row document is rendered only once per test run.
    static const PdfFile file(
        framed({Document::Heading{1, u"Topics"_s},
                Document::Paragraph{u"Every topic the converter sends."_s, false},
                ReportSamples::longTable(2000)}));
    return file;
}

TEST(ReportPdf, LongTableRunsOverManyPages)
{
    // Counted from the bytes, so this check runs even where pdfinfo is not available.
    const int pages = PdfTest::declaredPages(longTable().bytes);
    EXPECT_GT(pages, 20);
    KT_REQUIRE_TOOL("pdfinfo");
    EXPECT_EQ(longTable().info(u"Pages"_s).toInt(), pages);
    EXPECT_EQ(longTable().info(u"Title"_s), u"Commissioning report Ü");
    // pdfinfo ends its page-size line with "(A4)" when the size matches A4.
    EXPECT_TRUE(longTable().info(u"Page size"_s).endsWith(u"(A4)"));
}

TEST(ReportPdf, EveryPageShowsTheFooterAndItsNumber)
{
    KT_REQUIRE_TOOL("pdftotext");
    const QStringList pages = longTable().pageTexts();
    ASSERT_EQ(pages.size(), PdfTest::declaredPages(longTable().bytes));
    for (qsizetype page = 0; page < pages.size(); ++page) {
        EXPECT_TRUE(pages[page].contains(u"Footer-Marker plant 7")) << page;
        // The list index starts at 0 and the printed number at 1: index 2 of 25 pages must read
        // "Page 3 of 25"; the failure shows the page's last 200 characters, where the footer is.
        EXPECT_TRUE(pages[page].contains(u"Page %1 of %2"_s.arg(page + 1).arg(pages.size())))
            << pages[page].right(200).toStdString();
    }
}

// A direction override in a text would reorder the drawn line: each is drawn as its escape.
TEST(ReportPdf, DirectionOverridesAreDrawnAsEscapes)
{
    // U+202E is the right-to-left override and U+202C ends it; the raw strings below hold a
    // backslash and the letters, the form each is expected to be drawn in.
    const QString reordering = u"tank\u202Egnp.exe\u202C"_s;
    Document report;
    report.title = reordering;
    report.footer = reordering;
    report.blocks = {Document::Heading{2, reordering}, Document::Paragraph{reordering, false},
                     Document::Table{{reordering}, {{{reordering}, false}}}};
    const PdfFile pdf(report);
    KT_REQUIRE_TOOL("pdftotext");
    const QString text = pdf.pageText(1);
    // The heading, the paragraph, the table's header and cell, and the footer.
    EXPECT_EQ(text.count(uR"(tank\u202Egnp.exe\u202C)"_s), 5) << text.toStdString();
    // Neither control character may reach the drawn text, even once.
    EXPECT_FALSE(text.contains(QChar(0x202E)));
    EXPECT_FALSE(text.contains(QChar(0x202C)));
    KT_REQUIRE_TOOL("pdfinfo");
    // The document title in the metadata gets the same escaping as the drawn text.
    EXPECT_EQ(pdf.info(u"Title"_s), uR"(tank\u202Egnp.exe\u202C)"_s);
}

TEST(ReportPdf, TableHeaderOpensEveryPageItContinuesOn)
{
    KT_REQUIRE_TOOL("pdftotext");
    const QStringList pages = longTable().pageTexts();
    // At least two continuation pages; the loop starts at the second page because the first begins
    // with the heading and paragraph before the table.
    ASSERT_GT(pages.size(), 2);
    for (qsizetype page = 1; page < pages.size(); ++page) {
        const qsizetype header = pages[page].indexOf(u"Column-Alpha");
        ASSERT_GE(header, 0) << "page " << page + 1;
        // The header has to come before the first row on the page, not only appear somewhere on
        // it.
        EXPECT_LT(header, pages[page].indexOf(u"row-")) << "page " << page + 1;
    }
}

TEST(ReportPdf, NoRowIsSplitBetweenPages)
{
    KT_REQUIRE_TOOL("pdftotext");
    // Each row's second cell holds "first-NNNN" and "second-NNNN" on two lines, so a page with one
    // of the pair but not the other means the row was split.
    static const QRegularExpression line(uR"(\b(first|second)-(\d{4})\b)"_s);
    QSet<QString> seen;
    for (const QString& page : longTable().pageTexts()) {
        QSet<QString> firsts;
        QSet<QString> seconds;
        for (const QRegularExpressionMatch& match : line.globalMatch(page))
            (match.captured(1) == u"first" ? firsts : seconds).insert(match.captured(2));
        EXPECT_EQ(firsts, seconds);
        seen.unite(firsts);
    }
    // Every one of the 2000 row numbers must have been seen on some page.
    EXPECT_EQ(seen.size(), 2000);
}

TEST(ReportPdf, RowTallerThanAPageContinuesLineByLine)
{
    QStringList lines;
    // Zero-padded to three digits so no label is a prefix of another, e.g. "line-001" cannot be
    // found inside "line-010".
    for (int line = 0; line < 200; ++line)
        lines.append(u"line-%1"_s.arg(line, 3, 10, QLatin1Char('0')));
    const PdfFile file(framed({Document::Table{{u"Label"_s, u"Certificate"_s},
                                               {{{u"PEM"_s, lines.join(u'\n')}, false}}}}));
    // One cell of 200 lines cannot fit a page, so the row must be continued across at least three.
    EXPECT_GE(PdfTest::declaredPages(file.bytes), 3);
    KT_REQUIRE_TOOL("pdftotext");
    QString all;
    for (const QString& page : file.pageTexts()) {
        // The table's header is redrawn on each page the row continues on.
        EXPECT_TRUE(page.contains(u"Certificate"));
        all += page;
    }
    qsizetype from = 0;
    for (const QString& line : lines) {
        // Searching from the last match checks order as well as presence: each line must lie at or
        // after the one before it.
        const qsizetype at = all.indexOf(line, from);
        ASSERT_GE(at, 0) << line.toStdString() << " missing or out of order";
        from = at;
    }
}

// Short columns beside a long one keep their words whole; only the long one is narrowed.
TEST(ReportPdf, ColumnsShareTheWidthByTheirContent)
{
    // Eight columns, with a long topic path in the first and a long sentence in the last.
    KT_REQUIRE_TOOL("pdftotext");
    const QStringList header = {u"Topic"_s, u"Channel"_s, u"Type"_s,  u"Offset"_s,
                                u"Bits"_s,  u"Unit"_s,    u"Scale"_s, u"Comment"_s};
    Document::Table table{header, {}};
    for (int row = 0; row < 20; ++row)
        table.rows.append(
            {{u"plant/line-2/channel-%1/process-data/variable-%2/value"_s.arg(row % 8).arg(row),
              QString::number(row % 8), u"UIntegerT"_s, QString::number(row * 16), u"16"_s,
              u"bar"_s, u"0.01"_s,
              u"Sent only on change, at most every 100 milliseconds and never retained"_s},
             false});
    const PdfFile file(framed({table}));
    static const QRegularExpression box(
        uR"re(<word xMin="[\d.]+" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"_s);
    QStringList words;
    for (const QRegularExpressionMatch& match : box.globalMatch(file.words())) {
        // No word may end past the right margin; the 0.5 pt allows for rounding in the tool's
        // coordinates.
        EXPECT_LE(match.captured(1).toDouble(), A4Width - Margin + 0.5)
            << match.captured(2).toStdString();
        words.append(match.captured(2));
    }
    // Every header word but "Topic", and the longest words of the short columns and the comment,
    // must come out unbroken.
    for (const QString& whole : header.mid(1) + QStringList({u"UIntegerT"_s, u"milliseconds"_s}))
        EXPECT_TRUE(words.contains(whole)) << whole.toStdString();
}

// One place a long word can appear: where names the case in test names and failure output, and
// block builds the block that holds the word.
struct LongWord {
    const char* where;
    std::function<Document::Block(const QString&)> block;
};

// Found by googletest through argument lookup, so failures print the case's name instead of the
// struct's bytes.
void PrintTo(const LongWord& word, std::ostream* out)
{
    *out << word.where;
}

class ReportPdfLongWords : public testing::TestWithParam<LongWord> {};

// A fingerprint or topic path without a space must break inside itself, not run off the page.
TEST_P(ReportPdfLongWords, WrapWithinThePage)
{
    KT_REQUIRE_TOOL("pdftotext");
    QString word;
    for (int repeat = 0; repeat < 20; ++repeat)
        word += u"0123456789abcdef"_s;
    Document report;
    report.footer = u"Footer"_s;
    report.blocks = {GetParam().block(word)};
    const PdfFile file(report);
    static const QRegularExpression box(
        uR"re(<word xMin="([\d.]+)" yMin="[\d.]+" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re"_s);
    QStringList pieces;
    for (const QRegularExpressionMatch& match : box.globalMatch(file.words())) {
        // Each word box must lie between the left and right margins, within 0.5 pt.
        EXPECT_GE(match.captured(1).toDouble(), Margin - 0.5) << match.captured(3).toStdString();
        EXPECT_LE(match.captured(2).toDouble(), A4Width - Margin + 0.5)
            << match.captured(3).toStdString();
        // Only words made of lowercase hex digits are pieces of the long word, so headers, labels
        // and the footer are left out.
        if (QRegularExpression(u"^[0-9a-f]+$"_s).match(match.captured(3)).hasMatch())
            pieces.append(match.captured(3));
    }
    EXPECT_GT(pieces.size(), 1);
    // More than one piece, and joined in reading order they give back the word exactly: nothing
    // lost, doubled or reordered.
    EXPECT_EQ(pieces.join(QString()), word);
}

// Six places a long word can appear; each case's where becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ReportPdfLongWords,
    testing::Values(
        LongWord{"paragraph",
                 [](const QString& w) {
                     return Document::Paragraph{w, false};
                 }},
        LongWord{"warning",
                 [](const QString& w) {
                     return Document::Paragraph{w, true};
                 }},
        LongWord{"heading",
                 [](const QString& w) {
                     return Document::Heading{1, w};
                 }},
        LongWord{"cell",
                 [](const QString& w) {
                     return Document::Table{{u"Key"_s, u"Fingerprint"_s}, {{{u"SHA"_s, w}, false}}};
                 }},
        LongWord{"label",
                 [](const QString& w) {
                     return Document::Table{{}, {{{w, u"x"_s}, true}}};
                 }},
        LongWord{"caption",
                 [](const QString& w) {
                     return ReportSamples::picture(ReportSamples::png(QSize(20, 10)), "image/png",
                                                   QSize(20, 10), w);
                 }}),
    [](const testing::TestParamInfo<LongWord>& info) { return std::string(info.param.where); });

// Lines of filler in one paragraph: each one line of the page, without the gap between blocks.
Document::Paragraph filler(int lines)
{
    QStringList text;
    for (int line = 1; line <= lines; ++line)
        text.append(u"filler %1"_s.arg(line, 3, 10, QLatin1Char('0')));
    // Lines are joined with line feeds so the paragraph adds no gap between them; the three-digit
    // numbers let the pattern below count them.
    return {text.join(u'\n'), false};
}

// How many filler lines the first page holds.
int fillerLinesPerPage()
{
    // Computed once, from a first page filled by 200 filler lines; value(0) gives an empty text,
    // and so a count of 0, if no page was read.
    static const int lines = [] {
        const PdfFile file(framed({filler(200)}));
        static const QRegularExpression line(uR"(filler \d{3})"_s);
        int count = 0;
        for (QRegularExpressionMatchIterator match = line.globalMatch(file.pageTexts().value(0));
             match.hasNext(); match.next())
            ++count;
        return count;
    }();
    return lines;
}

// A block sequence to place after a heading, with the pages the heading is expected to land on
// across all filler amounts.
struct Follower {
    const char* what;
    QList<Document::Block> blocks; // the first one shown says "Follower-Marker"
    // The pages the heading lands on: the first, then the second once the filler pushes it over;
    // before a block that needs a page of its own, always the second.
    QSet<qsizetype> headingPages = {0, 1};
};

void PrintTo(const Follower& follower, std::ostream* out)
{
    *out << follower.what;
}

class ReportPdfHeadings : public testing::TestWithParam<Follower> {};

// The heading is pushed ever lower by the filler before it, across the page's end: wherever
// it lands, the start of what follows it is on its page.
TEST_P(ReportPdfHeadings, StayWithWhatFollowsThem)
{
    KT_REQUIRE_TOOL("pdftotext");
    // The heading is put after capacity-12 up to capacity filler lines, e.g. 38 to 50 for a
    // capacity of 50: early runs leave it room on the first page, the last leaves none.
    const int capacity = fillerLinesPerPage();
    ASSERT_GT(capacity, 20);
    QSet<qsizetype> headingPages;
    for (int lines = capacity - 12; lines <= capacity; ++lines) {
        QList<Document::Block> blocks = {filler(lines), Document::Heading{2, u"Heading-Marker"_s}};
        blocks += GetParam().blocks;
        const PdfFile file(framed(blocks));
        const QStringList pages = file.pageTexts();
        const auto page = std::find_if(pages.begin(), pages.end(), [](const QString& text) {
            return text.contains(u"Heading-Marker");
        });
        ASSERT_NE(page, pages.end());
        headingPages.insert(page - pages.begin());
        const qsizetype heading = page->indexOf(u"Heading-Marker");
        // indexOf gives -1 when the marker is missing after the heading, which fails this check as
        // well.
        EXPECT_GT(page->indexOf(u"Follower-Marker", heading), heading)
            << lines << " filler lines: the heading ends page " << page - pages.begin() + 1;
    }
    // The filler did push the heading over the page's end.
    EXPECT_EQ(headingPages, GetParam().headingPages);
}

// Seven kinds of following block; the empty table shows nothing, so the paragraph after it is what
// has to stay with the heading.
INSTANTIATE_TEST_SUITE_P(
    Blocks, ReportPdfHeadings,
    testing::Values(
        Follower{"paragraph", {Document::Paragraph{u"Follower-Marker text"_s, false}}},
        Follower{"table",
                 {Document::Table{{u"Follower-Marker"_s, u"Value"_s},
                                  {{{u"a"_s, u"1"_s}, false}, {{u"b"_s, u"2"_s}, false}}}}},
        Follower{"label_table", {Document::Table{{}, {{{u"Follower-Marker"_s, u"1"_s}, false}}}}},
        Follower{"subheading",
                 {Document::Heading{3, u"Sub heading"_s},
                  Document::Paragraph{u"Follower-Marker text"_s, false}}},
        Follower{"empty_table_then_paragraph",
                 {Document::Table{}, Document::Paragraph{u"Follower-Marker text"_s, false}}},
        Follower{"picture",
                 {ReportSamples::picture(ReportSamples::png(QSize(100, 30)), "image/png",
                                         QSize(100, 30), u"Follower-Marker caption"_s)}},
        // Shrunk to a page less the room of its heading.
        Follower{"page_tall_picture",
                 {ReportSamples::picture(ReportSamples::png(QSize(100, 5000)), "image/png",
                                         QSize(100, 5000), u"Follower-Marker caption"_s)},
                 {1}}),
    [](const testing::TestParamInfo<Follower>& info) { return std::string(info.param.what); });

TEST(ReportPdf, PicturesShrinkToThePageKeepingTheirShape)
{
    // Both PNGs are far larger than the page in one direction, so each must be shrunk.
    const QSize wide(4000, 100);
    const QSize tall(100, 5000);
    const PdfFile file(framed({
        ReportSamples::picture(ReportSamples::svg(u"Svg-Marker"_s), "image/svg+xml", QSize(200, 80),
                               u"Vector caption"_s),
        ReportSamples::picture(ReportSamples::png(wide), "image/png", wide, u"Wide caption"_s),
        ReportSamples::picture(ReportSamples::png(tall), "image/png", tall, u"Tall caption"_s),
        ReportSamples::picture("not a picture", "image/png", QSize(50, 50), u"Broken caption"_s),
        ReportSamples::picture("<svg", "image/svg+xml", QSize(), u"Broken vectors"_s),
    }));
    // The shrunk pictures do not all fit on one page.
    EXPECT_GE(PdfTest::declaredPages(file.bytes), 2);
    KT_REQUIRE_TOOL("pdftotext");
    const QString text = file.pageTexts().join(QString());
    for (const auto* shown : {u"Vector caption", u"Wide caption", u"Tall caption",
                              u"Broken caption", u"Broken vectors"})
        EXPECT_TRUE(text.contains(QStringView(shown)))
            << QStringView(shown).toString().toStdString();
    KT_REQUIRE_TOOL("pdftoppm");
    // The SVG's green box is on the first page.
    const QImage firstPage = file.pageImage(1);
    ASSERT_FALSE(firstPage.isNull());
    bool svgShown = false;
    for (int y = 0; y < firstPage.height() && !svgShown; ++y)
        for (int x = 0; x < firstPage.width() && !svgShown; ++x)
            svgShown = firstPage.pixelColor(x, y) == QColor(0xe0, 0xf0, 0xe0);
    EXPECT_TRUE(svgShown);
    KT_REQUIRE_TOOL("pdfimages");
    // The SVG is no image, it was drawn as vectors; the PNGs are as they were, not JPEG.
    const QStringList images = file.images();
    // Only the wide and the tall PNG appear as images: neither the SVG nor the broken pictures add
    // one.
    ASSERT_EQ(images.size(), 2) << images.join(u'\n').toStdString();
    for (const QString& image : images)
        EXPECT_NE(image.simplified().split(u' ').value(8), u"jpeg");
    const auto resolution = [](const QString& row) {
        const QStringList columns = row.simplified().split(u' ');
        // Columns 12 and 13 are the x and y resolution in pixels per inch as placed on the page.
        return std::pair(columns.value(12).toDouble(), columns.value(13).toDouble());
    };
    // Rows follow page order, so the wide picture is first and the tall one second.
    const auto [wideX, wideY] = resolution(images[0]);
    const auto [tallX, tallY] = resolution(images[1]);
    // Equal x and y resolution, within 1, means the picture kept its shape.
    EXPECT_NEAR(wideX, wideY, 1);
    EXPECT_NEAR(tallX, tallY, 1);
    const double textWidthInches = (A4Width - 2 * Margin) / 72;
    const double pageHeightInches = (A4Height - 2 * Margin) / 72;
    // The text width is 180 mm, about 7.09 in, so 4000 pixels at no more than that width give at
    // least about 564 ppi; the tall picture's 5000 pixels over 267 mm, about 10.51 in, give at
    // least about 476 ppi.
    EXPECT_GE(wideX, wide.width() / textWidthInches - 1);
    EXPECT_GE(tallY, tall.height() / pageHeightInches - 1);
}

TEST(ReportPdf, DocumentWithoutBlocksIsOnePageWithItsFooter)
{
    const PdfFile file(framed({}));
    // Every PDF file starts with the "%PDF-" header.
    EXPECT_TRUE(file.bytes.startsWith("%PDF-"));
    EXPECT_EQ(PdfTest::declaredPages(file.bytes), 1);
    KT_REQUIRE_TOOL("pdftotext");
    const QString text = file.pageText(1);
    EXPECT_TRUE(text.contains(u"Footer-Marker plant 7"));
    // The page count starts at one even with nothing in the body.
    EXPECT_TRUE(text.contains(u"Page 1 of 1"));
}

TEST(ReportPdf, EmptyTablesDrawNothingAndFailNothing)
{
    // A table with nothing, one with no header and a single empty row, one with only a header, and
    // an empty paragraph.
    const PdfFile file(
        framed({Document::Table{}, Document::Table{{}, {{{}, true}}},
                Document::Table{{u"Header-Only"_s}, {}}, Document::Paragraph{QString(), true}}));
    EXPECT_EQ(PdfTest::declaredPages(file.bytes), 1);
    KT_REQUIRE_TOOL("pdftotext");
    // A header without rows is still drawn.
    EXPECT_TRUE(file.pageText(1).contains(u"Header-Only"));
}

} // namespace
