#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

class TextTable;

// How the simulator quotes outside text (a payload, a command line) in what it tells: a text
// of any size must not make an error line of that size.
namespace Excerpt {

inline constexpr qsizetype Longest = 200; // characters (UTF-16 units) shown at most

// The UTF-8 `text` as shown: all of it when it has at most Longest characters and is the whole
// text, else its first Longest characters followed by the cut marker with `wholeLength`, the
// length in bytes of the whole text, of which `text` may be only the start.
// At most `longest` characters in place of Longest, for a short line.
QString quote(QByteArrayView text, qsizetype wholeLength, const TextTable& texts,
              qsizetype longest);
inline QString quote(QByteArrayView text, qsizetype wholeLength, const TextTable& texts)
{
    return quote(text, wholeLength, texts, Longest);
}
inline QString quote(QByteArrayView text, const TextTable& texts)
{
    return quote(text, text.size(), texts);
}

} // namespace Excerpt
