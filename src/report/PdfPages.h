#pragma once

#include "report/PdfBlocks.h"
#include "report/PdfStyle.h"

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

// The report's prepared blocks placed on PDF pages: headings kept with what follows them,
// table rows kept whole, a table's header row repeated on every page it continues on.
namespace ReportPdf {

class Typesetter;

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

// The pages for `blocks`, top to bottom, each no higher than `area`.
QList<Page> compose(const Typesetter& type, QSizeF area, const QList<Prepared>& blocks);

} // namespace ReportPdf
