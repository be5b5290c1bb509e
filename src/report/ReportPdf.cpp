/*
 * Renders a ReportDocument into PDF bytes in memory. Its texts are passed through ShownText, each
 * block is prepared against the Typesetter's measures, compose splits the prepared blocks into
 * pages, and Painter draws those pages with footer and page number. The Typesetter is built on the
 * QPdfWriter itself so measured widths match painted ones, and each Figure indexes into the
 * drawings the Preparer filled.
 */
#include "report/ReportPdf.h"

#include "common/ProductIdentity.h"
#include "common/ShownText.h"
#include "report/PdfBlocks.h"
#include "report/PdfPages.h"
#include "report/PdfStyle.h"
#include "report/PdfTypesetter.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRawFont>

#include <vector>

namespace ReportPdf {

namespace {

using Document = ReportDocument;

// Paints the composed pages into the PDF, each with its footer and number.
class Painter final {
public:
    // Holds references to the writer, the typesetter and the drawings, so it must not outlive the
    // call that builds it.
    Painter(QPdfWriter& writer, const Typesetter& type, const std::vector<Drawing>& drawings,
            QSizeF area, qreal footerTop)
        : m_writer(writer)
        , m_type(type)
        , m_drawings(drawings)
        , m_area(area)
        , m_footerTop(footerTop)
    {}

    void paint(const QList<Page>& pages, const ReportDocument& report)
    {
        QPainter painter(&m_writer);
        // Pictures as they are: JPEG would blur the lines and letters of a drawing.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        for (qsizetype index = 0; index < pages.size(); ++index) {
            // The writer starts with one page, so a new page is opened only before the second and
            // later ones.
            if (index > 0)
                m_writer.newPage();
            paintPage(painter, pages[index]);
            paintFooter(painter, report, int(index + 1), int(pages.size()));
        }
        painter.end();
    }

private:
    void paintPage(QPainter& painter, const Page& page)
    {
        // Fills go first and without an outline, then figures, rules and text, so lines and text
        // lie on top of the backgrounds.
        painter.setPen(Qt::NoPen);
        for (const Fill& fill : page.fills)
            painter.fillRect(fill.area, QColor(fill.colour));
        for (const Figure& figure : page.figures)
            m_drawings[std::size_t(figure.drawing)].paint(painter, figure.area);
        painter.setPen(QPen(QColor(GridColour), RuleWidth));
        painter.drawLines(page.rules);
        paintRuns(painter, page.runs);
    }

    void paintRuns(QPainter& painter, const QList<Run>& runs)
    {
        // Face -1 matches no run, so the first run always sets the font; after that the font and
        // pen change only where a run differs from the one before.
        int face = -1;
        QRgb colour = 0;
        for (const Run& run : runs) {
            if (run.face != face) {
                face = run.face;
                painter.setFont(m_type.font(run.face));
            }
            if (run.colour != colour) {
                colour = run.colour;
                painter.setPen(QColor(colour));
            }
            painter.drawText(run.baseline, run.text);
        }
    }

    void paintFooter(QPainter& painter, const ReportDocument& report, int page, int pages)
    {
        // The rule sits midway in the gap above the footer, and the baseline lies half a gap below
        // it plus the footnote ascent.
        const qreal line = m_footerTop + FooterGap / 2;
        painter.setPen(QPen(QColor(GridColour), RuleWidth));
        painter.drawLine(QLineF(0, line, m_area.width(), line));
        const QString number =
            report.pageNumbers.isEmpty()
                ? QString()
                : report.pageNumbers.arg(QString::number(page), QString::number(pages));
        const qreal numberWidth = m_type.advance(number, Footnote);
        const qreal baseline = line + FooterGap / 2 + m_type.ascent(Footnote);
        const QFontMetricsF metrics(m_type.font(Footnote), &m_writer);
        // The footer is cut with an ellipsis to end 4 mm short of the number; with no page-number
        // text it may use the whole width.
        const QString footer = metrics.elidedText(report.footer, Qt::ElideRight,
                                                  m_area.width() - numberWidth -
                                                      (number.isEmpty() ? 0 : 4 * Millimetre));
        painter.setFont(m_type.font(Footnote));
        painter.setPen(QColor(MutedColour));
        painter.drawText(QPointF(0, baseline), footer);
        painter.drawText(QPointF(m_area.width() - numberWidth, baseline), number);
    }

    QPdfWriter& m_writer;
    const Typesetter& m_type;
    const std::vector<Drawing>& m_drawings;
    QSizeF m_area;
    qreal m_footerTop;
};

} // namespace

bool drawsText()
{
    // Where the platform finds no font, Qt draws every glyph as an empty box from a stand-in
    // that has no outline tables, and the PDF would carry no font at all.
    return !QRawFont::fromFont(QFont(sansFamily())).fontTable("head").isEmpty();
}

QByteArray document(const ReportDocument& original)
{
    // The page draws each text as it stands: a direction override would reorder what follows.
    ReportDocument report = original;
    report.mapTexts([](const QString& text) { return ShownText::text(text); });
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // bytes receives the PDF through the buffer; the painter's end in paint() finishes it before
    // the return.
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(Resolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(PageMargin, PageMargin, PageMargin, PageMargin),
                                     QPageLayout::Millimeter));
    writer.setTitle(report.title);
    writer.setCreator(ProductIdentity::SW_Title.trimmed() + u' ' + ProductIdentity::SW_Version);

    const Typesetter type(&writer);
    const QSizeF paper = writer.pageLayout().paintRectPixels(Resolution).size();
    // One footnote line and a gap are kept at the bottom of the paint rect; blocks are laid out in
    // the area above them.
    const qreal footerTop = paper.height() - FooterGap - type.lineStep(Footnote);
    const QSizeF area(paper.width(), footerTop);

    std::vector<Drawing> drawings;
    const Preparer prepare(type, area, drawings);
    QList<Prepared> blocks;
    blocks.reserve(report.blocks.size());
    for (const Document::Block& block : report.blocks)
        blocks.append(std::visit(prepare, block));
    const QList<Page> pages = compose(type, area, blocks);
    // The painter gets the whole paper width for the footer, while the pages were composed in the
    // shorter area.
    Painter(writer, type, drawings, paper, footerTop).paint(pages, report);
    return bytes;
}

} // namespace ReportPdf
