/*
 * Writes the change report as plain text: the title, a "no differences" line when one applies,
 * each section's title as the section changes, one indented line per change, then the banks'
 * verdict and details. Texts from the configurations pass through `oneLine`, and values are quoted
 * with their quotes and backslashes escaped. A secret change shows its kind but no values.
 */
#include "configuration/DiffTextReport.h"

#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationDiff.h"
#include "configuration/DiffTexts.h"
#include "texts/TextTable.h"

#include <optional>

namespace DiffTextReport {

namespace {
using Kind = ConfigurationChange::Kind;

// A text on one line: control characters and direction overrides written as escapes.
QString oneLine(const QString& text)
{
    QString line;
    line.reserve(text.size());
    // Each character is checked after `ShownText::text`; for example, "a", tab, "b" becomes
    // `a\tb`, and U+0007 becomes `\x07`. The hex form is padded to at least two digits, so a C1
    // control such as U+0085 becomes `\x85`.
    for (const QChar c : ShownText::text(text)) {
        if (c == u'\n')
            line += QStringLiteral("\\n");
        else if (c == u'\r')
            line += QStringLiteral("\\r");
        else if (c == u'\t')
            line += QStringLiteral("\\t");
        else if (c.category() == QChar::Other_Control)
            line += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            line += c;
    }
    return line;
}

QString quoted(const QString& value)
{
    QString text = value;
    // Backslashes are doubled first, so that the escapes `oneLine` adds afterwards stay apart from
    // backslashes that were in the value: a literal backslash followed by "n" shows as `\\n`,
    // while a newline shows as `\n`.
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + oneLine(text) + u'"';
}

QString values(const ConfigurationChange& change)
{
    // No value of a secret is written, not even quoted; `kindText` then reads "set".
    if (change.secret)
        return {};
    // An insert shows only the new value and a removal only the old one; a change or a replacement
    // shows `"before" -> "after"`.
    switch (change.kind) {
    case Kind::Inserted:
        return QStringLiteral(" | ") + quoted(change.after);
    case Kind::Removed:
        return QStringLiteral(" | ") + quoted(change.before);
    case Kind::Changed:
    case Kind::Replaced:
        break;
    }
    return QStringLiteral(" | ") + quoted(change.before) + QStringLiteral(" -> ") +
           quoted(change.after);
}
} // namespace

QString text(const ConfigurationDiff& diff, const TextTable& texts)
{
    QString report =
        oneLine(TextFormat::format(texts.text(DiffTexts::Title), {diff.before, diff.after})) +
        u'\n';
    // The same rule as the HTML page: "no differences" is written only when something could be
    // compared.
    if (diff.changes.isEmpty() && !diff.nothingComparable())
        report += texts.text(DiffTexts::NoDifferences) + u'\n';
    std::optional<ConfigurationChange::Section> section;
    for (const ConfigurationChange& change : diff.changes) {
        if (change.section != section) {
            section = change.section;
            report += DiffTexts::sectionTitle(change.section, texts) + u'\n';
        }
        report += QStringLiteral("  ") + oneLine(change.item) + QStringLiteral(" | ") +
                  oneLine(change.field) + QStringLiteral(" | ") +
                  DiffTexts::kindText(change, texts) + values(change) + u'\n';
    }
    report += texts.text(DiffTexts::BanksSection) + u'\n';
    report += QStringLiteral("  ") + DiffTexts::bankVerdict(diff.banks, texts) + u'\n';
    // The details pass through `oneLine` because they include the compiler's refusal texts.
    for (const QString& line : DiffTexts::bankDetails(diff.banks, texts))
        report += QStringLiteral("  ") + oneLine(line) + u'\n';
    return report;
}

} // namespace DiffTextReport
