#include "report/PdfBlocks.h"

#include "report/PdfTypesetter.h"

#include <algorithm>

namespace ReportPdf {

namespace {

using Document = ReportDocument;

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

} // namespace

Prepared Preparer::operator()(const Document::Heading& heading) const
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

Prepared Preparer::operator()(const Document::Paragraph& paragraph) const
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

Prepared Preparer::operator()(const Document::Table& table) const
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
        rowAdvances.append(columnWidths.measure(row.cells, block.labelled ? CellBold : Cell, Cell));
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

Prepared Preparer::operator()(const Document::Picture& picture) const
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
        block.caption.isEmpty() ? 0 : CaptionGap + block.caption.size() * m_type.lineStep(Caption);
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

TableRow Preparer::laidOutRow(const QStringList& cells, const QList<qreal>& advances,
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

} // namespace ReportPdf
