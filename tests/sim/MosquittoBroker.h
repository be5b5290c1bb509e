#pragma once

// A mosquitto broker of the test's own on 127.0.0.1 and a free port, stopped by its process id.
// The generated configuration says `user root` because mosquitto otherwise drops to its own
// user after reading it, and the tests run as root.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace SimTest {

inline const QString Mosquitto = QStringLiteral("/usr/sbin/mosquitto");

class MosquittoBroker final {
public:
    // passwordFile: a file made by mosquitto_passwd, or empty for anonymous clients.
    // listenerSettings: configuration lines for the listener, such as its TLS files.
    explicit MosquittoBroker(const QString& passwordFile = {},
                             const QByteArray& listenerSettings = {});
    ~MosquittoBroker();
    MosquittoBroker(const MosquittoBroker&) = delete;
    MosquittoBroker& operator=(const MosquittoBroker&) = delete;

    bool isRunning() const { return m_port > 0; }
    int port() const { return m_port; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

// A client of the test's own: mosquitto_sub on the broker, printing "topic payload" lines
// (retained flag and QoS with -F).
class Subscriber final {
public:
    Subscriber(const MosquittoBroker& broker, const QString& filter);
    ~Subscriber();
    Subscriber(const Subscriber&) = delete;
    Subscriber& operator=(const Subscriber&) = delete;

    // Waits (at most timeoutMs) until a line containing `text` has arrived.
    bool waitFor(const QByteArray& text, int timeoutMs = 10000)
    {
        return waitForCount(text, 1, timeoutMs);
    }
    // Waits until `text` has arrived `count` times.
    bool waitForCount(const QByteArray& text, qsizetype count, int timeoutMs = 10000);
    QByteArray output();

private:
    QProcess m_process;
    QByteArray m_output;
};

// mosquitto_pub of one message.
bool publish(const MosquittoBroker& broker, const QString& topic, const QByteArray& payload);

} // namespace SimTest
