/*
 * Listens on loopback at a port the system chooses. It counts connections, records the first line
 * of each request, and replies with the status and body last set by answer() unless stayQuiet() is
 * in effect. Each setting applies to requests read after it changes.
 */
#include "support/TestHttpServer.h"

#include <QHostAddress>
#include <QTcpSocket>

TestHttpServer::TestHttpServer()
{
    // Connected before listen(), so no early connection is missed.
    connect(&m_server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
    m_server.listen(QHostAddress::LocalHost);
}

void TestHttpServer::answer(int status, const QByteArray& body)
{
    m_status = status;
    m_body = body;
    m_quiet = false;
}

void TestHttpServer::stayQuiet()
{
    m_quiet = true;
}

QString TestHttpServer::host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_server.serverPort());
}

quint16 TestHttpServer::unusedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort(); // free again once the probe closes
}

void TestHttpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        ++m_connections;
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // Only the first complete line of each socket is handled. Later data on it is ignored
            // through the "asked" property, and a partial line waits for more data.
            if (!socket->canReadLine() || socket->property("asked").toBool())
                return;
            socket->setProperty("asked", true);
            m_requestLines.append(socket->readLine().trimmed());
            if (m_quiet)
                return;
            // HTTP/1.0 with a Content-Length; the reason phrase is always "Status".
            socket->write(QStringLiteral("HTTP/1.0 %1 Status\r\nContent-Type: text/plain\r\n"
                                         "Content-Length: %2\r\n\r\n")
                              .arg(m_status)
                              .arg(m_body.size())
                              .toLatin1());
            socket->write(m_body);
            // The socket deletes itself when it disconnects.
            socket->disconnectFromHost(); // after what was written has gone
        });
    }
}
