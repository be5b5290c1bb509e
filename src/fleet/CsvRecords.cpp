/*
 * Splits comma- or semicolon-separated text into records in two steps. headerSeparator scans the
 * first line to choose the separator. A Reader then walks the whole text one character at a time,
 * keeping its position and line count across records. Each readRecord call uses up one record
 * together with its line end, and read stops at the first quote that never closes.
 */
#include "fleet/CsvRecords.h"

namespace CsvRecords {

namespace {
QChar headerSeparator(const QString& text)
{
    // Example: the header a;b,"c;d" gives one comma and one semicolon, because the quoted ';' is
    // ignored. That is a tie, so ';' is chosen.
    qsizetype commas = 0;
    qsizetype semicolons = 0;
    bool quoted = false;
    for (const QChar c : text) {
        // Each quote flips the state, so a doubled quote leaves it unchanged, and a line break
        // inside quotes does not end the header.
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && (c == u'\n' || c == u'\r'))
            break;
        else if (!quoted && c == u',')
            ++commas;
        else if (!quoted && c == u';')
            ++semicolons;
    }
    return commas > semicolons ? QChar(u',') : QChar(u';');
}

class Reader final {
public:
    Reader(const QString& text, QChar separator)
        : m_text(text)
        , m_separator(separator)
    {}

    Parsed read()
    {
        Parsed parsed{m_separator, {}, std::nullopt};
        while (m_at < m_text.size()) {
            Record record{m_line, {}};
            if (!readRecord(record, parsed))
                break;
            // A record that is one empty cell is a blank line, or a lone empty quoted field, and
            // is dropped; its line is still counted.
            if (!(record.cells.size() == 1 && record.cells[0].isEmpty()))
                parsed.records.append(std::move(record));
        }
        return parsed;
    }

private:
    // Reads up to and over the record's line end; false at an unterminated quote.
    bool readRecord(Record& record, Parsed& parsed)
    {
        QString cell;
        bool quoted = false;
        // quoted records that this cell opened with a quote, so a later quote in the same cell
        // stays text instead of opening a second quoted part. inQuotes holds only while inside
        // that part.
        bool inQuotes = false;
        Place quoteStart;
        while (m_at < m_text.size()) {
            const QChar c = m_text[m_at++];
            if (inQuotes) {
                // Inside quotes, two quotes in a row add one quote to the cell and are both
                // consumed.
                if (c == u'"' && m_at < m_text.size() && m_text[m_at] == u'"') {
                    cell += c;
                    ++m_at;
                } else if (c == u'"') {
                    inQuotes = false;
                } else {
                    cell += c;
                    countLineBreak(c);
                }
            } else if (c == u'"' && cell.isEmpty() && !quoted) {
                inQuotes = quoted = true;
                // The column counts from 1: the cells already completed plus one.
                quoteStart = {m_line, int(record.cells.size()) + 1};
            } else if (c == m_separator) {
                record.cells.append(std::exchange(cell, QString()));
                quoted = false;
            } else if (c == u'\r' || c == u'\n') {
                // A CR followed by LF is consumed as a single line end.
                if (c == u'\r' && m_at < m_text.size() && m_text[m_at] == u'\n')
                    ++m_at;
                ++m_line;
                break;
            } else {
                cell += c;
            }
        }
        // The text ended inside quotes: its start is reported and the partial record is not added,
        // because read stops on false.
        if (inQuotes) {
            parsed.unterminatedQuote = quoteStart;
            return false;
        }
        // The last cell is always appended, even when empty, so the line a; gives two cells.
        record.cells.append(cell);
        return true;
    }

    // A CRLF inside quotes counts as one line break, as it does outside.
    void countLineBreak(QChar c)
    {
        // A CR followed directly by LF is not counted here; the LF counts when it is read next.
        if (c == u'\n' || (c == u'\r' && (m_at >= m_text.size() || m_text[m_at] != u'\n')))
            ++m_line;
    }

    // Only a reference is held, so the text must outlive the Reader, as it does in parse, where
    // both live within one expression.
    const QString& m_text;
    QChar m_separator;
    qsizetype m_at = 0;
    int m_line = 1;
};
} // namespace

Parsed parse(const QString& text)
{
    return Reader(text, headerSeparator(text)).read();
}

} // namespace CsvRecords
