#pragma once

// A mosquitto broker of the test's own on 127.0.0.1 and a free port, run natively on the build
// machine (also for the Windows build under Wine, which shares its loopback) and stopped by its
// process id. The generated configuration says `user root` because mosquitto otherwise drops to
// its own user after reading it, and the tests run as root.

#include "support/HostProcess.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

#define KT_REQUIRE_MOSQUITTO()                                                                     \
    do {                                                                                           \
        if (TestSupport::mosquitto().isEmpty())                                                    \
            GTEST_SKIP() << "mosquitto is not installed; scripts/setup installs it";               \
    } while (false)

namespace TestSupport {

// The broker program, empty when it is not installed.
QString mosquitto();

class MosquittoBroker final {
public:
    // passwordFile: a file made by mosquitto_passwd, or empty for anonymous clients.
    // listenerSettings: configuration lines for the listener, such as its TLS files (named by
    // TestSupport::hostFileName).
    explicit MosquittoBroker(const QString& passwordFile = {},
                             const QByteArray& listenerSettings = {});

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    // What the broker logged so far (connections, disconnections, errors).
    QByteArray log() const { return m_process ? m_process->output() : QByteArray(); }
    // Waits (at most timeoutMs) until the log holds `text`.
    bool waitForLog(const QByteArray& text, int timeoutMs = 10000) const
    {
        return m_process && m_process->waitFor(text, 1, timeoutMs);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<TestSupport::HostProcess> m_process;
    int m_port = 0;
};

// A client of the test's own: mosquitto_sub on the broker, printing "topic payload" lines
// (retained flag and QoS with -F).
class Subscriber final {
public:
    Subscriber(const MosquittoBroker& broker, const QString& filter);

    // Waits (at most timeoutMs) until a line containing `text` has arrived.
    bool waitFor(const QByteArray& text, int timeoutMs = 10000)
    {
        return waitForCount(text, 1, timeoutMs);
    }
    // Waits until `text` has arrived `count` times.
    bool waitForCount(const QByteArray& text, qsizetype count, int timeoutMs = 10000)
    {
        return m_process.waitFor(text, count, timeoutMs);
    }
    QByteArray output() const { return m_process.output(); }

private:
    TestSupport::HostProcess m_process;
};

// mosquitto_pub of one message, retained when asked.
bool publish(const MosquittoBroker& broker, const QString& topic, const QByteArray& payload,
             bool retained = false);

} // namespace TestSupport
