#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

class TextTable;

// The .lng files: one "STRnnnn = text" line per entry, saved by translators in whatever encoding
// their editor chose, and a "LOCALE = it" line naming the locale of Qt's own texts (file dialogs,
// edit menus) for the language. Every other line is a comment.
namespace LanguageFile {

struct Entry {
    int number = 0;
    QStringView text; // points into the text given to readEntries
};

// A byte-order mark decides between UTF-8, UTF-16 LE and UTF-16 BE; without one, the bytes are
// UTF-8 when they are valid UTF-8 and Windows-1252 otherwise.
QString decode(QByteArrayView bytes);

// The entries of a decoded file in line order; a number may come more than once, the last one
// meant to win.
QList<Entry> readEntries(QStringView text);

// The Qt locale the file names on its last "LOCALE = xx" line (two or three small letters,
// optionally "_" and a country in capitals); empty when it names none or no such locale, as in
// files written before the line existed, whose language then gets Qt's English texts.
QString qtLocale(QStringView text);

// False for a text that no entry line can carry: one holding a line break, a pilcrow or "/#/".
bool isWritable(QStringView text);

// The line, without its line end, that readEntries reads back as number and text.
QString entryLine(int number, QStringView text);

// The table as a language file: UTF-8 with a byte-order mark, CR LF line ends, a heading naming
// the language and its Qt locale, then one line per entry that holds more than a single blank.
QByteArray write(const TextTable& table, QStringView languageName, QStringView qtLocale);

} // namespace LanguageFile
