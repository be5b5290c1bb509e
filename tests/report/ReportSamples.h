#pragma once

// Report documents and pictures that the tests of both report forms draw.

#include "report/ReportDocument.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QString>

#include <ostream>

// Texts in a failure's message as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace ReportSamples {

using namespace Qt::StringLiterals;

// An opaque PNG: one image in the PDF, without a transparency mask.
inline QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An SVG whose text, drawn as vectors, can be read back from the PDF.
inline QByteArray svg(const QString& text)
{
    return QStringLiteral(
               "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"80\" "
               "viewBox=\"0 0 200 80\"><rect x=\"2\" y=\"2\" width=\"196\" height=\"76\" "
               "fill=\"#e0f0e0\" stroke=\"#206020\"/><text x=\"10\" y=\"45\" "
               "font-family=\"DejaVu Sans\" font-size=\"16\">%1</text></svg>")
        .arg(text)
        .toUtf8();
}

inline ReportDocument::Picture picture(const QByteArray& data, const QByteArray& mimeType,
                                       QSize size, const QString& caption)
{
    return {data, mimeType, size, caption};
}

// A table of `rows` rows under a header, each row with a cell of two lines.
inline ReportDocument::Table longTable(int rows)
{
    ReportDocument::Table table;
    table.header = {u"Column-Alpha"_s, u"Column-Beta"_s, u"Column-Gamma"_s};
    for (int row = 0; row < rows; ++row) {
        const QString number = u"%1"_s.arg(row, 4, 10, QLatin1Char('0'));
        table.rows.append(
            {{u"row-"_s + number, u"first-%1\nsecond-%1"_s.arg(number), u"value %1"_s.arg(row * 7)},
             row % 10 == 3});
    }
    return table;
}

} // namespace ReportSamples
