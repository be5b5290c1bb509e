/*
 * Builds the change report as one HTML page: a head with the title and the inline stylesheet, then
 * one table per section, the banks' verdict with its details, and the notes. Every text enters the
 * markup through `element`, which escapes it; only the tags and the row classes are literals from
 * this file. Tables are opened whenever the section differs from the previous change's, so
 * `diff.changes` must arrive grouped by section, or a section gets two tables. The page is
 * returned as UTF-8 bytes, matching the `meta charset` it declares.
 */
#include "configuration/DiffHtmlReport.h"

#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationDiff.h"
#include "configuration/DiffTexts.h"
#include "texts/TextTable.h"

#include <QStringList>

#include <optional>

namespace DiffHtmlReport {

namespace {
using Kind = ConfigurationChange::Kind;

// The row classes `inserted`, `removed` and `replaced` match `rowClass`; `changed` has no rule
// here, so such rows keep the plain background.
constexpr char style[] =
    "body{font-family:Verdana,'DejaVu Sans',sans-serif;font-size:13px;margin:16px;color:#222}"
    "h1{font-size:18px}h2{font-size:15px;margin-top:20px}"
    "table{border-collapse:collapse;width:100%}"
    "th,td{border:1px solid #bbb;padding:3px 6px;text-align:left;vertical-align:top}"
    "th{background:#e8e8e8}td{white-space:pre-wrap;word-break:break-word}"
    "tr.inserted td{background:#eaf6ea}tr.removed td{background:#fbeaea}"
    "tr.replaced td{background:#fdf5e2}";

QString escaped(const QString& text)
{
    return ShownText::html(text);
}

// The tag is written as given and only the text is escaped; for example, `element("td", "a<b")`
// gives a `td` whose content is the escaped form of `a<b`.
QString element(const char* tag, const QString& text)
{
    return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), escaped(text));
}

const char* rowClass(Kind kind)
{
    // The last enumerator breaks out to the return after the switch, so a value outside the listed
    // ones also gets `changed`.
    switch (kind) {
    case Kind::Inserted:
        return "inserted";
    case Kind::Removed:
        return "removed";
    case Kind::Replaced:
        return "replaced";
    case Kind::Changed:
        break;
    }
    return "changed";
}

QString tableHead(const TextTable& texts)
{
    QString head = QStringLiteral("<table><thead><tr>");
    // The five header cells follow the order in which `tableRow` writes its cells: item, field,
    // change, before, after.
    for (const int entry : {DiffTexts::ItemHeader, DiffTexts::FieldHeader, DiffTexts::ChangeHeader,
                            DiffTexts::BeforeHeader, DiffTexts::AfterHeader})
        head += element("th", texts.text(entry));
    return head + QStringLiteral("</tr></thead><tbody>\n");
}

QString tableRow(const ConfigurationChange& change, const TextTable& texts)
{
    return QStringLiteral("<tr class=\"%1\">").arg(QLatin1String(rowClass(change.kind))) +
           element("td", change.item) + element("td", change.field) +
           element("td", DiffTexts::kindText(change, texts)) + element("td", change.before) +
           element("td", change.after) + QStringLiteral("</tr>\n");
}

QString list(const QStringList& lines)
{
    QString html = QStringLiteral("<ul>\n");
    for (const QString& line : lines)
        html += element("li", line) + u'\n';
    return html + QStringLiteral("</ul>\n");
}
} // namespace

QByteArray document(const ConfigurationDiff& diff, const TextTable& texts)
{
    const QString title =
        TextFormat::format(texts.text(DiffTexts::Title), {diff.before, diff.after});
    QString html = QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n") +
                   element("title", title) + QStringLiteral("\n<style>") + QLatin1String(style) +
                   QStringLiteral("</style>\n</head>\n<body>\n") + element("h1", title) + u'\n';
    // "No differences" is claimed only when something could be compared; with nothing comparable,
    // the page states neither.
    if (diff.changes.isEmpty() && !diff.nothingComparable())
        html += element("p", texts.text(DiffTexts::NoDifferences)) + u'\n';
    // `section` starts empty, so the first change always opens a table; each later change of
    // section closes the open table before opening the next one.
    std::optional<ConfigurationChange::Section> section;
    for (const ConfigurationChange& change : diff.changes) {
        if (change.section != section) {
            if (section)
                html += QStringLiteral("</tbody></table>\n");
            section = change.section;
            html += element("h2", DiffTexts::sectionTitle(change.section, texts)) + u'\n' +
                    tableHead(texts);
        }
        html += tableRow(change, texts);
    }
    // The last table is closed only when one was opened; with no changes the page has no table at
    // all.
    if (section)
        html += QStringLiteral("</tbody></table>\n");
    html += element("h2", texts.text(DiffTexts::BanksSection)) + u'\n' +
            element("p", DiffTexts::bankVerdict(diff.banks, texts)) + u'\n';
    // The details list is left out when it is empty, so no empty `ul` is written.
    if (const QStringList details = DiffTexts::bankDetails(diff.banks, texts); !details.isEmpty())
        html += list(details);
    // Notes appear only in this HTML form, under their own heading.
    if (!diff.notes.isEmpty())
        html += element("h2", texts.text(DiffTexts::Notes)) + u'\n' + list(diff.notes);
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

} // namespace DiffHtmlReport
