#include "report/ReportPdf.h"

#include "common/ProductIdentity.h"
#include "common/ShownText.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLineF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>
#include <QSvgRenderer>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <memory>
#include <variant>
#include <vector>

namespace ReportPdf {

namespace {

using Document = ReportDocument;

// Device pixels: every length below is in these.
constexpr int Resolution = 300;
constexpr qreal Millimetre = Resolution / 25.4;
constexpr qreal Point = Resolution / 72.0;
// Pictures give their size in pixels of a 96 dpi screen.
constexpr qreal PicturePixel = Resolution / 96.0;

constexpr qreal PageMargin = 15; // mm
constexpr qreal CellPaddingX = 1.2 * Millimetre;
constexpr qreal CellPaddingY = 0.6 * Millimetre;
constexpr qreal MinimumColumn = 12 * Millimetre;
// A word up to this wide (a caption, a data type) keeps its column from breaking it when the
// table is too wide for the page; a longer one (a topic path, a template) wraps anywhere.
constexpr qreal LongWord = 25 * Millimetre;
constexpr qreal RuleWidth = 0.4 * Point;
constexpr qreal WarningBarWidth = 0.8 * Millimetre;
constexpr qreal WarningIndent = 2.5 * Millimetre;
constexpr qreal CaptionGap = 1.5 * Millimetre;
constexpr qreal FooterGap = 2.5 * Millimetre;
// Above a block, unless it opens a page.
constexpr qreal ParagraphSpace = 2 * Millimetre;
constexpr qreal TableSpace = 2.5 * Millimetre;
constexpr qreal PictureSpace = 3 * Millimetre;

constexpr QRgb TextColour = 0xff222222;
constexpr QRgb MutedColour = 0xff555555;
constexpr QRgb WarningColour = 0xff8b0000;
constexpr QRgb WarningBarColour = 0xffc00000;
constexpr QRgb WarningTint = 0xfffbeaea;
constexpr QRgb HeaderShade = 0xffe8e8e8;
constexpr QRgb GridColour = 0xff999999;

QString sansFamily()
{
    const QString preferred = QStringLiteral("DejaVu Sans");
    return QFontDatabase::hasFamily(preferred) ? preferred : QGuiApplication::font().family();
}

enum Face {
    Body,
    BodyBold,
    Heading1,
    Heading2,
    Heading3,
    Heading4,
    Cell,
    CellBold,
    Caption,
    Footnote
};

// The fonts of the report, measured on the PDF's own device so that what is laid out is what
// is painted.
class Typesetter final {
public:
    explicit Typesetter(const QPaintDevice* device)
        : m_device(device)
    {
        m_wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        const QString family = sansFamily();
        struct Shape {
            qreal points;
            bool bold;
            bool italic;
        };
        // In the order of Face.
        for (const Shape shape :
             {Shape{9, false, false}, Shape{9, true, false}, Shape{16, true, false},
              Shape{13, true, false}, Shape{11, true, false}, Shape{9.5, true, true},
              Shape{8, false, false}, Shape{8, true, false}, Shape{8, false, true},
              Shape{7.5, false, false}}) {
            QFont font(family);
            font.setPointSizeF(shape.points);
            font.setBold(shape.bold);
            font.setItalic(shape.italic);
            // Outlines at their design widths: hinted ones would not be the widths measured.
            font.setHintingPreference(QFont::PreferNoHinting);
            // No ligatures: a reader searching the PDF for "filter" must find it.
            font.setStyleStrategy(QFont::PreferNoShaping);
            const QFont resolved(font, device);
            m_faces.append({resolved, QFontMetricsF(resolved, device)});
        }
    }

    const QFont& font(Face face) const { return m_faces[face].font; }
    qreal ascent(Face face) const { return m_faces[face].metrics.ascent(); }
    qreal lineStep(Face face) const { return m_faces[face].metrics.lineSpacing(); }

    // The width of the text's widest line.
    qreal advance(const QString& text, Face face) const
    {
        const QFontMetricsF& metrics = m_faces[face].metrics;
        if (!text.contains(u'\n'))
            return metrics.horizontalAdvance(text);
        qreal widest = 0;
        for (const QString& part : text.split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(part));
        return widest;
    }

    // The width of the text's widest run between spaces and line ends; `advance` is its own.
    qreal widestWord(const QString& text, Face face, qreal advance) const
    {
        if (!text.contains(u' ') && !text.contains(u'\n'))
            return advance;
        qreal widest = 0;
        qsizetype start = 0;
        for (qsizetype at = 0; at <= text.size(); ++at) {
            if (at < text.size() && text[at] != u' ' && text[at] != u'\n')
                continue;
            if (at > start)
                widest = std::max(
                    widest, m_faces[face].metrics.horizontalAdvance(text.mid(start, at - start)));
            start = at + 1;
        }
        return widest;
    }

    // The text in lines no wider than `width`, broken at spaces where it can be and inside a
    // word (a topic path, a fingerprint) where a word alone is wider; `natural` is its advance.
    QStringList lines(const QString& text, Face face, qreal width, qreal natural) const
    {
        if (fits(natural, width) && !text.contains(u'\n'))
            return {text};
        QStringList lines;
        for (QString part : text.split(u'\n')) {
            if (part.endsWith(u'\r'))
                part.chop(1);
            if (fits(m_faces[face].metrics.horizontalAdvance(part), width)) {
                lines.append(part);
                continue;
            }
            QTextLayout layout(part, m_faces[face].font, m_device);
            layout.setTextOption(m_wrapping);
            layout.beginLayout();
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                QString shown = part.mid(line.textStart(), line.textLength());
                while (shown.endsWith(u' '))
                    shown.chop(1);
                lines.append(shown);
            }
            layout.endLayout();
        }
        return lines;
    }

    QStringList lines(const QString& text, Face face, qreal width) const
    {
        return lines(text, face, width, advance(text, face));
    }

private:
    // A column as wide as its text, less its padding, may come out a rounding error narrower.
    static bool fits(qreal advance, qreal width) { return advance <= width + 0.01; }

    struct Entry {
        QFont font;
        QFontMetricsF metrics;
    };
    const QPaintDevice* m_device;
    QTextOption m_wrapping;
    QList<Entry> m_faces;
};

// What a page shows, in the order it is painted.
struct Run {
    QPointF baseline;
    QString text;
    Face face;
    QRgb colour;
};
struct Fill {
    QRectF area;
    QRgb colour;
};
struct Figure {
    QRectF area;
    int drawing;
};
struct Page {
    QList<Fill> fills;
    QList<Figure> figures;
    QList<QLineF> rules;
    QList<Run> runs;
};

// A picture read once: SVG as a renderer that draws vectors, anything else as an image.
struct Drawing {
    std::unique_ptr<QSvgRenderer> vectors;
    QImage raster;

    explicit Drawing(const Document::Picture& picture)
    {
        if (picture.mimeType == "image/svg+xml") {
            vectors = std::make_unique<QSvgRenderer>(picture.data);
            if (!vectors->isValid())
                vectors.reset();
        } else {
            raster = QImage::fromData(picture.data);
        }
    }
    bool valid() const { return vectors || !raster.isNull(); }
    QSize naturalSize() const { return vectors ? vectors->defaultSize() : raster.size(); }
    void paint(QPainter& painter, const QRectF& area) const
    {
        if (vectors)
            vectors->render(&painter, area);
        else if (!raster.isNull())
            painter.drawImage(area, raster);
    }
};

// The blocks, measured and broken into lines for the text width.
struct TextBlock {
    QStringList lines;
    Face face = Body;
    QRgb colour = TextColour;
    qreal space = 0; // above it, unless it opens a page
    bool warning = false;
    bool heading = false;
};
struct TableRow {
    QList<QStringList> cells;
    int lineCount = 1;
    bool warning = false;
};
struct TableBlock {
    QList<qreal> edges; // the columns' left edges and the last one's right edge
    TableRow header;
    bool hasHeader = false;
    bool labelled = false; // no header: the first column is the row's label, bold
    QList<TableRow> rows;
};
struct PictureBlock {
    int drawing = -1; // -1: a picture no reader understood; its caption stands alone
    QSizeF size;
    QStringList caption;
};
using Prepared = std::variant<TextBlock, TableBlock, PictureBlock>;

// The columns' widths: each as wide as its widest cell while the table fits the text width.
// A table too wide keeps each column as wide as its widest word (at most LongWord, at least
// MinimumColumn, never wider than its widest cell) and shares the width left in proportion to
// how much wider each column would be; only when even the words do not fit are all shrunk.
class ColumnWidths final {
public:
    ColumnWidths(const Typesetter& type, qsizetype columns, qreal available)
        : m_type(type)
        , m_extents(columns)
        , m_available(available)
        , m_wordCap(LongWord - 2 * CellPaddingX)
    {}

    // The cells' advances, by which their lines are broken later.
    QList<qreal> measure(const QStringList& cells, Face first, Face others)
    {
        QList<qreal> advances;
        advances.reserve(cells.size());
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const Face face = column == 0 ? first : others;
            const qreal advance = m_type.advance(cells[column], face);
            Extent& extent = m_extents[column];
            extent.cell = std::max(extent.cell, advance);
            // A cell no wider than the widest word so far holds no wider word.
            if (advance > extent.word && extent.word < m_wordCap)
                extent.word =
                    std::max(extent.word, m_type.widestWord(cells[column], face, advance));
            advances.append(advance);
        }
        return advances;
    }

    QList<qreal> widths() const
    {
        const qreal padding = 2 * CellPaddingX;
        qreal natural = 0;
        qreal least = 0;
        QList<qreal> floors;
        for (const Extent& extent : m_extents) {
            const qreal floor = std::min(
                extent.cell, std::max(MinimumColumn - padding, std::min(extent.word, m_wordCap)));
            floors.append(floor + padding);
            natural += extent.cell + padding;
            least += floor + padding;
        }
        QList<qreal> widths;
        for (qsizetype column = 0; column < m_extents.size(); ++column) {
            const qreal full = m_extents[column].cell + padding;
            if (natural <= m_available)
                widths.append(full);
            else if (least <= m_available)
                widths.append(floors[column] +
                              (full - floors[column]) * (m_available - least) / (natural - least));
            else
                widths.append(floors[column] * m_available / least);
        }
        return widths;
    }

private:
    struct Extent {
        qreal cell = 0; // the widest cell on one line
        qreal word = 0; // the widest word, up to m_wordCap
    };
    const Typesetter& m_type;
    QList<Extent> m_extents;
    qreal m_available;
    qreal m_wordCap;
};

class Preparer final {
public:
    Preparer(const Typesetter& type, QSizeF area, std::vector<Drawing>& drawings)
        : m_type(type)
        , m_area(area)
        , m_drawings(drawings)
    {}

    Prepared operator()(const Document::Heading& heading) const
    {
        static constexpr Face faces[] = {Heading1, Heading2, Heading3, Heading4};
        static constexpr qreal spaces[] = {6 * Millimetre, 5 * Millimetre, 3.5 * Millimetre,
                                           2.5 * Millimetre};
        const int level = qBound(1, heading.level, 4) - 1;
        TextBlock block;
        block.face = faces[level];
        block.space = spaces[level];
        block.heading = true;
        block.lines = m_type.lines(heading.text, block.face, m_area.width());
        return block;
    }

    Prepared operator()(const Document::Paragraph& paragraph) const
    {
        TextBlock block;
        block.face = paragraph.warning ? BodyBold : Body;
        block.colour = paragraph.warning ? WarningColour : TextColour;
        block.space = ParagraphSpace;
        block.warning = paragraph.warning;
        block.lines = m_type.lines(paragraph.text, block.face,
                                   m_area.width() - (paragraph.warning ? WarningIndent : 0));
        return block;
    }

    Prepared operator()(const Document::Table& table) const
    {
        TableBlock block;
        block.hasHeader = !table.header.isEmpty();
        block.labelled = !block.hasHeader;
        qsizetype columns = table.header.size();
        for (const Document::Row& row : table.rows)
            columns = std::max(columns, row.cells.size());
        if (columns == 0)
            return block;
        // Measured once: the advances size the columns, then spare most cells a line breaker.
        ColumnWidths columnWidths(m_type, columns, m_area.width());
        const QList<qreal> headerAdvances = columnWidths.measure(table.header, Cell, Cell);
        QList<QList<qreal>> rowAdvances;
        rowAdvances.reserve(table.rows.size());
        for (const Document::Row& row : table.rows)
            rowAdvances.append(
                columnWidths.measure(row.cells, block.labelled ? CellBold : Cell, Cell));
        const QList<qreal> widths = columnWidths.widths();
        block.edges.append(0);
        for (const qreal width : widths)
            block.edges.append(block.edges.last() + width);
        block.header = laidOutRow(table.header, headerAdvances, widths, Cell, Cell);
        block.rows.reserve(table.rows.size());
        for (qsizetype row = 0; row < table.rows.size(); ++row) {
            block.rows.append(laidOutRow(table.rows[row].cells, rowAdvances[row], widths,
                                         block.labelled ? CellBold : Cell, Cell));
            block.rows.last().warning = table.rows[row].warning;
        }
        return block;
    }

    Prepared operator()(const Document::Picture& picture) const
    {
        PictureBlock block;
        block.caption = picture.caption.isEmpty()
                            ? QStringList()
                            : m_type.lines(picture.caption, Caption, m_area.width());
        Drawing drawing(picture);
        if (!drawing.valid())
            return block;
        const QSizeF natural =
            QSizeF(picture.size.isEmpty() ? drawing.naturalSize() : picture.size) * PicturePixel;
        if (natural.isEmpty())
            return block;
        const qreal captionHeight =
            block.caption.isEmpty() ? 0
                                    : CaptionGap + block.caption.size() * m_type.lineStep(Caption);
        // A page keeps room above the picture for the heading it follows, so that the two stay
        // together.
        const qreal headingRoom = 6 * Millimetre + m_type.lineStep(Heading1) + PictureSpace;
        const qreal scale =
            std::min({1.0, m_area.width() / natural.width(),
                      std::max(m_area.height() - captionHeight - headingRoom, m_area.height() / 2) /
                          natural.height()});
        block.size = natural * scale;
        block.drawing = int(m_drawings.size());
        m_drawings.push_back(std::move(drawing));
        return block;
    }

private:
    TableRow laidOutRow(const QStringList& cells, const QList<qreal>& advances,
                        const QList<qreal>& widths, Face first, Face others) const
    {
        TableRow row;
        row.cells.reserve(cells.size());
        for (qsizetype column = 0; column < cells.size(); ++column) {
            row.cells.append(m_type.lines(cells[column], column == 0 ? first : others,
                                          widths[column] - 2 * CellPaddingX, advances[column]));
            row.lineCount = std::max(row.lineCount, int(row.cells.last().size()));
        }
        return row;
    }

    const Typesetter& m_type;
    QSizeF m_area;
    std::vector<Drawing>& m_drawings;
};

// Places the prepared blocks on pages, top to bottom.
class Composer final {
public:
    Composer(const Typesetter& type, QSizeF area)
        : m_type(type)
        , m_bottom(area.height())
        , m_cellStep(type.lineStep(Cell))
        , m_pages(1)
    {}

    QList<Page> pages(const QList<Prepared>& blocks)
    {
        for (qsizetype index = 0; index < blocks.size(); ++index) {
            if (const auto* text = std::get_if<TextBlock>(&blocks[index]);
                text && text->heading && m_y > 0 && m_y + lead(blocks, index) > m_bottom)
                breakPage();
            std::visit([this](const auto& block) { place(block); }, blocks[index]);
        }
        return m_pages;
    }

private:
    Page& page() { return m_pages.last(); }

    void breakPage()
    {
        m_pages.append(Page());
        m_y = 0;
    }

    void spaceOut(qreal space)
    {
        if (m_y > 0)
            m_y += space;
    }

    qreal rowHeight(int lines) const { return lines * m_cellStep + 2 * CellPaddingY; }
    qreal headerHeight(const TableBlock& table) const
    {
        return table.hasHeader ? rowHeight(table.header.lineCount) : 0;
    }

    // The height a block needs on the page it starts on: a heading all of itself and the start
    // of what follows it, a paragraph a line, a table its header and first row, a picture all.
    qreal lead(const QList<Prepared>& blocks, qsizetype index) const
    {
        if (index >= blocks.size())
            return 0;
        if (const auto* text = std::get_if<TextBlock>(&blocks[index])) {
            const qreal step = m_type.lineStep(text->face);
            return text->space +
                   (text->heading ? text->lines.size() * step + lead(blocks, index + 1) : step);
        }
        if (const auto* table = std::get_if<TableBlock>(&blocks[index]))
            return table->edges.isEmpty() ? lead(blocks, index + 1)
                                          : TableSpace + tableLead(*table);
        const auto& picture = std::get<PictureBlock>(blocks[index]);
        return PictureSpace + pictureHeight(picture);
    }

    qreal tableLead(const TableBlock& table) const
    {
        const qreal header = headerHeight(table);
        if (table.rows.isEmpty())
            return header;
        return header + std::min(rowHeight(table.rows.first().lineCount), m_bottom - header);
    }

    qreal pictureHeight(const PictureBlock& picture) const
    {
        return picture.size.height() +
               (picture.caption.isEmpty()
                    ? 0
                    : CaptionGap + picture.caption.size() * m_type.lineStep(Caption));
    }

    void place(const TextBlock& text)
    {
        spaceOut(text.space);
        const qreal step = m_type.lineStep(text.face);
        const qreal ascent = m_type.ascent(text.face);
        const qreal indent = text.warning ? WarningIndent : 0;
        qreal barTop = m_y;
        for (const QString& line : text.lines) {
            if (m_y > 0 && m_y + step > m_bottom) {
                warningBar(text, barTop);
                breakPage();
                barTop = 0;
            }
            page().runs.append({QPointF(indent, m_y + ascent), line, text.face, text.colour});
            m_y += step;
        }
        warningBar(text, barTop);
    }

    void warningBar(const TextBlock& text, qreal top)
    {
        if (text.warning && m_y > top)
            page().fills.append({QRectF(0, top, WarningBarWidth, m_y - top), WarningBarColour});
    }

    void place(const TableBlock& table)
    {
        if (table.edges.isEmpty())
            return;
        spaceOut(TableSpace);
        if (m_y > 0 && m_y + tableLead(table) > m_bottom)
            breakPage();
        startSegment(table);
        for (const TableRow& row : table.rows) {
            const bool fitsPage = headerHeight(table) + rowHeight(row.lineCount) <= m_bottom;
            for (int from = 0; from < row.lineCount;) {
                // A row goes whole to the next page; one taller than a page is cut between lines.
                const int needed = from == 0 && fitsPage ? row.lineCount : 1;
                const int room = int((m_bottom - m_y - 2 * CellPaddingY) / m_cellStep);
                if (room < needed && !m_segmentFresh) {
                    endSegment(table);
                    breakPage();
                    startSegment(table);
                    continue;
                }
                const int to = std::min(row.lineCount, from + std::max(room, 1));
                placeRow(table, row, from, to, row.warning ? WarningTint : 0);
                from = to;
            }
        }
        endSegment(table);
    }

    // A table's part on one page, under its header row.
    void startSegment(const TableBlock& table)
    {
        const bool opensPage = m_y == 0;
        m_segmentTop = m_y;
        page().rules.append(QLineF(0, m_y, table.edges.last(), m_y));
        if (table.hasHeader)
            placeRow(table, table.header, 0, table.header.lineCount, HeaderShade);
        m_segmentFresh = opensPage;
    }

    void endSegment(const TableBlock& table)
    {
        for (const qreal x : table.edges)
            page().rules.append(QLineF(x, m_segmentTop, x, m_y));
    }

    void placeRow(const TableBlock& table, const TableRow& row, int from, int to, QRgb shade)
    {
        const qreal height = rowHeight(to - from);
        if (shade)
            page().fills.append({QRectF(0, m_y, table.edges.last(), height), shade});
        const QRgb colour = row.warning ? WarningColour : TextColour;
        for (qsizetype column = 0; column < row.cells.size(); ++column) {
            const Face face = table.labelled && column == 0 ? CellBold : Cell;
            const qreal ascent = m_type.ascent(face);
            const QStringList& lines = row.cells[column];
            for (int line = from; line < std::min(to, int(lines.size())); ++line)
                page().runs.append(
                    {QPointF(table.edges[column] + CellPaddingX,
                             m_y + CellPaddingY + (line - from) * m_cellStep + ascent),
                     lines[line], face, colour});
        }
        m_y += height;
        page().rules.append(QLineF(0, m_y, table.edges.last(), m_y));
        m_segmentFresh = false;
    }

    void place(const PictureBlock& picture)
    {
        spaceOut(PictureSpace);
        if (m_y > 0 && m_y + pictureHeight(picture) > m_bottom)
            breakPage();
        if (picture.drawing >= 0) {
            page().figures.append({QRectF(QPointF(0, m_y), picture.size), picture.drawing});
            m_y += picture.size.height();
        }
        if (picture.caption.isEmpty())
            return;
        m_y += CaptionGap;
        const qreal ascent = m_type.ascent(Caption);
        for (const QString& line : picture.caption) {
            page().runs.append({QPointF(0, m_y + ascent), line, Caption, MutedColour});
            m_y += m_type.lineStep(Caption);
        }
    }

    const Typesetter& m_type;
    qreal m_bottom;
    qreal m_cellStep;
    QList<Page> m_pages;
    qreal m_y = 0;
    qreal m_segmentTop = 0;
    bool m_segmentFresh = false; // the table's part holds no row yet and opens its page
};

class Painter final {
public:
    Painter(QPdfWriter& writer, const Typesetter& type, const std::vector<Drawing>& drawings,
            QSizeF area, qreal footerTop)
        : m_writer(writer)
        , m_type(type)
        , m_drawings(drawings)
        , m_area(area)
        , m_footerTop(footerTop)
    {}

    void paint(const QList<Page>& pages, const ReportDocument& report)
    {
        QPainter painter(&m_writer);
        // Pictures as they are: JPEG would blur the lines and letters of a drawing.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        for (qsizetype index = 0; index < pages.size(); ++index) {
            if (index > 0)
                m_writer.newPage();
            paintPage(painter, pages[index]);
            paintFooter(painter, report, int(index + 1), int(pages.size()));
        }
        painter.end();
    }

private:
    void paintPage(QPainter& painter, const Page& page)
    {
        painter.setPen(Qt::NoPen);
        for (const Fill& fill : page.fills)
            painter.fillRect(fill.area, QColor(fill.colour));
        for (const Figure& figure : page.figures)
            m_drawings[std::size_t(figure.drawing)].paint(painter, figure.area);
        painter.setPen(QPen(QColor(GridColour), RuleWidth));
        painter.drawLines(page.rules);
        paintRuns(painter, page.runs);
    }

    void paintRuns(QPainter& painter, const QList<Run>& runs)
    {
        int face = -1;
        QRgb colour = 0;
        for (const Run& run : runs) {
            if (run.face != face) {
                face = run.face;
                painter.setFont(m_type.font(run.face));
            }
            if (run.colour != colour) {
                colour = run.colour;
                painter.setPen(QColor(colour));
            }
            painter.drawText(run.baseline, run.text);
        }
    }

    void paintFooter(QPainter& painter, const ReportDocument& report, int page, int pages)
    {
        const qreal line = m_footerTop + FooterGap / 2;
        painter.setPen(QPen(QColor(GridColour), RuleWidth));
        painter.drawLine(QLineF(0, line, m_area.width(), line));
        const QString number =
            report.pageNumbers.isEmpty()
                ? QString()
                : report.pageNumbers.arg(QString::number(page), QString::number(pages));
        const qreal numberWidth = m_type.advance(number, Footnote);
        const qreal baseline = line + FooterGap / 2 + m_type.ascent(Footnote);
        const QFontMetricsF metrics(m_type.font(Footnote), &m_writer);
        const QString footer = metrics.elidedText(report.footer, Qt::ElideRight,
                                                  m_area.width() - numberWidth -
                                                      (number.isEmpty() ? 0 : 4 * Millimetre));
        painter.setFont(m_type.font(Footnote));
        painter.setPen(QColor(MutedColour));
        painter.drawText(QPointF(0, baseline), footer);
        painter.drawText(QPointF(m_area.width() - numberWidth, baseline), number);
    }

    QPdfWriter& m_writer;
    const Typesetter& m_type;
    const std::vector<Drawing>& m_drawings;
    QSizeF m_area;
    qreal m_footerTop;
};

} // namespace

bool drawsText()
{
    // Where the platform finds no font, Qt draws every glyph as an empty box from a stand-in
    // that has no outline tables, and the PDF would carry no font at all.
    return !QRawFont::fromFont(QFont(sansFamily())).fontTable("head").isEmpty();
}

QByteArray document(const ReportDocument& original)
{
    // The page draws each text as it stands: a direction override would reorder what follows.
    ReportDocument report = original;
    report.mapTexts([](const QString& text) { return ShownText::text(text); });
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(PageMargin, PageMargin, PageMargin, PageMargin),
                                     QPageLayout::Millimeter));
    writer.setTitle(report.title);
    writer.setCreator(ProductIdentity::SW_Title.trimmed() + u' ' + ProductIdentity::SW_Version);

    const Typesetter type(&writer);
    const QSizeF paper = writer.pageLayout().paintRectPixels(Resolution).size();
    const qreal footerTop = paper.height() - FooterGap - type.lineStep(Footnote);
    const QSizeF area(paper.width(), footerTop);

    std::vector<Drawing> drawings;
    const Preparer prepare(type, area, drawings);
    QList<Prepared> blocks;
    blocks.reserve(report.blocks.size());
    for (const Document::Block& block : report.blocks)
        blocks.append(std::visit(prepare, block));
    const QList<Page> pages = Composer(type, area).pages(blocks);
    Painter(writer, type, drawings, paper, footerTop).paint(pages, report);
    return bytes;
}

} // namespace ReportPdf
