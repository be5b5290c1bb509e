#pragma once

#include <QByteArray>
#include <QString>

// The text of a sheet as spreadsheet programs save it: UTF-8 with or without a byte order mark,
// or else Windows-1252, which a spreadsheet's plain "CSV" is on Windows. A file that is not
// valid UTF-8 is taken for Windows-1252 as a whole; its five bytes that Windows-1252 leaves
// undefined become U+FFFD, which no Windows-1252 text holds, so the reader can name their place.
namespace SheetText {

struct Decoded {
    QString text;
    bool windows1252 = false;
};

Decoded decode(const QByteArray& bytes);

// Whether a decoded cell holds a character that is no text: an undefined Windows-1252 byte,
// a character that is not valid UTF-8, or a control character other than tab and line breaks.
bool holdsNonText(const QString& cell);

} // namespace SheetText
