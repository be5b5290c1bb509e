#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace TestSupport {

// A fixture file we wrote, under tests/data.
QString dataPath(const QString& relativePath);

// The real files under ../shared (IODD files, texts). Empty when ../shared is absent.
QString sharedPath(const QString& relativePath);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// A symbolic link at path to target (relative to the link's folder unless absolute). False
// where this program may make none, and the test then skips: Windows lets administrators and
// developer mode make links, and Wine only pretends to. Elsewhere a link not made is a failure.
bool makeSymbolicLink(const QString& target, const QString& path);

// Makes files larger than `bytes` impossible for this process, the way a full disk does: a write
// that crosses the limit comes back short, without an error.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_old{};
};

} // namespace TestSupport

// Skips the current test with a clear message when a file of ../shared is not there;
// relativePath is a UTF-8 string literal.
#define KT_REQUIRE_SHARED(relativePath)                                                            \
    do {                                                                                           \
        if (TestSupport::sharedPath(QString::fromUtf8(relativePath)).isEmpty())                    \
            GTEST_SKIP() << "../shared/" << (relativePath) << " is absent; the test needs it";     \
    } while (false)
