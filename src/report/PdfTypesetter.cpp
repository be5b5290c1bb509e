/*
 * Holds one font and its metrics for each Face, resolved for the PDF's paint device, and measures
 * and breaks text with them. advance and widestWord give the widths that size table columns. lines
 * breaks text to a width and, when given a natural advance that fits, returns the text without
 * laying it out. Because the faces are stored by index, the list built in the constructor must
 * stay in the order of Face.
 */
#include "report/PdfTypesetter.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QTextLayout>

#include <algorithm>

namespace ReportPdf {

// Uses the preferred family when it is installed, and the application's font family otherwise.
QString sansFamily()
{
    const QString preferred = QStringLiteral("DejaVu Sans");
    return QFontDatabase::hasFamily(preferred) ? preferred : QGuiApplication::font().family();
}

Typesetter::Typesetter(const QPaintDevice* device)
    : m_device(device)
{
    // Breaks at word boundaries, or anywhere inside a word wider than the line.
    m_wrapping.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const QString family = sansFamily();
    struct Shape {
        qreal points;
        bool bold;
        bool italic;
    };
    // In the order of Face.
    for (const Shape shape : {Shape{9, false, false}, Shape{9, true, false}, Shape{16, true, false},
                              Shape{13, true, false}, Shape{11, true, false},
                              Shape{9.5, true, true}, Shape{8, false, false}, Shape{8, true, false},
                              Shape{8, false, true}, Shape{7.5, false, false}}) {
        QFont font(family);
        font.setPointSizeF(shape.points);
        font.setBold(shape.bold);
        font.setItalic(shape.italic);
        // Outlines at their design widths: hinted ones would not be the widths measured.
        font.setHintingPreference(QFont::PreferNoHinting);
        // No ligatures: a reader searching the PDF for "filter" must find it.
        font.setStyleStrategy(QFont::PreferNoShaping);
        // Resolved against the device, so the metrics are in the device's pixels.
        const QFont resolved(font, device);
        // The list index equals the Face value, and every m_faces[face] lookup relies on that.
        m_faces.append({resolved, QFontMetricsF(resolved, device)});
    }
}

qreal Typesetter::advance(const QString& text, Face face) const
{
    const QFontMetricsF& metrics = m_faces[face].metrics;
    // For text with line breaks, the widest part's advance is returned.
    if (!text.contains(u'\n'))
        return metrics.horizontalAdvance(text);
    qreal widest = 0;
    for (const QString& part : text.split(u'\n'))
        widest = std::max(widest, metrics.horizontalAdvance(part));
    return widest;
}

qreal Typesetter::widestWord(const QString& text, Face face, qreal advance) const
{
    // A single word's width is the advance already measured.
    if (!text.contains(u' ') && !text.contains(u'\n'))
        return advance;
    qreal widest = 0;
    qsizetype start = 0;
    // at == size acts as a last separator, so the final word is measured. For "ab cd", "ab" is
    // measured at 2 and "cd" at 5.
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at < text.size() && text[at] != u' ' && text[at] != u'\n')
            continue;
        // Adjacent separators give empty words, which are skipped.
        if (at > start)
            widest = std::max(widest,
                              m_faces[face].metrics.horizontalAdvance(text.mid(start, at - start)));
        start = at + 1;
    }
    return widest;
}

QStringList Typesetter::lines(const QString& text, Face face, qreal width, qreal natural) const
{
    // Short path: the whole text fits on one line.
    if (fits(natural, width) && !text.contains(u'\n'))
        return {text};
    QStringList lines;
    for (QString part : text.split(u'\n')) {
        // A trailing carriage return from CRLF text is removed.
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
            // Setting the width lays out the line and fixes where it ends.
            line.setLineWidth(width);
            QString shown = part.mid(line.textStart(), line.textLength());
            // Trailing spaces at a break are dropped.
            while (shown.endsWith(u' '))
                shown.chop(1);
            lines.append(shown);
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace ReportPdf
