/*
 * Writes progress to standard error. On a terminal one line is rewritten in place; elsewhere a
 * line is written only when another tenth is reached. errIsTerminal chooses between the two per
 * platform.
 */
#include "ProgressLine.h"

#include "common/TextFormat.h"

#include <cstdio>
#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

ProgressLine::ProgressLine(QTextStream& err, QString pattern, bool terminal)
    : m_err(err)
    , m_pattern(std::move(pattern))
    , m_terminal(terminal)
{}

bool ProgressLine::operator()(int done, int total)
{
    const QString line = TextFormat::printf(m_pattern, done, total);
    if (m_terminal) {
        m_err << '\r' << line;
        if (done == total)
            m_err << '\n';
    } else if (const int tenths = done * 10 / total; tenths > m_tenthsShown) {
        m_tenthsShown = tenths;
        m_err << line << '\n';
    }
    // Flushed on every call, so a rewritten line shows before the next unit ends.
    m_err.flush();
    return true;
}

bool ProgressLine::errIsTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(fileno(stderr)) != 0;
#endif
}
