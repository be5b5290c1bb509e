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

} // namespace ShownText
