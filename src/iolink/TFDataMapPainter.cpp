/*
 * Computes a fixed layout from the font metrics once, at construction. The picture is laid out top
 * to bottom: legend entries flowed into lines, area titles, byte headings over the columns, and
 * then the rows of both areas, input on the left and output on the right. paint limits its work to
 * the exposed rectangle: it fills runs of item colour, hatches shared bits, and draws the grid and
 * the labels. cellAt and itemRects convert between pixels and bit indexes with the same bitX and
 * rowY arithmetic the drawing uses. The painter keeps a reference to the map, so the map must
 * outlive it.
 */
#include "iolink/TFDataMapPainter.h"

#include "iolink/DataMapTexts.h"
#include "iolink/IoLinkConfiguration.h"
#include "texts/TextTable.h"

#include <QFontMetrics>
#include <QLine>
#include <QPainter>

#include <algorithm>
#include <array>

namespace {
using Area = DataMap::Area;
using Kind = DataMap::Kind;

// With eight bytes per row this is 64 bits; cover and item bit indexes are split into row and
// column by it.
constexpr int BitsPerRow = TFDataMapPainter::BytesPerRow * 8;

// Distinct at a glance and readable under white marks; red is kept for the overlaps.
constexpr std::array<QRgb, 8> ChannelColours = {
    qRgb(31, 119, 180), qRgb(255, 127, 14),  qRgb(44, 160, 44),  qRgb(148, 103, 189),
    qRgb(140, 86, 75),  qRgb(227, 119, 194), qRgb(23, 190, 207), qRgb(188, 189, 34)};

const QColor Background(248, 247, 237);
const QColor FreeBit(Qt::white);
const QColor BitLine(225, 225, 225);
const QColor ByteLine(150, 150, 150);
const QColor LabelText(90, 90, 90);
const QColor OverlapRed(230, 0, 0);
const QColor PaleRed(240, 160, 160);

// For example, a red of 31 becomes (31*3 + 255*7)/10 = 187.
QColor pale(const QColor& colour)
{
    // Seven tenths white: the hue stays recognisable next to the full colour.
    return QColor((colour.red() * 3 + 255 * 7) / 10, (colour.green() * 3 + 255 * 7) / 10,
                  (colour.blue() * 3 + 255 * 7) / 10);
}

bool isDark(const QColor& colour)
{
    // Weighted brightness times 1000 below 150000, i.e. below 150 of 255. For example, the first
    // channel colour (31, 119, 180) gives 9269 + 69853 + 20520 = 99642, so it counts as dark and
    // gets white text.
    return colour.red() * 299 + colour.green() * 587 + colour.blue() * 114 < 150000;
}

int areaIndex(Area area)
{
    // Index into m_areaTitles: 0 for input, 1 for output.
    return area == Area::Input ? 0 : 1;
}
} // namespace

TFDataMapPainter::TFDataMapPainter(const DataMap& map, const TextTable& texts, const QFont& font)
    : m_map(map)
    , m_font(font)
    , m_areaTitles{DataMapTexts::areaCaption(Area::Input, texts),
                   DataMapTexts::areaCaption(Area::Output, texts)}
    , m_kindTexts{DataMapTexts::kindCaption(Kind::ProcessData, texts),
                  DataMapTexts::kindCaption(Kind::Pin2, texts),
                  DataMapTexts::kindCaption(Kind::Pin4, texts),
                  DataMapTexts::kindCaption(Kind::Event, texts)}
{
    const QFontMetrics metrics(m_font);
    m_lineHeight = metrics.height();
    m_rowHeight = m_lineHeight + 1;
    // At least 5 pixels wide, otherwise two fifths of a row. For example, a line height of 16
    // gives a row height of 17 and a bit width of 17*2/5 = 6.
    m_bitWidth = qMax(5, m_rowHeight * 2 / 5);
    // Wide enough for a five-digit byte number in the row labels, plus a small gap.
    m_labelWidth = metrics.horizontalAdvance(QStringLiteral("00000")) + 6;
    // Label column, 64 bit columns, and one pixel for the closing grid line on the right.
    m_areaWidth = m_labelWidth + BitsPerRow * m_bitWidth + 1;
    const int width = 2 * m_margin + 2 * m_areaWidth + m_areaGap;

    // Legend entries: one per channel that has an item, then the kinds, pale and hatched.
    int channels = 0;
    // Finds the highest channel number with an item in either area. The legend then lists every
    // channel from 1 up to it, including channels in between that have no items.
    for (const Area area : {Area::Input, Area::Output}) {
        for (const DataMap::Item& item : m_map.area(area).items)
            channels = qMax(channels, item.channel);
    }
    for (int k = 1; k <= channels; ++k)
        m_legend.push_back(
            {{}, {}, IoLinkConfiguration::channelLabel(texts, k), channelColour(k, true), {}});
    const QColor neutral(120, 120, 120);
    m_legend.push_back({{}, {}, m_kindTexts[0], neutral, LegendEntry::Mark::None});
    m_legend.push_back({{}, {}, m_kindTexts[1], neutral, LegendEntry::Mark::Pin2});
    m_legend.push_back({{}, {}, m_kindTexts[2], neutral, LegendEntry::Mark::Pin4});
    m_legend.push_back({{}, {}, m_kindTexts[3], neutral, LegendEntry::Mark::Event});
    // A pale swatch stands for items drawn pale, that is, not sent.
    m_legend.push_back({{}, {}, texts.text(1752), pale(neutral), LegendEntry::Mark::None});
    // A white swatch with red hatching, matching the overlap drawing.
    m_legend.push_back({{}, {}, texts.text(1753), FreeBit, LegendEntry::Mark::Hatch});
    layoutLegend(width);

    // The area titles, then the byte numbers over the columns, then the rows.
    m_gridTop = m_legendBottom + m_margin + 2 * m_lineHeight;
    m_size = QSize(width, 0);
    // The height depends on m_rows and the footer, which can both change later, so it is computed
    // in one place.
    updateHeight();
}

void TFDataMapPainter::setFooter(const QString& footer)
{
    m_footer = footer;
    updateHeight();
}

void TFDataMapPainter::showRowsInUse(qint64 spareRows)
{
    qint64 endBit = 0;
    for (const Area area : {Area::Input, Area::Output}) {
        for (const DataMap::Item& item : m_map.area(area).items)
            endBit = qMax(endBit, item.endBit);
    }
    const qint64 bitsPerRow = BytesPerRow * 8;
    // Rounds the last covered bit up to whole rows, adds the spare rows, and clamps the result to
    // 1..Rows. For example, endBit 100 gives (100+63)/64 = 2 rows, so 3 rows with one spare. With
    // no items the count falls back to the spare rows, but never below one.
    m_rows = qBound(qint64(1), (endBit + bitsPerRow - 1) / bitsPerRow + spareRows, Rows);
    updateHeight();
}

void TFDataMapPainter::updateHeight()
{
    // The footer adds a line plus a 4-pixel gap under the last row.
    m_size.setHeight(rowY(m_rows) + (m_footer.isEmpty() ? 0 : m_lineHeight + 4) + m_margin);
}

void TFDataMapPainter::layoutLegend(int width)
{
    const QFontMetrics metrics(m_font);
    int x = m_margin;
    int y = m_margin;
    const int swatchWidth = m_bitWidth * 2;
    for (LegendEntry& entry : m_legend) {
        // The width includes 4 pixels between swatch and text and 14 pixels before the next entry.
        const int entryWidth = swatchWidth + 4 + metrics.horizontalAdvance(entry.text) + 14;
        // Wraps when an entry would pass the right margin, but never before the first entry of a
        // line, so an entry wider than the picture still gets placed.
        if (x > m_margin && x + entryWidth > width - m_margin) {
            x = m_margin;
            y += m_rowHeight + 2;
        }
        entry.swatch = QRect(x, y + 1, swatchWidth, m_rowHeight - 2);
        entry.textAt = QPoint(x + swatchWidth + 4, y + metrics.ascent());
        x += entryWidth;
    }
    m_legendBottom = y + m_rowHeight;
}

int TFDataMapPainter::areaLeft(Area area) const
{
    return m_margin + (area == Area::Input ? 0 : m_areaWidth + m_areaGap);
}

int TFDataMapPainter::bitX(Area area, qint64 bitInRow) const
{
    // bitInRow runs from 0 to 64; 64 gives the right edge of the grid.
    return areaLeft(area) + m_labelWidth + int(bitInRow) * m_bitWidth;
}

int TFDataMapPainter::rowY(qint64 row) const
{
    return m_gridTop + int(row) * m_rowHeight;
}

QColor TFDataMapPainter::channelColour(int channel, bool active)
{
    // Channel 1 takes the first colour and channel 9 takes it again. Channels of 0 or below also
    // take the first colour.
    const QColor colour(ChannelColours[std::size_t(qMax(channel - 1, 0)) % ChannelColours.size()]);
    return active ? colour : pale(colour);
}

void TFDataMapPainter::paint(QPainter& painter, const QRect& exposed) const
{
    // A null rectangle stands for the whole picture.
    const QRect clip = exposed.isNull() ? QRect(QPoint(0, 0), m_size) : exposed;
    painter.save();
    painter.setFont(m_font);
    painter.fillRect(clip, Background);

    // The legend, the titles and the byte headings lie above the grid, so they are skipped when
    // only grid rows are exposed.
    if (clip.top() < m_gridTop) {
        for (const LegendEntry& entry : m_legend) {
            painter.fillRect(entry.swatch, entry.colour);
            if (entry.mark == LegendEntry::Mark::Hatch) {
                paintHatch(painter, entry.swatch, OverlapRed);
            } else {
                paintMark(painter, entry.swatch, entry.mark, true);
            }
            painter.setPen(ByteLine);
            painter.drawRect(entry.swatch.adjusted(0, 0, -1, -1));
            painter.setPen(Qt::black);
            painter.drawText(entry.textAt, entry.text);
        }
        const QFontMetrics metrics(m_font);
        for (const Area area : {Area::Input, Area::Output}) {
            QFont bold = m_font;
            bold.setBold(true);
            painter.setFont(bold);
            painter.setPen(Qt::black);
            painter.drawText(QPoint(areaLeft(area), m_legendBottom + m_margin + metrics.ascent()),
                             m_areaTitles[areaIndex(area)]);
            painter.setFont(m_font);
            painter.setPen(LabelText);
            const int headerY = m_legendBottom + m_margin + m_lineHeight;
            for (int byte = 0; byte < BytesPerRow; ++byte) {
                painter.drawText(QRect(bitX(area, byte * 8), headerY, 8 * m_bitWidth, m_lineHeight),
                                 Qt::AlignCenter, QStringLiteral("+") + QString::number(byte));
            }
        }
    }

    // Pixel rows are converted to grid rows and clamped. For example, with m_gridTop 100 and row
    // height 17, a clip from 130 to 180 gives rows 1 to 4. When the clip lies below the grid,
    // firstRow ends up at m_rows and lastRow at m_rows-1, so nothing is drawn.
    const qint64 firstRow =
        qBound(qint64(0), qint64((clip.top() - m_gridTop) / m_rowHeight), m_rows);
    const qint64 lastRow =
        qBound(qint64(-1), qint64((clip.bottom() - m_gridTop) / m_rowHeight), m_rows - 1);
    // The division truncates toward zero, so a clip ending just above the grid still yields
    // lastRow 0. This check keeps that case from drawing row 0.
    if (firstRow <= lastRow && clip.bottom() >= m_gridTop) {
        for (const Area area : {Area::Input, Area::Output}) {
            // Skips an area that the exposed rectangle misses horizontally.
            const QRect areaRect(areaLeft(area), 0, m_areaWidth, m_size.height());
            if (!areaRect.intersects(clip))
                continue;
            paintArea(painter, area, firstRow, lastRow);
            paintGrid(painter, area, firstRow, lastRow);
            paintLabels(painter, area, firstRow, lastRow);
        }
    }

    if (!m_footer.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(QPoint(m_margin, rowY(m_rows) + 4 + QFontMetrics(m_font).ascent()),
                         m_footer);
    }
    painter.restore();
}

void TFDataMapPainter::paintArea(QPainter& painter, Area area, qint64 firstRow,
                                 qint64 lastRow) const
{
    const DataMap::AreaMap& map = m_map.area(area);
    const QRect rows(bitX(area, 0), rowY(firstRow), BitsPerRow * m_bitWidth,
                     int(lastRow - firstRow + 1) * m_rowHeight);
    // Starts from white, so bits that no item shows stay free-looking.
    painter.fillRect(rows, FreeBit);
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        const int y = rowY(row);
        const qint64 rowStart = row * BitsPerRow;
        // Runs of bits that show the same item are filled at once.
        for (qint64 b = 0; b < BitsPerRow;) {
            // `shown` is the index of the item drawn on this bit. Runs of equal `shown` are filled
            // and marked once; a negative value leaves the run white.
            const DataMap::Cover& cover = map.cover[std::size_t(rowStart + b)];
            qint64 end = b + 1;
            while (end < BitsPerRow && map.cover[std::size_t(rowStart + end)].shown == cover.shown)
                ++end;
            if (cover.shown >= 0) {
                const DataMap::Item& item = map.items[std::size_t(cover.shown)];
                const QRect run(bitX(area, b), y, int(end - b) * m_bitWidth, m_rowHeight);
                painter.fillRect(run, channelColour(item.channel, item.active));
                if (item.kind != Kind::ProcessData) {
                    const auto mark = item.kind == Kind::Pin2   ? LegendEntry::Mark::Pin2
                                      : item.kind == Kind::Pin4 ? LegendEntry::Mark::Pin4
                                                                : LegendEntry::Mark::Event;
                    paintMark(painter, run, mark, item.active);
                }
            }
            b = end;
        }
        // Second pass over bits covered by two or more items. A run ends where the count drops
        // below two or where "two or more active" changes, so red and pale red never share a run.
        // It runs after the fills so the hatching lies on top.
        for (qint64 b = 0; b < BitsPerRow;) {
            const DataMap::Cover& cover = map.cover[std::size_t(rowStart + b)];
            if (cover.items < 2) {
                ++b;
                continue;
            }
            const bool bothActive = cover.activeItems >= 2;
            qint64 end = b + 1;
            while (end < BitsPerRow) {
                const DataMap::Cover& next = map.cover[std::size_t(rowStart + end)];
                if (next.items < 2 || (next.activeItems >= 2) != bothActive)
                    break;
                ++end;
            }
            paintHatch(painter, QRect(bitX(area, b), y, int(end - b) * m_bitWidth, m_rowHeight),
                       bothActive ? OverlapRed : PaleRed);
            b = end;
        }
    }
}

void TFDataMapPainter::paintGrid(QPainter& painter, Area area, qint64 firstRow,
                                 qint64 lastRow) const
{
    const int left = bitX(area, 0);
    const int right = bitX(area, BitsPerRow);
    const int top = rowY(firstRow);
    const int bottom = rowY(lastRow + 1);
    std::vector<QLine> bitLines;
    std::vector<QLine> byteLines;
    // One line per row boundary, including the one under the last row, all in the byte colour.
    for (qint64 row = firstRow; row <= lastRow + 1; ++row)
        byteLines.emplace_back(left, rowY(row), right, rowY(row));
    // Columns 0 through 64 inclusive; every eighth line is a byte line. The lines are collected
    // first and drawn with two calls.
    for (int b = 0; b <= BitsPerRow; ++b) {
        const int x = bitX(area, b);
        (b % 8 == 0 ? byteLines : bitLines).emplace_back(x, top, x, bottom);
    }
    // Cosmetic pens: one device pixel at every scale.
    QPen pen(BitLine, 0);
    painter.setPen(pen);
    painter.drawLines(bitLines.data(), int(bitLines.size()));
    pen.setColor(ByteLine);
    painter.setPen(pen);
    painter.drawLines(byteLines.data(), int(byteLines.size()));

    painter.setPen(LabelText);
    // Each row label is the byte offset of the row's first byte; for example, row 3 reads 24.
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        painter.drawText(QRect(areaLeft(area), rowY(row), m_labelWidth - 4, m_rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(row * BytesPerRow));
    }
}

void TFDataMapPainter::paintLabels(QPainter& painter, Area area, qint64 firstRow,
                                   qint64 lastRow) const
{
    // Items of a byte or more carry their name (or id) in the first row they reach.
    const QFontMetrics metrics(m_font);
    for (const DataMap::Item& item : m_map.area(area).items) {
        // Items shorter than a byte, or starting past the area, get no label.
        if (item.endBit - item.firstBit < 8 || item.firstBit >= DataMap::AreaBits)
            continue;
        // Only the row holding the first bit carries the label, and only when that row is exposed.
        const qint64 row = item.firstBit / BitsPerRow;
        if (row < firstRow || row > lastRow)
            continue;
        // Over shared bytes two labels would be unreadable: the hatching and the tooltip tell.
        const DataMap::Cover& start = m_map.area(area).cover[std::size_t(item.firstBit)];
        if (start.items > 1)
            continue;
        const qint64 startInRow = item.firstBit % BitsPerRow;
        // The label is clipped to the end of that row. For example, an item of 48 bits starting at
        // bit 40 spans columns 40 to 64, i.e. 24 bits.
        const qint64 endInRow = qMin(qint64(BitsPerRow), startInRow + item.endBit - item.firstBit);
        const QRect rect(bitX(area, startInRow) + 2, rowY(row),
                         int(endInRow - startInRow) * m_bitWidth - 3, m_rowHeight);
        const QColor colour = channelColour(item.channel, item.active);
        // White only on a full, dark colour; pale colours are light, so they take black.
        painter.setPen(item.active && isDark(colour) ? Qt::white : Qt::black);
        const QString text = item.name.isEmpty() ? item.id : item.name;
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(text, Qt::ElideRight, rect.width()));
    }
}

void TFDataMapPainter::paintMark(QPainter& painter, const QRect& cell, LegendEntry::Mark mark,
                                 bool active)
{
    // White on the full colours, grey on the pale ones, where white would vanish.
    const QColor colour = active ? QColor(255, 255, 255, 230) : QColor(110, 110, 110);
    const QPoint centre = cell.center();
    // Pin 2 gets a horizontal bar, pin 4 a vertical bar, and an event a 3x3 dot. None and the
    // hatch kinds draw nothing here.
    switch (mark) {
    case LegendEntry::Mark::Pin2:
        painter.fillRect(QRect(cell.left() + 1, centre.y() - 1, cell.width() - 2, 2), colour);
        break;
    case LegendEntry::Mark::Pin4:
        painter.fillRect(QRect(centre.x() - 1, cell.top() + 2, 2, cell.height() - 4), colour);
        break;
    case LegendEntry::Mark::Event:
        painter.fillRect(QRect(centre.x() - 1, centre.y() - 1, 3, 3), colour);
        break;
    default:
        break;
    }
}

void TFDataMapPainter::paintHatch(QPainter& painter, const QRect& rect, const QColor& colour)
{
    // Lines, not a pattern brush: they look the same in an SVG file.
    painter.save();
    // Clipping keeps the diagonals inside the rectangle; restore removes the clip again.
    painter.setClipRect(rect, Qt::IntersectClip);
    QPen pen(colour, 2);
    painter.setPen(pen);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const int step = 5;
    // Starting one height left of the rectangle lets the first lines still cross its lower-left
    // corner. Each line climbs one height over a run of height+1 pixels, about 45 degrees, with 5
    // pixels between lines.
    for (int x = rect.left() - rect.height(); x < rect.right() + 1; x += step)
        painter.drawLine(QPointF(x, rect.bottom() + 1), QPointF(x + rect.height() + 1, rect.top()));
    painter.restore();
}

std::optional<TFDataMapPainter::Cell> TFDataMapPainter::cellAt(const QPoint& point) const
{
    // Points above the grid or below the last shown row map to no cell.
    if (point.y() < m_gridTop || point.y() >= rowY(m_rows))
        return std::nullopt;
    const qint64 row = (point.y() - m_gridTop) / m_rowHeight;
    for (const Area area : {Area::Input, Area::Output}) {
        const int left = bitX(area, 0);
        // Only the bit columns count; the label column and the gap between areas give no cell. For
        // example, row 2 with an x offset of 13 and a bit width of 6 gives bit 2*64 + 2 = 130.
        if (point.x() >= left && point.x() < bitX(area, BitsPerRow))
            return Cell{area, row * BitsPerRow + (point.x() - left) / m_bitWidth};
    }
    return std::nullopt;
}

std::vector<QRect> TFDataMapPainter::itemRects(Area area, int index) const
{
    std::vector<QRect> rects;
    const DataMap::Item& item = m_map.area(area).items.at(std::size_t(index));
    // Bits past the area are not drawn, so they get no rectangle.
    const qint64 end = qMin(item.endBit, DataMap::AreaBits);
    // Splits the item at row ends. For example, bits 60 to 70 give bits 60-63 on row 0 and bits
    // 0-5 on row 1.
    for (qint64 b = item.firstBit; b < end;) {
        const qint64 row = b / BitsPerRow;
        const qint64 rowEnd = qMin(end, (row + 1) * BitsPerRow);
        rects.emplace_back(bitX(area, b % BitsPerRow), rowY(row), int(rowEnd - b) * m_bitWidth,
                           m_rowHeight);
        b = rowEnd;
    }
    return rects;
}
