#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The records of a comma- or semicolon-separated text as spreadsheet programs write it: fields
// in double quotes may hold the separator, line breaks and doubled quotes; lines end with CRLF,
// LF or CR. The header line (the first) decides the separator: the one of ';' and ',' it holds
// more often outside quotes, ';' on a tie, since German and Italian spreadsheets write ';' and
// the parameter keys hold neither.
namespace CsvRecords {

struct Record {
    int line = 0; // where the record starts in the text, from 1
    QStringList cells;
};

struct Place {
    int line = 0;
    int column = 0; // from 1
};

struct Parsed {
    QChar separator;
    // Lines without any character, or with an empty quoted field alone, are left out.
    QList<Record> records;
    std::optional<Place> unterminatedQuote; // where the quoted field that never ends begins
};

Parsed parse(const QString& text);

} // namespace CsvRecords
