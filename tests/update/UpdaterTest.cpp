#include "update/Updater.h"

#include "StandInUpdater.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"
#include "update/StartFailure.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace {

using namespace Qt::Literals::StringLiterals;

// The updater is looked up under a fixed program name inside the given directory; on Windows the
// name carries the .exe suffix.
TEST(Updater, IsTheProgramBesideTheExecutable)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(Updater::updaterPath(u"C:/kt40512"_s), u"C:/kt40512/Ethernet_Update.exe"_s);
#else
    EXPECT_EQ(Updater::updaterPath(u"/opt/kt40512"_s), u"/opt/kt40512/Ethernet_Update"_s);
#endif
}

// An updater the system will not start is told with the system's own reason, in the user's
// language: neither a library's English around it nor a bare number.
TEST(Updater, ThatTheSystemWillNotStartIsToldWithTheSystemsReason)
{
    // Default texts are filled so that the expected messages below can be compared against the
    // built-in English wording.
    TextTable texts;
    texts.Fill_Default_Texts();
    // Each case decides whether a file exists (content), whether its owner may execute it, and
    // which errno or Windows error code the failed start must report.
    const struct {
        const char* name;
        std::optional<QByteArray> content; // none: no file
        bool executable;
        int error;
    } cases[] = {
#ifdef Q_OS_WIN
        {"missing", std::nullopt, false, ERROR_FILE_NOT_FOUND},
        {"not a program", QByteArray("MZ, but no program"), false, ERROR_BAD_EXE_FORMAT},
#else
        {"missing", std::nullopt, false, ENOENT},
        {"not executable", QByteArray("#!/bin/sh\nexit 0\n"), false, EACCES},
        {"not a program", QByteArray("MZ, but no program"), true, ENOEXEC},
#endif
    };
    // Every case gets its own fresh temporary directory, so a file written for one case never
    // exists in the next.
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString program = Updater::updaterPath(dir.path());
        if (c.content) {
            TestSupport::writeFile(program, *c.content);
            // Without the execute bit a POSIX exec fails with EACCES. With it, bytes that are
            // neither a binary nor a script fail with ENOEXEC.
            QFile::setPermissions(program, c.executable ? QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner
                                                        : QFile::ReadOwner | QFile::WriteOwner);
        }
        // No progress callback is passed here; the limit is the normal one, since a start that
        // fails returns before any waiting.
        const UpdaterOutcome outcome = Updater::Start_Program(program, Updater::LimitMs);
        // ASSERT rather than EXPECT stops the case here, so the error code is never compared on an
        // outcome of another kind.
        ASSERT_EQ(outcome.kind, UpdaterOutcome::Kind::NotStarted) << c.name;
        EXPECT_EQ(outcome.systemError, c.error) << c.name;
#ifdef Q_OS_WIN
        // On Windows the expected reason is whatever StartFailure::reason produces; it must be
        // real system text, not a generic unknown-error fallback.
        const QString reason = StartFailure::reason(c.error, texts);
        EXPECT_FALSE(reason.contains(u"Unknown error"_s)) << reason.toStdString();
#else
        // On POSIX the expected reason is the C library's strerror text, decoded from the local
        // 8-bit encoding. The message must therefore carry exactly that text.
        const QString reason = QString::fromLocal8Bit(std::strerror(c.error));
#endif
        // The program path appears in native separators, so on Windows the forward slashes from
        // QTemporaryDir show as backslashes in the message.
        const Message message = Updater::outcomeMessage(outcome, program, Updater::LimitMs, texts);
        EXPECT_EQ(message.kind, Message::Kind::Error) << c.name;
        EXPECT_EQ(message.text, u"The updater \"%1\" could not be started: %2"_s.arg(
                                    QDir::toNativeSeparators(program), reason))
            << c.name;
    }
}

#ifdef Q_OS_WIN
// Where the system has no text for an error, the number is said in the user's words.
TEST(Updater, AReasonTheSystemHasNoTextForIsItsNumber)
{
    TextTable texts;
    texts.Fill_Default_Texts();
    // 0x2FFFFFF0 is 805306352 in decimal, so the fallback writes the code in decimal inside the
    // translated phrase.
    EXPECT_EQ(StartFailure::reason(0x2FFFFFF0, texts), u"system error 805306352"_s);
}
#endif

// The stand-in updater in the updater's place, following `steps`.
QString writeUpdater(const QTemporaryDir& dir, const QByteArray& steps)
{
    const QString path = Updater::updaterPath(dir.path());
    StandInUpdater::place(path, steps);
    return path;
}

// Returns a freshly filled table; tests call it inline wherever outcomeMessage needs texts.
TextTable defaultTexts()
{
    TextTable texts;
    texts.Fill_Default_Texts();
    return texts;
}

TEST(Updater, WaitsUntilTheUpdaterEnds)
{
    QTemporaryDir dir;
    const QString program = writeUpdater(dir, "sleep 2000");
    qint64 lastProgress = -1;
    int calls = 0;
    const UpdaterOutcome outcome =
        Updater::Start_Program(program, Updater::LimitMs, [&](qint64 ms) {
            lastProgress = ms;
            ++calls;
        });
    EXPECT_EQ(outcome.kind, UpdaterOutcome::Kind::Ended);
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_GT(calls, 1);
    EXPECT_GE(lastProgress, 1900); // it waited for the stand-in's two seconds
    // An end with exit code 0 yields an information message, not a warning.
    EXPECT_EQ(Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts()),
              Message::information(u"The updater finished without an error."_s));
}

struct EndCase {
    const char* steps;
    int exitCode;
};

// Gives googletest a readable form of the parameter, so a failing case is printed by its steps.
void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.steps;
}

class UpdaterEnd : public testing::TestWithParam<EndCase> {};

// Any nonzero exit still counts as Ended, and the message becomes a warning that names the code.
TEST_P(UpdaterEnd, GivesTheExitCodeAndANotice)
{
    QTemporaryDir dir;
    const QString program = writeUpdater(dir, GetParam().steps);
    const UpdaterOutcome outcome = Updater::Start_Program(program, Updater::LimitMs);
    EXPECT_EQ(outcome.kind, UpdaterOutcome::Kind::Ended);
    EXPECT_EQ(outcome.exitCode, GetParam().exitCode);
    const std::optional<Message> notice =
        Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, Message::Kind::Warning);
    EXPECT_EQ(notice->text, u"The updater ended with exit code %1: the device may not hold the "
                            u"new firmware or configuration."_s.arg(GetParam().exitCode));
}

const EndCase Ends[] = {
    {"exit 3", 3},
#ifndef Q_OS_WIN
    {"kill",
     137}, // a crash reads as 128 and the signal, as a shell says it (no signals on Windows)
#endif
};

// Instantiates GivesTheExitCodeAndANotice once for each entry of Ends.
INSTANTIATE_TEST_SUITE_P(Codes, UpdaterEnd, testing::ValuesIn(Ends));

TEST(Updater, IsLeftRunningAtTheLimit)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(u"pid"_s);
    const QString program = writeUpdater(dir, "pid " + pidFile.toLocal8Bit() + "\nsleep 60000");
    const UpdaterOutcome outcome = Updater::Start_Program(program, 300);
    EXPECT_EQ(outcome.kind, UpdaterOutcome::Kind::StillRunning);

    const qint64 pid = TestSupport::readFile(pidFile).trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(StandInUpdater::isRunning(pid));
    StandInUpdater::end(pid); // only the stand-in this test started

    const std::optional<Message> notice =
        Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, Message::Kind::Warning);
    // The seconds in the text come from the limit passed to outcomeMessage, Updater::LimitMs, not
    // from the 300 ms this run waited.
    EXPECT_EQ(notice->text,
              u"The updater \"%1\" is still running on its own after 150 seconds; "
              u"let it end before the next update."_s.arg(QDir::toNativeSeparators(program)));
}

TEST(Updater, ThatIsMissingIsNotStartedAndNamed)
{
    QTemporaryDir dir;
    const QString program = Updater::updaterPath(dir.path());
    const UpdaterOutcome outcome = Updater::Start_Program(program, Updater::LimitMs);
    EXPECT_EQ(outcome.kind, UpdaterOutcome::Kind::NotStarted);
    // A start that fails also fills the outcome's error text, besides the system error code.
    EXPECT_FALSE(outcome.error.isEmpty());
    const std::optional<Message> message =
        Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, Message::Kind::Error);
    // Here the reason comes from StartFailure::reason on every platform, using the system error
    // the outcome carries.
    EXPECT_EQ(message->text, u"The updater \"%1\" could not be started: %2"_s.arg(
                                 QDir::toNativeSeparators(program),
                                 StartFailure::reason(outcome.systemError, defaultTexts())));
}

} // namespace
