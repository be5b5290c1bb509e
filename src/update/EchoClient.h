#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// One ICMP echo request at a time to a numeric dotted IPv4 address (never a name: nothing is
// resolved). Tests replace it with a fake.
class EchoClient {
public:
    EchoClient() = default;
    virtual ~EchoClient() = default;
    EchoClient(const EchoClient&) = delete;
    EchoClient& operator=(const EchoClient&) = delete;

    // Sends one echo request carrying `data` (sequence 0) and waits up to timeoutMs for its
    // reply, calling idle() about every 10 ms while it waits (the window paints there).
    // Returns the number of data bytes in the reply, 0 when none came in time.
    // Throws KtError when the host is not a numeric dotted IPv4 address (the caller shows 1437)
    // or no socket can be opened (the text names the cause and what would allow it).
    virtual int ping(const QString& host, const QByteArray& data, int timeoutMs,
                     const std::function<void()>& idle) = 0;
};
