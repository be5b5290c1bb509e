#include "update/PingTest.h"

#include "common/KtError.h"
#include "texts/TextTable.h"
#include "update/EchoClient.h"
#include "update/IcmpEchoClient.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Qt::Literals::StringLiterals;

class FakeClock final : public PingClock {
public:
    qint64 elapsedMs() const override { return m_now; }
    void pause(int ms) override { m_now += ms; }

private:
    qint64 m_now = 0;
};

// Answers the requests `answers` says yes to (numbered from 1), spending a few milliseconds on
// an answer and the whole time-out on a request without one; throws the error instead from the
// request `failsAt` on.
class FakeEchoClient final : public EchoClient {
public:
    FakeEchoClient(FakeClock& clock, std::function<bool(int)> answers, int failsAt = 0)
        : m_clock(clock)
        , m_answers(std::move(answers))
        , m_failsAt(failsAt)
    {}

    int ping(const QString& host, const QByteArray& data, int timeoutMs,
             const std::function<void()>& idle) override
    {
        ++requests;
        hosts.append(host);
        lastData = data;
        if (m_failsAt > 0 && requests >= m_failsAt)
            throw KtError(u"Error!!! Check the Ip Address"_s);
        idle();
        const bool answered = m_answers(requests);
        m_clock.pause(answered ? 3 : timeoutMs);
        return answered ? int(data.size()) : 0;
    }

    int requests = 0;
    QStringList hosts;
    QByteArray lastData;

private:
    FakeClock& m_clock;
    std::function<bool(int)> m_answers;
    int m_failsAt;
};

TextTable defaultTexts()
{
    TextTable texts;
    texts.Fill_Default_Texts();
    return texts;
}

struct PingCase {
    const char* name;
    std::function<bool(int)> answers;
    int failsAt;
    PingOutcome expected;
    qint64 elapsedMs; // of the fake clock: 3 ms a reply, 400 ms a silence, 10 ms between
};

void PrintTo(const PingCase& c, std::ostream* out)
{
    *out << c.name;
}

class SendPing : public testing::TestWithParam<PingCase> {};

TEST_P(SendPing, FollowsTheRepliesOfTheDevice)
{
    const PingCase& c = GetParam();
    FakeClock clock;
    FakeEchoClient client(clock, c.answers, c.failsAt);
    const PingOutcome outcome = PingTest::Send_Ping(client, u"127.0.0.1"_s, clock);
    EXPECT_EQ(outcome.answered, c.expected.answered);
    EXPECT_EQ(outcome.ping_res, c.expected.ping_res);
    EXPECT_EQ(outcome.requests, c.expected.requests);
    EXPECT_EQ(client.requests, c.expected.requests);
    EXPECT_EQ(clock.elapsedMs(), c.elapsedMs);
    EXPECT_EQ(outcome.error.toStdString(), c.expected.error.toStdString());
    EXPECT_EQ(client.hosts, QStringList(client.requests, u"127.0.0.1"_s));
    // The address text padded with zero bytes to the packet size.
    EXPECT_EQ(client.lastData, QByteArray("127.0.0.1").leftJustified(1024, '\0'));
}

const QString CheckAddress = u"Error!!! Check the Ip Address"_s;

INSTANTIATE_TEST_SUITE_P(
    Devices, SendPing,
    testing::Values(
        // Two replies end the test at once.
        PingCase{"always answers", [](int) { return true; }, 0, {true, 1, 2, {}}, 26},
        // A request every 410 ms until more than 5000 ms have passed.
        PingCase{"never answers", [](int) { return false; }, 0, {false, 2, 13, {}}, 5330},
        PingCase{"answers every other request",
                 [](int n) { return n % 2 == 0; },
                 0,
                 {true, 1, 4, {}},
                 846},
        // The result is the last request's outcome, not whether any reply came.
        PingCase{"answers the first request only",
                 [](int n) { return n == 1; },
                 0,
                 {false, 2, 14, {}},
                 5343},
        PingCase{"cannot send", [](int) { return true; }, 1, {false, 0, 1, CheckAddress}, 0},
        // ping_res keeps the outcome of the request before the error.
        PingCase{"cannot send the second request",
                 [](int) { return false; },
                 2,
                 {false, 2, 2, CheckAddress},
                 410}));

TEST(SendPing, FailureMessages)
{
    const TextTable texts = defaultTexts();
    // The address the user typed is named: a typing error shows at once.
    const Message notFound = PingTest::failureMessage({false, 2, 13, {}}, u"127.0.0.1"_s, texts);
    EXPECT_EQ(notFound.kind, Message::Kind::Warning);
    EXPECT_EQ(notFound.text, u"Device not found at 127.0.0.1"_s);
    const Message error =
        PingTest::failureMessage({false, 2, 2, CheckAddress}, u"127.0.0.1"_s, texts);
    EXPECT_EQ(error.kind, Message::Kind::Error);
    EXPECT_EQ(error.text, CheckAddress);
    const Message socket =
        PingTest::failureMessage({false, 0, 1, u"not allowed"_s}, u"127.0.0.1"_s, texts);
    EXPECT_EQ(socket.text, u"not allowed"_s);
}

// The real client, on loopback only.
class RealEcho : public testing::Test {
protected:
    void SetUp() override { m_texts.Fill_Default_Texts(); }

    TextTable m_texts;
    IcmpEchoClient m_client{m_texts};
};

TEST_F(RealEcho, LoopbackAnswersTwice)
{
    SteadyPingClock clock;
    const PingOutcome outcome = PingTest::Send_Ping(m_client, u"127.0.0.1"_s, clock);
    if (outcome.error.startsWith(u"ICMP echo requests are not allowed"))
        GTEST_SKIP() << "this machine allows neither ICMP socket kind: "
                     << outcome.error.toStdString();
    EXPECT_EQ(outcome.error.toStdString(), "");
    EXPECT_TRUE(outcome.answered);
    EXPECT_EQ(outcome.ping_res, 1);
    EXPECT_EQ(outcome.requests, 2);
    // The reply carries the request's data back.
    EXPECT_EQ(m_client.ping(u"127.0.0.1"_s, QByteArray(1024, 'x'), 400, {}), 1024);
}

class RealEchoRefuses : public RealEcho, public testing::WithParamInterface<const char*> {};

// Names and other texts are refused before any socket is opened: nothing is resolved.
TEST_P(RealEchoRefuses, TextsThatAreNoDottedQuad)
{
    const QString host = QString::fromUtf8(GetParam());
    try {
        m_client.ping(host, host.toUtf8(), 400, {});
        FAIL() << "accepted " << GetParam();
    } catch (const KtError& error) {
        EXPECT_EQ(error.text(), CheckAddress);
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, RealEchoRefuses,
                         testing::Values("localhost", "example", "", "127.1", "0x7f.0.0.1",
                                         " 127.0.0.1", "127.0.0.1 ", "127.0.0.01", "127.0.0.1.",
                                         "127.0.0.256", "::1"));

} // namespace
