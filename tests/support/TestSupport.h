#pragma once

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#ifndef Q_OS_WIN
#include <csignal>
#include <sys/resource.h>
#endif

class TextTable;

namespace TestSupport {

// The default texts, filled once: most checks name their messages by entry.
const TextTable& defaultTexts();

// A fixture file we wrote, under tests/data.
QString dataPath(const QString& relativePath);

// The test devices (tests/data/iolink) into a catalog folder and the reader's cut-down standard
// definitions into a standard-definitions folder.
void copyTestDevices(const QString& catalogFolder, const QString& standardDefinitionsFolder);

// The real files under ../shared (IODD files, texts). Empty when ../shared is absent.
QString sharedPath(const QString& relativePath);

QByteArray readFile(const QString& path);

// True in a program that Wine runs, which differs from Windows in a few file-system details.
bool underWine();

// A program of the build machine, found by its name as a shell finds it: under Wine the Linux
// program itself (Wine starts it natively), so that a test can read back what the Windows
// program wrote. Empty when there is none.
QString hostProgram(const QString& name);

// The name by which a program of hostProgram reads or writes `path`: under Wine its Linux name.
QString hostFileName(const QString& path);

// What a program printed, its lines ending in LF: on Windows a console program's text output
// ends them in CRLF.
QByteArray printedText(const QByteArray& bytes);
void writeFile(const QString& path, const QByteArray& bytes);

// A symbolic link at path to target (relative to the link's folder unless absolute). False
// where this program may make none, and the test then skips: Windows lets administrators and
// developer mode make links, and Wine only pretends to. Elsewhere a link not made is a failure.
bool makeSymbolicLink(const QString& target, const QString& path);

#ifndef Q_OS_WIN
// Makes files larger than `bytes` impossible for this process, the way a full disk does: a write
// that crosses the limit comes back short, without an error. Tests that use it begin with
// KT_REQUIRE_FILE_SIZE_LIMIT().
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
#define KT_REQUIRE_FILE_SIZE_LIMIT() static_cast<void>(0)
#else
// Windows has no limit of a process's file sizes: the tests of a full disk skip there.
class FileSizeLimit final {
public:
    explicit FileSizeLimit(qint64) { ADD_FAILURE() << "no file size limit on Windows"; }
};
#define KT_REQUIRE_FILE_SIZE_LIMIT()                                                               \
    GTEST_SKIP() << "Windows has no per-process file size limit to stand in for a full disk"
#endif

} // namespace TestSupport

// Skips the current test with a clear message when a file of ../shared is not there;
// relativePath is a UTF-8 string literal.
#define KT_REQUIRE_SHARED(relativePath)                                                            \
    do {                                                                                           \
        if (TestSupport::sharedPath(QString::fromUtf8(relativePath)).isEmpty())                    \
            GTEST_SKIP() << "../shared/" << (relativePath) << " is absent; the test needs it";     \
    } while (false)
