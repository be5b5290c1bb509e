#pragma once

#include <QString>
#include <QStringView>

// A user's text as the tool prints it, so that it cannot change how the rest of a listing or a
// page reads: the characters that override the direction of the text around them (U+202A to
// U+202E, U+2066 to U+2069) are shown as their escape, "\u202E", in every text and HTML output.
namespace ShownText {

bool overridesDirection(QChar c);

// The text with each direction override written as its escape; everything else as it is.
QString text(QStringView text);

// The same, then escaped for HTML: markup characters as entities, so that the page shows it as
// text.
QString html(QStringView text);

// A path as every message and command line names it: with the system's own separators, as the
// user types and reads paths there.
QString path(const QString& path);

// The text with a word joiner (U+2060) after the colon of every drive ("C:\", "Z:/"): a wrapped
// line may break a path after a separator, never leave a bare "C:" at its end.
QString drivesJoined(QStringView text);

} // namespace ShownText
