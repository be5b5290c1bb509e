/*
 * Places the prepared blocks on pages from top to bottom, tracking a running height on the last
 * page. Each place overload adds text runs, fills, rules and figures to that page, and starts a
 * new page when the next content would pass the bottom. Headings look ahead so they stay with what
 * follows them. A table is drawn in segments, one per page: each opens with a top rule and its
 * header row and closes with vertical rules at every column edge. compose makes a fresh Composer
 * for every call, because the pages and the position build up inside it.
 */
#include "report/PdfPages.h"

#include "report/PdfTypesetter.h"

#include <algorithm>

namespace ReportPdf {

namespace {

// Places the prepared blocks on pages, top to bottom.
class Composer final {
public:
    // Starts with one empty page at the top. The cell line step is cached because every table row
    // uses it.
    Composer(const Typesetter& type, QSizeF area)
        : m_type(type)
        , m_bottom(area.height())
        , m_cellStep(type.lineStep(Cell))
        , m_pages(1)
    {}

    QList<Page> pages(const QList<Prepared>& blocks)
    {
        for (qsizetype index = 0; index < blocks.size(); ++index) {
            // Only a heading breaks early, when it and the start of what follows it would not fit.
            // At the top of a page it never breaks, which stops pages from being added forever.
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

    // Space above a block is dropped when the block opens a page.
    void spaceOut(qreal space)
    {
        if (m_y > 0)
            m_y += space;
    }

    // For example, a three-line row is three cell steps plus the top and bottom padding.
    qreal rowHeight(int lines) const { return lines * m_cellStep + 2 * CellPaddingY; }
    qreal headerHeight(const TableBlock& table) const
    {
        return table.hasHeader ? rowHeight(table.header.lineCount) : 0;
    }

    // The height a block needs on the page it starts on: a heading all of itself and the start
    // of what follows it, a paragraph a line, a table its header and first row, a picture all.
    qreal lead(const QList<Prepared>& blocks, qsizetype index) const
    {
        // Past the last block there is nothing to keep with.
        if (index >= blocks.size())
            return 0;
        if (const auto* text = std::get_if<TextBlock>(&blocks[index])) {
            const qreal step = m_type.lineStep(text->face);
            // Headings chain. For H2, then H3, then a paragraph, the lead is both headings' space
            // and lines plus the paragraph's space and one line.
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
        // The first row is capped at the page height left under the header, so a row taller than a
        // page cannot demand an impossible fit.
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
            // A line that would pass the bottom goes to a new page. The warning bar is first
            // closed over the lines already placed on this page.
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
        // The bar is drawn only when lines were placed since its top.
        if (text.warning && m_y > top)
            page().fills.append({QRectF(0, top, WarningBarWidth, m_y - top), WarningBarColour});
    }

    void place(const TableBlock& table)
    {
        if (table.edges.isEmpty())
            return;
        spaceOut(TableSpace);
        // The table starts on a new page when its header and first row do not fit.
        if (m_y > 0 && m_y + tableLead(table) > m_bottom)
            breakPage();
        startSegment(table);
        for (const TableRow& row : table.rows) {
            // This decides whether the row can move whole to a fresh page or must be cut.
            const bool fitsPage = headerHeight(table) + rowHeight(row.lineCount) <= m_bottom;
            for (int from = 0; from < row.lineCount;) {
                // A row goes whole to the next page; one taller than a page is cut between lines.
                const int needed = from == 0 && fitsPage ? row.lineCount : 1;
                // Counts the whole lines that fit below the position after padding. For example,
                // 2.7 steps of space gives 2.
                const int room = int((m_bottom - m_y - 2 * CellPaddingY) / m_cellStep);
                // A segment that opened its page and holds no row yet would gain nothing from
                // another break, so its lines are placed anyway.
                if (room < needed && !m_segmentFresh) {
                    endSegment(table);
                    breakPage();
                    startSegment(table);
                    continue;
                }
                // At least one line is placed each time, so the loop always advances even when
                // room is 0.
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
        // Read before the header row moves the position down.
        const bool opensPage = m_y == 0;
        m_segmentTop = m_y;
        page().rules.append(QLineF(0, m_y, table.edges.last(), m_y));
        if (table.hasHeader)
            placeRow(table, table.header, 0, table.header.lineCount, HeaderShade);
        // Set after the header, because placeRow clears it.
        m_segmentFresh = opensPage;
    }

    void endSegment(const TableBlock& table)
    {
        // One vertical rule at each column edge, from the segment's top to where it ends.
        for (const qreal x : table.edges)
            page().rules.append(QLineF(x, m_segmentTop, x, m_y));
    }

    void placeRow(const TableBlock& table, const TableRow& row, int from, int to, QRgb shade)
    {
        const qreal height = rowHeight(to - from);
        // A shade of 0 means no fill.
        if (shade)
            page().fills.append({QRectF(0, m_y, table.edges.last(), height), shade});
        const QRgb colour = row.warning ? WarningColour : TextColour;
        for (qsizetype column = 0; column < row.cells.size(); ++column) {
            const Face face = table.labelled && column == 0 ? CellBold : Cell;
            const qreal ascent = m_type.ascent(face);
            const QStringList& lines = row.cells[column];
            // Lines from..to are drawn relative to `from`, and a cell with fewer lines than its
            // row simply stops early.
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
        // A picture that no reader understood places only its caption.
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

} // namespace

QList<Page> compose(const Typesetter& type, QSizeF area, const QList<Prepared>& blocks)
{
    // The Composer lives for this call only.
    return Composer(type, area).pages(blocks);
}

} // namespace ReportPdf
