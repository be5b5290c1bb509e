/*
 * Runs a mosquitto broker on a free local port for the simulator tests, with subscribing and
 * publishing done by the mosquitto_sub and mosquitto_pub clients. The broker constructor writes a
 * configuration, starts the process and waits until the port accepts a connection; if that never
 * happens, m_port stays 0. A Subscriber returns only after a probe message of its own has come
 * back, and output keeps all the text read so far. publish sends one message and reports whether
 * the client ended well. The destructors stop their processes with terminate, then kill.
 */
#include "MosquittoBroker.h"

#include "support/TestHttpServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QTcpSocket>
#include <QThread>

namespace SimTest {

MosquittoBroker::MosquittoBroker(const QString& passwordFile, const QByteArray& listenerSettings)
{
    // There are up to five tries. Another process can take a port reported unused before the
    // broker binds it; the broker then exits, and the next try picks a new port and rewrites the
    // same configuration file.
    for (int attempt = 0; attempt < 5 && m_port == 0; ++attempt) {
        const int port = TestHttpServer::unusedPort();
        QFile conf(m_dir.filePath(QStringLiteral("mosquitto.conf")));
        // An unused port of 0, or a configuration that cannot be written, ends construction at
        // once with m_port still 0.
        if (port == 0 || !conf.open(QIODevice::WriteOnly))
            return;
        QByteArray text = "listener " + QByteArray::number(port) + " 127.0.0.1\n" +
                          listenerSettings + "persistence false\nuser root\n";
        text += passwordFile.isEmpty()
                    ? QByteArray("allow_anonymous true\n")
                    : "allow_anonymous false\npassword_file " + passwordFile.toUtf8() + "\n";
        conf.write(text);
        conf.close();
        m_process = std::make_unique<QProcess>();
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        m_process->start(Mosquitto, {QStringLiteral("-c"), conf.fileName()});
        if (!m_process->waitForStarted(5000))
            return;
        // Ready when the port accepts; a broker that ended lost the port to someone else.
        QElapsedTimer waited;
        waited.start();
        while (m_process->state() == QProcess::Running && waited.elapsed() < 5000) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (socket.waitForConnected(200)) {
                m_port = port;
                break;
            }
            QThread::msleep(50);
        }
        // Destroying the QProcess kills a broker that is still running but never accepted a
        // connection.
        if (m_port == 0)
            m_process.reset();
    }
}

MosquittoBroker::~MosquittoBroker()
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return;
    m_process->terminate();
    if (!m_process->waitForFinished(5000)) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

Subscriber::Subscriber(const MosquittoBroker& broker, const QString& filter)
{
    m_process.start(QStringLiteral("/usr/bin/mosquitto_sub"),
                    {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                     QString::number(broker.port()), QStringLiteral("-q"), QStringLiteral("2"),
                     QStringLiteral("-t"), filter, QStringLiteral("-t"),
                     QStringLiteral("probe/ready"), QStringLiteral("-F"),
                     QStringLiteral("%t %r %q %p")});
    // Subscribed once a probe of our own comes back.
    for (int attempt = 0; attempt < 20 && m_process.waitForStarted(5000); ++attempt) {
        // The probe topic is subscribed next to the filter, so its echo shows the subscription is
        // live. Each try waits up to 500 ms.
        publish(broker, QStringLiteral("probe/ready"), "ready");
        if (waitFor("probe/ready", 500))
            break;
    }
}

Subscriber::~Subscriber()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        // The second wait lets the process finish after a kill; after a normal exit it returns at
        // once.
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
}

QByteArray Subscriber::output()
{
    // Output is accumulated, so counts include everything printed since start, probe echoes too.
    m_output += m_process.readAllStandardOutput();
    return m_output;
}

// Returns true once text occurs at least count times in the whole output so far. It waits in steps
// of up to 100 ms and returns false once timeoutMs has passed.
bool Subscriber::waitForCount(const QByteArray& text, qsizetype count, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    while (output().count(text) < count) {
        if (waited.elapsed() > timeoutMs)
            return false;
        m_process.waitForReadyRead(100);
    }
    return true;
}

bool publish(const MosquittoBroker& broker, const QString& topic, const QByteArray& payload)
{
    // From standard input, byte for byte: an argument could not carry a large payload.
    QProcess process;
    process.start(QStringLiteral("/usr/bin/mosquitto_pub"),
                  {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                   QString::number(broker.port()), QStringLiteral("-t"), topic,
                   QStringLiteral("-s")});
    process.write(payload);
    // With -s the client publishes all of standard input as one message, so it waits for this end
    // of input.
    process.closeWriteChannel();
    // True only if the client ended within 10 s with exit code 0.
    return process.waitForFinished(10000) && process.exitCode() == 0;
}

} // namespace SimTest
