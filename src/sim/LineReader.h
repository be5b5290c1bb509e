#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// Standard input cut into command lines as its bytes arrive. Every byte is looked at once and no
// line is held beyond Longest bytes, so reading is linear in the input and bounded in memory
// whatever a writer sends.
class LineReader final {
public:
    // Bytes of a line without its newline; a command line is far shorter.
    static constexpr qsizetype Longest = 4096;

    struct Line {
        QByteArray text;      // without the newline; of an over-long line its first Longest bytes
        qsizetype length = 0; // of the whole line, without the newline
        bool tooLong() const { return length > Longest; }
    };

    // The lines these bytes end, in order; a line is given once its newline has arrived.
    std::vector<Line> add(QByteArrayView bytes);

private:
    Line m_current; // the line under way: it holds no newline
};
