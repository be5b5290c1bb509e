/*
 * Splits arriving bytes at '\n' and carries an unfinished line over to the next call in m_current,
 * keeping at most Longest of its bytes while counting its full length.
 */
#include "sim/LineReader.h"

#include <utility>

std::vector<LineReader::Line> LineReader::add(QByteArrayView bytes)
{
    std::vector<Line> lines;
    while (!bytes.isEmpty()) {
        const qsizetype newline = bytes.indexOf('\n');
        const QByteArrayView part = newline < 0 ? bytes : bytes.first(newline);
        // Once the text holds Longest bytes, this appends nothing, but length still grows, so
        // tooLong reports the line.
        m_current.text.append(part.first(qMin(part.size(), Longest - m_current.text.size())));
        m_current.length += part.size();
        if (newline < 0)
            break;
        // The finished line is handed out and m_current starts empty for the bytes after this
        // newline.
        lines.push_back(std::exchange(m_current, Line{}));
        bytes = bytes.sliced(newline + 1);
    }
    return lines;
}
