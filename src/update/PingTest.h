#pragma once

#include "common/Message.h"

#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>

class EchoClient;
class TextTable;

// The time of the reachability test, which the tests fake.
class PingClock {
public:
    PingClock() = default;
    virtual ~PingClock() = default;
    PingClock(const PingClock&) = delete;
    PingClock& operator=(const PingClock&) = delete;

    virtual qint64 elapsedMs() const = 0; // since the clock's start
    virtual void pause(int ms) = 0;       // the real one lets window events run meanwhile
};

class SteadyPingClock final : public PingClock {
public:
    SteadyPingClock() { m_clock.start(); }
    qint64 elapsedMs() const override { return m_clock.elapsed(); }
    void pause(int ms) override;

private:
    QElapsedTimer m_clock;
};

struct PingOutcome {
    bool answered = false; // the last request was answered
    int ping_res = 0;      // 0 no outcome yet, 1 reply with data, 2 request ended without data
    int requests = 0;      // echo requests tried, the one that failed included
    QString error;         // the KtError text when the test ended on an error (ping_res then kept)
};

namespace PingTest {

constexpr int ReceiveTimeoutMs = 400, PollMs = 10, TestLimitMs = 5000, PacketBytes = 1024;

// Echo requests until two replies were counted or more than 5000 ms have passed; the result is
// the last request's outcome. Each request carries the host text padded with zero bytes to 1024
// bytes (cut there, should a text be longer). An error ends the test at once, ping_res kept.
PingOutcome Send_Ping(EchoClient& client, const QString& host, PingClock& clock);

// What to tell the user when the test did not end with an answer: the error (already in the
// user's words: entry 1437 for an address that is not one), else a warning naming the address
// when requests went unanswered, else entry 1437.
Message failureMessage(const PingOutcome& outcome, const QString& address, const TextTable& texts);

} // namespace PingTest
