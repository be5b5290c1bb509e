#include "update/Updater.h"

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
#include <csignal>
#include <cstring>
#include <sys/types.h>
#endif

namespace {

using namespace Qt::Literals::StringLiterals;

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
    TextTable texts;
    texts.Fill_Default_Texts();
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
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString program = Updater::updaterPath(dir.path());
        if (c.content) {
            TestSupport::writeFile(program, *c.content);
            QFile::setPermissions(program, c.executable ? QFile::ReadOwner | QFile::WriteOwner |
                                                              QFile::ExeOwner
                                                        : QFile::ReadOwner | QFile::WriteOwner);
        }
        const UpdaterOutcome outcome = Updater::Start_Program(program, Updater::LimitMs);
        ASSERT_EQ(outcome.kind, UpdaterOutcome::Kind::NotStarted) << c.name;
        EXPECT_EQ(outcome.systemError, c.error) << c.name;
#ifdef Q_OS_WIN
        const QString reason = StartFailure::reason(c.error, texts);
        EXPECT_FALSE(reason.contains(u"Unknown error"_s)) << reason.toStdString();
#else
        const QString reason = QString::fromLocal8Bit(std::strerror(c.error));
#endif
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
    EXPECT_EQ(StartFailure::reason(0x2FFFFFF0, texts), u"system error 805306352"_s);
}

TEST(Updater, Outcomes)
{
    GTEST_SKIP() << "the stand-in updaters of these tests are shell scripts";
}
#else

// A stand-in for the updater: a shell script (started directly, through its #! line).
QString writeUpdater(const QTemporaryDir& dir, const QByteArray& body)
{
    const QString path = Updater::updaterPath(dir.path());
    TestSupport::writeFile(path, "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner);
    return path;
}

TextTable defaultTexts()
{
    TextTable texts;
    texts.Fill_Default_Texts();
    return texts;
}

// A running process, not a zombie waiting to be reaped.
bool isRunning(pid_t pid)
{
    const QByteArray stat = TestSupport::readFile(u"/proc/%1/stat"_s.arg(pid));
    const qsizetype close = stat.lastIndexOf(')');
    return close > 0 && stat.size() > close + 2 && stat[close + 2] != 'Z';
}

TEST(Updater, WaitsUntilTheUpdaterEnds)
{
    QTemporaryDir dir;
    const QString program = writeUpdater(dir, "sleep 2");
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
    EXPECT_GE(lastProgress, 1900); // it waited for the script's two seconds
    EXPECT_EQ(Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts()),
              Message::information(u"The updater finished without an error."_s));
}

struct EndCase {
    const char* script;
    int exitCode;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.script;
}

class UpdaterEnd : public testing::TestWithParam<EndCase> {};

TEST_P(UpdaterEnd, GivesTheExitCodeAndANotice)
{
    QTemporaryDir dir;
    const QString program = writeUpdater(dir, GetParam().script);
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

INSTANTIATE_TEST_SUITE_P(Codes, UpdaterEnd,
                         testing::Values(EndCase{"exit 3", 3}, EndCase{"kill -KILL $$", 137}));

TEST(Updater, IsLeftRunningAtTheLimit)
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(u"pid"_s);
    const QString program =
        writeUpdater(dir, "echo $$ > '" + pidFile.toUtf8() + "'\nexec sleep 60");
    const UpdaterOutcome outcome = Updater::Start_Program(program, 300);
    EXPECT_EQ(outcome.kind, UpdaterOutcome::Kind::StillRunning);

    const pid_t pid = TestSupport::readFile(pidFile).trimmed().toInt();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(isRunning(pid));
    kill(pid, SIGKILL); // only the script this test started

    const std::optional<Message> notice =
        Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts());
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, Message::Kind::Warning);
    EXPECT_EQ(notice->text, u"The updater \"%1\" is still running on its own after 150 seconds; "
                            u"let it end before the next update."_s.arg(program));
}

TEST(Updater, ThatIsMissingIsNotStartedAndNamed)
{
    QTemporaryDir dir;
    const QString program = Updater::updaterPath(dir.path());
    const UpdaterOutcome outcome = Updater::Start_Program(program, Updater::LimitMs);
    EXPECT_EQ(outcome.kind, UpdaterOutcome::Kind::NotStarted);
    EXPECT_FALSE(outcome.error.isEmpty());
    const std::optional<Message> message =
        Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, Message::Kind::Error);
    EXPECT_EQ(message->text, u"The updater \"%1\" could not be started: %2"_s.arg(
                                 program, QString::fromLocal8Bit(std::strerror(ENOENT))));
}

#endif
} // namespace
