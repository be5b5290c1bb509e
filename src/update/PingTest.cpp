/*
 * Runs the reachability test. Echo requests go out through an EchoClient and are timed and paced
 * by a PingClock, which tests can replace. failureMessage turns the outcome fields that Send_Ping
 * sets into what the user is told. SteadyPingClock::pause sleeps and then lets pending window
 * events run.
 */
#include "update/PingTest.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"
#include "update/EchoClient.h"

#include <QCoreApplication>
#include <QThread>

void SteadyPingClock::pause(int ms)
{
    if (ms > 0)
        QThread::msleep(ulong(ms));
    // Events run even when ms is 0. The idle callback that Send_Ping hands to the client relies on
    // this to keep the window responsive while a request waits.
    QCoreApplication::processEvents();
}

namespace PingTest {

namespace {
constexpr int ReplyWithData = 1;
constexpr int NoData = 2;
constexpr int RepliesWanted = 2;

QByteArray requestData(const QString& host)
{
    QByteArray data = host.toUtf8().left(PacketBytes);
    data.append(PacketBytes - data.size(), '\0');
    return data;
}
} // namespace

PingOutcome Send_Ping(EchoClient& client, const QString& host, PingClock& clock)
{
    PingOutcome outcome;
    const QByteArray data = requestData(host);
    // A zero pause does not sleep; it only processes events.
    const auto idle = [&clock] { clock.pause(0); };
    const qint64 start = clock.elapsedMs();
    int replies = 0;
    do {
        ++outcome.requests;
        try {
            const int bytes = client.ping(host, data, ReceiveTimeoutMs, idle);
            outcome.ping_res = bytes > 0 ? ReplyWithData : NoData;
        } catch (const KtError& error) {
            outcome.error = error.text();
            return outcome;
        }
        // The client has its outcome when it returns, so the wait for it is one poll: the pause
        // between requests in which the window paints.
        clock.pause(PollMs);
        // Replies need not come one after another: reply, no data, reply still ends the loop after
        // the third request.
        if (outcome.ping_res == ReplyWithData)
            ++replies;
    } while (replies < RepliesWanted && clock.elapsedMs() - start <= TestLimitMs);
    outcome.answered = outcome.ping_res == ReplyWithData;
    return outcome;
}

Message failureMessage(const PingOutcome& outcome, const QString& address, const TextTable& texts)
{
    if (!outcome.error.isEmpty())
        return Message::error(outcome.error);
    // The error branch comes first, because ping_res keeps its last value when an error ends the
    // test.
    if (outcome.ping_res == NoData)
        return Message::warning(TextFormat::printf(texts.text(3803), address));
    // Reached when there is no error text and the last request did not end with NoData.
    return Message::error(texts.text(1437));
}

} // namespace PingTest
