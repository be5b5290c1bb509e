/*
 * Runs a private mosquitto broker on a probed free port. It writes a configuration file and starts
 * the broker as a HostProcess, and if the broker reports an error or never accepts a connection,
 * it tries another port. Subscriber and publish run mosquitto_sub and mosquitto_pub against the
 * broker's port. A Subscriber counts as ready only once its own probe message comes back through
 * the broker.
 */
#include "support/MosquittoBroker.h"

#include "support/TestHttpServer.h"
#include "support/TestSupport.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

namespace TestSupport {

QString mosquitto()
{
    return TestSupport::hostProgram(QStringLiteral("mosquitto"));
}

MosquittoBroker::MosquittoBroker(const QString& passwordFile, const QByteArray& listenerSettings)
{
    // Stops at the first port that accepts. After five failed ports m_port is still 0, so
    // isRunning() is false.
    for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
        const int port = TestHttpServer::unusedPort();
        QFile conf(m_dir.filePath(QStringLiteral("mosquitto.conf")));
        // No free port, or a configuration that cannot be written, ends construction at once with
        // no further attempt.
        if (port == 0 || !conf.open(QIODevice::WriteOnly))
            return;
        QByteArray text = "listener " + QByteArray::number(port) + " 127.0.0.1\n" +
                          listenerSettings + "persistence false\nuser root\n";
        text += passwordFile.isEmpty()
                    ? QByteArray("allow_anonymous true\n")
                    : "allow_anonymous false\npassword_file " +
                          TestSupport::hostFileName(passwordFile).toUtf8() + "\n";
        conf.write(text);
        conf.close();
        // WriteOnly truncated the file, so each attempt's broker reads only the current port's
        // settings.
        m_process = std::make_unique<TestSupport::HostProcess>(
            QStringLiteral("mosquitto"),
            QStringList{QStringLiteral("-c"), TestSupport::hostFileName(conf.fileName())});
        if (!m_process->started())
            return;
        // Ready when the port accepts; a broker that says why it could not start (such as a port
        // taken meanwhile) is given up for another port.
        const QDeadlineTimer deadline(5000);
        // Each pass waits up to 200 ms to connect and then 50 ms more, which gives roughly twenty
        // tries within the five seconds.
        while (!deadline.hasExpired() && !m_process->output().contains("Error")) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (socket.waitForConnected(200)) {
                m_port = port;
                break;
            }
            QThread::msleep(50);
        }
        // Destroying the HostProcess stops this broker by its process id before the next port is
        // tried.
        if (m_port == 0)
            m_process.reset();
    }
}

// The format "%t %r %q %p" prints topic, retained flag, QoS and payload. probe/ready is subscribed
// beside the filter, so its lines also stay in output().
Subscriber::Subscriber(const MosquittoBroker& broker, const QString& filter)
    : m_process(QStringLiteral("mosquitto_sub"),
                {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                 QString::number(broker.port()), QStringLiteral("-q"), QStringLiteral("2"),
                 QStringLiteral("-t"), filter, QStringLiteral("-t"), QStringLiteral("probe/ready"),
                 QStringLiteral("-F"), QStringLiteral("%t %r %q %p")})
{
    // Subscribed once a probe of our own comes back.
    for (int attempt = 0; attempt < 20 && m_process.started(); ++attempt) {
        // A probe sent before the subscription is in place is lost, because it is not retained.
        // That is why it is sent again, up to 20 times with 500 ms waits.
        publish(broker, QStringLiteral("probe/ready"), "ready");
        if (waitFor("probe/ready", 500))
            break;
    }
}

bool publish(const MosquittoBroker& broker, const QString& topic, const QByteArray& payload,
             bool retained)
{
    // From a file, byte for byte: an argument could not carry a large payload.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("payload"));
    // The payload goes through a file in a temporary folder, and the folder is removed when
    // publish returns.
    TestSupport::writeFile(file, payload);
    QStringList arguments{QStringLiteral("-h"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("-p"), QString::number(broker.port()),
                          QStringLiteral("-t"), topic,
                          QStringLiteral("-f"), TestSupport::hostFileName(file)};
    if (retained)
        arguments.append(QStringLiteral("-r"));
    // A timed-out run has status -1, so it counts as failed just like a nonzero exit.
    return TestSupport::runHost(QStringLiteral("mosquitto_pub"), arguments).status == 0;
}

} // namespace TestSupport
