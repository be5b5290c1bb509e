/*
 * Turns a ReportDocument into one HTML page. SizeEstimate sums a guess per block so the page
 * string is reserved once; then PageWriter, visited over each block, appends markup and texts in
 * reading order. A text is escaped through ShownText only when it holds a markup character or a
 * direction override, and is appended as it is otherwise. The head carries the title and the
 * inline style sheet, and the footer, if any, closes the body.
 */
#include "report/ReportHtml.h"

#include "common/ShownText.h"

#include <QLatin1String>
#include <QString>

#include <variant>

namespace ReportHtml {

namespace {

using Document = ReportDocument;

// The look of the configuration diff's page, with what printing needs: A4 margins, table heads
// repeated on every page, no row or picture cut in two, headings kept with what follows them.
constexpr char style[] =
    "body{font-family:Verdana,'DejaVu Sans',sans-serif;font-size:13px;margin:16px;color:#222}"
    "h1{font-size:18px}h2{font-size:15px;margin-top:20px}h3{font-size:13px;margin-top:16px}"
    "h4{font-size:12px;font-style:italic;margin:12px 0 4px}"
    "h1,h2,h3,h4{break-after:avoid;page-break-after:avoid}"
    "p,th,td{white-space:pre-wrap;overflow-wrap:anywhere;word-break:break-word}"
    "p.warning{border-left:4px solid #c00000;padding-left:8px;font-weight:bold;color:#8b0000}"
    "table{border-collapse:collapse;width:100%;margin:8px 0}"
    "th,td{border:1px solid #bbb;padding:3px 6px;text-align:left;vertical-align:top}"
    "thead th{background:#e8e8e8}table.fields{width:auto}"
    "tr.warning td,tr.warning th{background:#fbeaea;color:#8b0000}"
    "figure{margin:12px 0}img{max-width:100%;height:auto}"
    "figcaption{font-size:12px;color:#555;margin-top:4px}"
    "footer{margin-top:24px;padding-top:4px;border-top:1px solid #bbb;font-size:11px;color:#666}"
    "thead{display:table-header-group}"
    "tr,img,figure{break-inside:avoid;page-break-inside:avoid}"
    "@page{size:A4;margin:15mm}@media print{body{margin:0;font-size:11px}}";

// True for any of < > & " or a character ShownText counts as a direction override; a single quote
// is left as it is, since every attribute the writer opens is double-quoted.
bool needsEscaping(const QString& text)
{
    for (const QChar c : text)
        if (c == u'<' || c == u'>' || c == u'&' || c == u'"' || ShownText::overridesDirection(c))
            return true;
    return false;
}

// Characters the page will hold, so that it is built in one allocation.
struct SizeEstimate {
    qsizetype operator()(const Document::Heading& heading) const
    {
        // The added constants cover the tags around each text; an estimate that falls short only
        // costs the string a later reallocation.
        return heading.text.size() + 16;
    }
    qsizetype operator()(const Document::Paragraph& paragraph) const
    {
        return paragraph.text.size() + 32;
    }
    qsizetype operator()(const Document::Table& table) const
    {
        qsizetype size = 64;
        for (const QString& cell : table.header)
            size += cell.size() + 12;
        for (const Document::Row& row : table.rows) {
            size += 32;
            for (const QString& cell : row.cells)
                size += cell.size() + 12;
        }
        return size;
    }
    qsizetype operator()(const Document::Picture& picture) const
    {
        // Base64 turns every 3 bytes, rounded up, into 4 characters: 10 bytes give (10 + 2) / 3 *
        // 4 = 16. The caption counts twice, once in alt and once in figcaption.
        return (picture.data.size() + 2) / 3 * 4 + 2 * picture.caption.size() + 160;
    }
};

class PageWriter final {
public:
    explicit PageWriter(qsizetype capacity) { m_html.reserve(capacity); }

    void markup(const char* text) { m_html += QLatin1String(text); }
    void number(int value) { m_html += QString::number(value); }
    // Texts, in elements and in attribute values alike (those are always in double quotes).
    void text(const QString& text)
    {
        // Plain text, the common case, is appended without the copy ShownText::html would make.
        if (needsEscaping(text))
            m_html += ShownText::html(text);
        else
            m_html += text;
    }
    void element(const char* tag, const QString& content)
    {
        m_html += u'<';
        markup(tag);
        m_html += u'>';
        text(content);
        m_html += QLatin1String("</");
        markup(tag);
        m_html += u'>';
    }

    void operator()(const Document::Heading& heading)
    {
        static constexpr const char* tags[] = {"h1", "h2", "h3", "h4"};
        // Levels outside 1 to 4 are clamped, so level 0 gives h1 and level 7 gives h4, and the tag
        // array is never indexed out of range.
        element(tags[qBound(1, heading.level, 4) - 1], heading.text);
        m_html += u'\n';
    }
    void operator()(const Document::Paragraph& paragraph)
    {
        markup(paragraph.warning ? "<p class=\"warning\">" : "<p>");
        text(paragraph.text);
        markup("</p>\n");
    }
    void operator()(const Document::Table& table)
    {
        // A table without a header is a label and value table: no thead, and the fields class
        // makes it only as wide as its content.
        const bool fields = table.header.isEmpty();
        if (fields) {
            markup("<table class=\"fields\">\n");
        } else {
            markup("<table>\n<thead><tr>");
            for (const QString& cell : table.header)
                element("th", cell);
            markup("</tr></thead>\n");
        }
        markup("<tbody>\n");
        for (const Document::Row& row : table.rows) {
            markup(row.warning ? "<tr class=\"warning\">" : "<tr>");
            for (qsizetype column = 0; column < row.cells.size(); ++column) {
                // The label cell of a fields row is a row header, which browsers draw bold by
                // default.
                if (fields && column == 0) {
                    markup("<th scope=\"row\">");
                    text(row.cells[0]);
                    markup("</th>");
                } else {
                    element("td", row.cells[column]);
                }
            }
            markup("</tr>\n");
        }
        markup("</tbody></table>\n");
    }
    void operator()(const Document::Picture& picture)
    {
        markup("<figure><img src=\"data:");
        // The MIME type sits inside the src attribute, so it goes through the same escaping as any
        // text.
        text(QString::fromLatin1(picture.mimeType));
        markup(";base64,");
        // Base64 holds only ASCII letters, digits, + / and =, so it is appended without escaping.
        m_html += QLatin1String(picture.data.toBase64());
        markup("\"");
        // Width and height are written only for a non-empty size; otherwise the image keeps its
        // own size, and the style caps it at the page width.
        if (!picture.size.isEmpty()) {
            markup(" width=\"");
            number(picture.size.width());
            markup("\" height=\"");
            number(picture.size.height());
            markup("\"");
        }
        // alt is always written, empty when there is no caption.
        markup(" alt=\"");
        text(picture.caption);
        markup("\"/>");
        if (!picture.caption.isEmpty())
            element("figcaption", picture.caption);
        markup("</figure>\n");
    }

    QByteArray utf8() const { return m_html.toUtf8(); }

private:
    QString m_html;
};

} // namespace

QByteArray document(const ReportDocument& report)
{
    // The start covers the style sheet, the title, the footer and 256 characters for the fixed
    // markup around them.
    qsizetype capacity =
        qsizetype(sizeof style) + 2 * report.title.size() + report.footer.size() + 256;
    for (const Document::Block& block : report.blocks)
        capacity += std::visit(SizeEstimate{}, block);
    PageWriter page(capacity);
    page.markup("<!DOCTYPE html>\n<html");
    if (!report.language.isEmpty()) {
        page.markup(" lang=\"");
        page.text(report.language);
        page.markup("\"");
    }
    page.markup(">\n<head>\n<meta charset=\"utf-8\"/>\n");
    page.element("title", report.title);
    page.markup("\n<style>");
    page.markup(style);
    page.markup("</style>\n</head>\n<body>\n");
    for (const Document::Block& block : report.blocks)
        std::visit(page, block);
    if (!report.footer.isEmpty()) {
        page.element("footer", report.footer);
        page.markup("\n");
    }
    page.markup("</body>\n</html>\n");
    return page.utf8();
}

} // namespace ReportHtml
