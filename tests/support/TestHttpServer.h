#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

// An HTTP server on 127.0.0.1 at a free port, for code that asks a web service: it answers every
// request alike, with a status and a body, or never, and records what was asked.
class TestHttpServer final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestHttpServer)
public:
    TestHttpServer();

    void answer(int status, const QByteArray& body);
    // Reads requests and leaves them unanswered.
    void stayQuiet();

    // "127.0.0.1:port", where a host name goes in an address.
    QString host() const;
    // Connections accepted so far, whether or not a request followed.
    int connectionCount() const { return m_connections; }
    // The first line of each request, in order.
    const QList<QByteArray>& requestLines() const { return m_requestLines; }

    // A port on 127.0.0.1 where nothing listens.
    static quint16 unusedPort();

private:
    void accept();

    QTcpServer m_server;
    int m_status = 200;
    QByteArray m_body;
    bool m_quiet = false;
    int m_connections = 0;
    QList<QByteArray> m_requestLines;
};
