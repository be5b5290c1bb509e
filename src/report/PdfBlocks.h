#pragma once

#include "report/PdfStyle.h"
#include "report/ReportDocument.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QSvgRenderer>

#include <memory>
#include <variant>
#include <vector>

// The report's blocks measured and broken into lines for the PDF's text width, before they are
// placed on pages.
namespace ReportPdf {

class Typesetter;

// A picture read once: SVG as a renderer that draws vectors, anything else as an image.
struct Drawing {
    std::unique_ptr<QSvgRenderer> vectors;
    QImage raster;

    explicit Drawing(const ReportDocument::Picture& picture)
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

// Prepares each block of the report; the pictures it understands are kept in `drawings`.
class Preparer final {
public:
    Preparer(const Typesetter& type, QSizeF area, std::vector<Drawing>& drawings)
        : m_type(type)
        , m_area(area)
        , m_drawings(drawings)
    {}

    Prepared operator()(const ReportDocument::Heading& heading) const;
    Prepared operator()(const ReportDocument::Paragraph& paragraph) const;
    Prepared operator()(const ReportDocument::Table& table) const;
    Prepared operator()(const ReportDocument::Picture& picture) const;

private:
    TableRow laidOutRow(const QStringList& cells, const QList<qreal>& advances,
                        const QList<qreal>& widths, Face first, Face others) const;

    const Typesetter& m_type;
    QSizeF m_area;
    std::vector<Drawing>& m_drawings;
};

} // namespace ReportPdf
