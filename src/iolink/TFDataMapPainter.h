#pragma once

#include "iolink/DataMap.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class TextTable;

// Draws a data map onto any paint device: a legend, then the input and the output area side by
// side as rows of eight bytes, bit 0 at the left of each byte. Every item in its channel's
// colour, pale when it is not sent; pin levels and events carry a small mark; bits two items
// cover are hatched red (pale red when one of them is not sent). Uses QtGui only, so that
// the command-line companion draws the same picture into an SVG file.
class TFDataMapPainter final {
public:
    static constexpr int BytesPerRow = 8;
    static constexpr qint64 Rows = DataMap::AreaBytes / BytesPerRow;

    TFDataMapPainter(const DataMap& map, const TextTable& texts, const QFont& font);

    // A line drawn under the map; empty: none.
    void setFooter(const QString& footer);
    // Only the rows up to the last byte an item covers and `spareRows` more, instead of the whole
    // areas: a printed map shows the bytes in use large enough to read.
    void showRowsInUse(qint64 spareRows);

    QSize size() const { return m_size; }
    // Paints what lies in `exposed` (the whole picture for a null rectangle).
    void paint(QPainter& painter, const QRect& exposed = {}) const;

    struct Cell {
        DataMap::Area area = DataMap::Area::Input;
        qint64 bitIndex = 0; // position * 8 + bit
    };
    std::optional<Cell> cellAt(const QPoint& point) const;
    // The rectangles the item covers, one per row it reaches.
    std::vector<QRect> itemRects(DataMap::Area area, int item) const;

    // Eight distinct channel colours; channels past eight repeat them.
    static QColor channelColour(int channel, bool active);

private:
    struct LegendEntry {
        QRect swatch;
        QPoint textAt;
        QString text;
        QColor colour;
        enum class Mark { None, Pin2, Pin4, Event, Hatch, PaleHatch } mark = Mark::None;
    };

    int areaLeft(DataMap::Area area) const;
    int bitX(DataMap::Area area, qint64 bitInRow) const;
    int rowY(qint64 row) const;
    void layoutLegend(int width);
    void updateHeight();
    void paintArea(QPainter& painter, DataMap::Area area, qint64 firstRow, qint64 lastRow) const;
    void paintGrid(QPainter& painter, DataMap::Area area, qint64 firstRow, qint64 lastRow) const;
    void paintLabels(QPainter& painter, DataMap::Area area, qint64 firstRow, qint64 lastRow) const;
    static void paintMark(QPainter& painter, const QRect& cell, LegendEntry::Mark mark,
                          bool active);
    static void paintHatch(QPainter& painter, const QRect& rect, const QColor& colour);

    const DataMap& m_map;
    QFont m_font;
    QString m_areaTitles[2];
    QString m_kindTexts[4];
    QString m_footer;
    int m_lineHeight = 0;
    int m_rowHeight = 0;
    int m_bitWidth = 0;
    int m_labelWidth = 0;
    int m_areaWidth = 0;
    int m_margin = 8;
    int m_areaGap = 24;
    int m_legendBottom = 0;
    int m_gridTop = 0;
    qint64 m_rows = Rows;
    QSize m_size;
    std::vector<LegendEntry> m_legend;
};
