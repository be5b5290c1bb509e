#include "update/Updater.h"

#include "StandInUpdater.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

// The stand-in updater in the updater's place, following `steps`.
QString writeUpdater(const QTemporaryDir& dir, const QByteArray& steps)
{
    const QString path = Updater::updaterPath(dir.path());
    StandInUpdater::place(path, steps);
    return path;
}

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
    EXPECT_EQ(Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts()),
              Message::information(u"The updater finished without an error."_s));
}

struct EndCase {
    const char* steps;
    int exitCode;
};

void PrintTo(const EndCase& c, std::ostream* out)
{
    *out << c.steps;
}

class UpdaterEnd : public testing::TestWithParam<EndCase> {};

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
    EXPECT_FALSE(outcome.error.isEmpty());
    const std::optional<Message> message =
        Updater::outcomeMessage(outcome, program, Updater::LimitMs, defaultTexts());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, Message::Kind::Error);
    EXPECT_EQ(message->text, u"The updater \"%1\" could not be started: %2"_s.arg(
                                 QDir::toNativeSeparators(program), outcome.error));
}

} // namespace
