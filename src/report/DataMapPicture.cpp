/*
 * Paints the data map into SVG bytes with the IO-Link window's painter. svg() draws the whole map,
 * with an optional footer. picture() trims it to the rows in use plus one, and adds size, type and
 * title for a report. Both render through svgOf into an in-memory buffer.
 */
#include "report/DataMapPicture.h"

#include "iolink/TFDataMapPainter.h"
#include "texts/TextTable.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>

namespace DataMapPicture {

namespace {
constexpr int Title = 1742;

QByteArray svgOf(const TFDataMapPainter& mapPainter, const TextTable& texts)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(mapPainter.size());
    // A view box equal to the size makes one SVG unit one painter pixel.
    generator.setViewBox(QRect(QPoint(0, 0), mapPainter.size()));
    generator.setTitle(texts.text(Title));
    QPainter painter(&generator);
    mapPainter.paint(painter);
    // Ending the painter first makes the generator finish the document before the buffer is read.
    painter.end();
    return buffer.data();
}
} // namespace

QByteArray svg(const DataMap& map, const TextTable& texts, const QString& footer)
{
    TFDataMapPainter mapPainter(map, texts, QGuiApplication::font());
    mapPainter.setFooter(footer);
    return svgOf(mapPainter, texts);
}

ReportDocument::Picture picture(const DataMap& map, const TextTable& texts)
{
    TFDataMapPainter mapPainter(map, texts, QGuiApplication::font());
    mapPainter.showRowsInUse(1);
    // The size is taken after trimming, so it matches the rows drawn.
    return {svgOf(mapPainter, texts), QByteArrayLiteral("image/svg+xml"), mapPainter.size(),
            texts.text(Title)};
}

} // namespace DataMapPicture
