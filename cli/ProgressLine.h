#pragma once

#include <QString>
#include <QTextStream>

// A run's progress on standard error, "Compiled 340 of 1000 units": on a terminal one line
// rewritten in place as each unit ends; in a log, where rewriting would pile up, one line per
// tenth of the units.
class ProgressLine final {
public:
    // `pattern` takes the count done and the total (%d, %d).
    ProgressLine(QTextStream& err, QString pattern, bool terminal = errIsTerminal());

    // A FleetProgress: always goes on.
    bool operator()(int done, int total);

    static bool errIsTerminal();

private:
    QTextStream& m_err;
    QString m_pattern;
    bool m_terminal;
    int m_tenthsShown = 0;
};
