#pragma once

#include <QRgb>
#include <QtGlobal>

// The report PDF's measures, colours and type faces. Lengths are in device pixels of the
// writer's resolution.
namespace ReportPdf {

constexpr int Resolution = 300;
constexpr qreal Millimetre = Resolution / 25.4;
constexpr qreal Point = Resolution / 72.0;
// Pictures give their size in pixels of a 96 dpi screen.
constexpr qreal PicturePixel = Resolution / 96.0;

constexpr qreal PageMargin = 15; // mm
constexpr qreal CellPaddingX = 1.2 * Millimetre;
constexpr qreal CellPaddingY = 0.6 * Millimetre;
constexpr qreal MinimumColumn = 12 * Millimetre;
// A word up to this wide (a caption, a data type) keeps its column from breaking it when the
// table is too wide for the page; a longer one (a topic path, a template) wraps anywhere.
constexpr qreal LongWord = 25 * Millimetre;
constexpr qreal RuleWidth = 0.4 * Point;
constexpr qreal WarningBarWidth = 0.8 * Millimetre;
constexpr qreal WarningIndent = 2.5 * Millimetre;
constexpr qreal CaptionGap = 1.5 * Millimetre;
constexpr qreal FooterGap = 2.5 * Millimetre;
// Above a block, unless it opens a page.
constexpr qreal ParagraphSpace = 2 * Millimetre;
constexpr qreal TableSpace = 2.5 * Millimetre;
constexpr qreal PictureSpace = 3 * Millimetre;

constexpr QRgb TextColour = 0xff222222;
constexpr QRgb MutedColour = 0xff555555;
constexpr QRgb WarningColour = 0xff8b0000;
constexpr QRgb WarningBarColour = 0xffc00000;
constexpr QRgb WarningTint = 0xfffbeaea;
constexpr QRgb HeaderShade = 0xffe8e8e8;
constexpr QRgb GridColour = 0xff999999;

enum Face {
    Body,
    BodyBold,
    Heading1,
    Heading2,
    Heading3,
    Heading4,
    Cell,
    CellBold,
    Caption,
    Footnote
};

} // namespace ReportPdf
