/*
 * Tests the VersionCheck helpers, which read a version number from text and build the request URL.
 * It also tests VersionChecker, which asks a local TestHttpServer and reports, through its
 * finished signal, either the newer version's text or nothing. Each checker is given its URL and
 * time-out before Check_Version is called. Answers are gathered by running an event loop until
 * finished fires.
 */
#include "shell/VersionCheck.h"
#include "support/TestHttpServer.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using Answers = std::vector<std::optional<QString>>;

// Runs the event loop until the checker answers; a checker that never answers ends the wait
// after a long while with no answer, which fails the test instead of blocking it.
Answers answersTo(VersionChecker& checker)
{
    Answers answers;
    QEventLoop loop;
    QObject::connect(&checker, &VersionChecker::finished, &loop,
                     [&](const std::optional<QString>& newer) {
                         answers.push_back(newer);
                         loop.quit();
                     });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    checker.Check_Version();
    loop.exec();
    return answers;
}

// Asks once with a 5 s time-out by default; tests against a silent server pass a shorter one.
Answers askServer(const TestHttpServer& server, int timeoutMs = 5000)
{
    VersionChecker checker;
    checker.setServiceUrl(VersionCheck::requestUrl(server.host()));
    checker.setTimeoutMs(timeoutMs);
    return answersTo(checker);
}

TEST(VersionCheck, ConvVersionReadsDigitsOneThreeFourFive)
{
    // The digits at positions 1, 3, 4 and 5 after "VER." and spaces are read, so "1.004" gives
    // 1004, "1-004" too, and "1.0049" ignores its sixth character; too few characters or a
    // non-digit there gives -1, as "1.00" and "2.1a0" show.
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"1.004", 1004},
        {"VER. 1.005", 1005},
        {"VER.   1.010  ", 1010},
        {"1.0049", 1004},
        {"1-004", 1004},
        {"VER. 2.1a0", -1},
        {"1.00", -1},
        {"", -1},
        {"VER. ", -1},
        {"VER. +.004", -1},
        {"VER. 1.004 beta", 1004},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionCheck::Conv_Version(QString::fromLatin1(c.text)), c.expected) << c.text;
}

TEST(VersionCheck, RequestAsksForThisToolOnTheGivenHost)
{
    EXPECT_EQ(
        VersionCheck::requestUrl(QStringLiteral("127.0.0.1:8080")).toString(),
        QStringLiteral("http://127.0.0.1:8080/home/download/GetversionSW.asp?nomesw=KT40512"));
}

TEST(VersionChecker, AnswersOfTheServiceAgainstVersion1004)
{
    const struct {
        const char* body;
        std::optional<QString> expected;
    } cases[] = {
        {"VER. 1.004", std::nullopt},
        {"ver. 1.003", std::nullopt},
        {"VER. 1.010", QStringLiteral("1.010")},
        {"VER. 0.000", std::nullopt},
        {"ver. 0.000", std::nullopt},
        {"1.005", QStringLiteral("1.005")},
        {"", std::nullopt},
        {"\r\n  VER. 1.005\r\n", QStringLiteral("1.005")},
        {"VER. 2.1a0", std::nullopt},
        {"<html>Not here</html>", std::nullopt},
    };
    TestHttpServer server;
    for (const auto& c : cases) {
        server.answer(200, c.body);
        EXPECT_EQ(askServer(server), Answers{c.expected}) << c.body;
    }
    // Every case sent the same request line; the first one is checked.
    ASSERT_FALSE(server.requestLines().isEmpty());
    EXPECT_EQ(server.requestLines().first(),
              "GET /home/download/GetversionSW.asp?nomesw=KT40512 HTTP/1.1");
}

TEST(VersionChecker, EveryFailureIsNoNewerVersion)
{
    // Each server would announce a newer version if its answer were taken.
    const QByteArray newer = "VER. 1.010";
    TestHttpServer notFound;
    notFound.answer(404, newer);
    TestHttpServer failing;
    failing.answer(500, newer);
    TestHttpServer huge;
    // Ten megabytes of spaces after the version; this still ends in no answer.
    huge.answer(200, newer + QByteArray(10 * 1024 * 1024, ' '));
    TestHttpServer quiet;
    quiet.stayQuiet();

    EXPECT_EQ(askServer(notFound), Answers{std::nullopt}) << "HTTP 404";
    EXPECT_EQ(askServer(failing), Answers{std::nullopt}) << "HTTP 500";
    EXPECT_EQ(askServer(huge), Answers{std::nullopt}) << "10 MB body";
    EXPECT_EQ(askServer(quiet, 300), Answers{std::nullopt}) << "no answer within the time-out";

    // A port nothing listens on, with the checker's own default time-out.
    VersionChecker nobody;
    nobody.setServiceUrl(
        VersionCheck::requestUrl(QStringLiteral("127.0.0.1:%1").arg(TestHttpServer::unusedPort())));
    EXPECT_EQ(answersTo(nobody), Answers{std::nullopt}) << "no server";
}

TEST(VersionChecker, RunsWhileTheEventLoopGoesOnAndOneAtATime)
{
    TestHttpServer quiet;
    quiet.stayQuiet();
    VersionChecker checker;
    checker.setServiceUrl(VersionCheck::requestUrl(quiet.host()));
    checker.setTimeoutMs(300);

    Answers answers;
    QObject::connect(&checker, &VersionChecker::finished,
                     [&](const std::optional<QString>& newer) { answers.push_back(newer); });
    bool runningWhileLoopTurned = false;
    // Fires once the loop turns, proving Check_Version returned before the answer while the check
    // still ran.
    QTimer::singleShot(0, [&] { runningWhileLoopTurned = checker.isRunning() && answers.empty(); });
    QEventLoop loop;
    QObject::connect(&checker, &VersionChecker::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);

    checker.Check_Version();
    checker.Check_Version(); // ignored: one runs
    EXPECT_TRUE(checker.isRunning());
    loop.exec();

    EXPECT_TRUE(runningWhileLoopTurned);
    EXPECT_FALSE(checker.isRunning());
    EXPECT_EQ(answers, Answers{std::nullopt});
    // Only one connection reached the server, so the second call sent nothing.
    EXPECT_EQ(quiet.connectionCount(), 1);
}

} // namespace
