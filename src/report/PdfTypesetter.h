#pragma once

#include "report/PdfStyle.h"

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextOption>

class QPaintDevice;

// The report PDF's fonts and the breaking of its texts into lines.
namespace ReportPdf {

// The family every face of the report is drawn in.
QString sansFamily();

// The fonts of the report, measured on the PDF's own device so that what is laid out is what
// is painted.
class Typesetter final {
public:
    explicit Typesetter(const QPaintDevice* device);

    const QFont& font(Face face) const { return m_faces[face].font; }
    qreal ascent(Face face) const { return m_faces[face].metrics.ascent(); }
    qreal lineStep(Face face) const { return m_faces[face].metrics.lineSpacing(); }

    // The width of the text's widest line.
    qreal advance(const QString& text, Face face) const;
    // The width of the text's widest run between spaces and line ends; `advance` is its own.
    qreal widestWord(const QString& text, Face face, qreal advance) const;
    // The text in lines no wider than `width`, broken at spaces where it can be and inside a
    // word (a topic path, a fingerprint) where a word alone is wider; `natural` is its advance.
    QStringList lines(const QString& text, Face face, qreal width, qreal natural) const;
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

} // namespace ReportPdf
