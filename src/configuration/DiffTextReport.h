#pragma once

#include <QString>

struct ConfigurationDiff;
class TextTable;

// The change report as plain text, one line per change under its section's title:
// "item | field | kind | "before" -> "after"". Values are quoted and every control character
// of a text from the configurations is escaped, so that a change is always one line.
namespace DiffTextReport {

QString text(const ConfigurationDiff& diff, const TextTable& texts);

} // namespace DiffTextReport
