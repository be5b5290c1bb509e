#pragma once

#include "report/ReportDocument.h"

#include <QByteArray>

// The PDF form of a report: A4 portrait, laid out line by line with QPainter (a QTextDocument
// takes seconds for the thousands of rows a topic table holds). Headings stay with the block
// after them; table rows are never split unless one is taller than a page, whose lines then
// continue on the next; a table's header row opens every page it continues on; pictures shrink
// to the text width and a page's height, SVG drawn as vectors. Every page has the footer at the
// left and its number at the right.
namespace ReportPdf {

// Whether the report's text can be drawn: false where the system offers no font with outlines
// (a PDF would show an empty box for every glyph).
bool drawsText();

QByteArray document(const ReportDocument& report);

} // namespace ReportPdf
