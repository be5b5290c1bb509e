#pragma once

#include <QByteArray>

struct ConfigurationDiff;
class TextTable;

// The change report as one self-contained HTML page (UTF-8, inline style, no outside link): a
// table per section with the columns item, field, change, before and after, then the banks and
// the notes. Every text is escaped, those from the configurations above all: a topic named
// "<script>" shows as that text.
namespace DiffHtmlReport {

QByteArray document(const ConfigurationDiff& diff, const TextTable& texts);

} // namespace DiffHtmlReport
