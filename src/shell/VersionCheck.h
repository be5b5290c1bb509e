#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

// The maker's version service: what its answers mean, and where it is asked.
namespace VersionCheck {

// A version text as a number: "1.004" and "VER. 1.004" are 1004; -1 when it is not one.
int Conv_Version(const QString& text);

// The version an answer announces when it is newer than `ownVersion`; none for an empty answer,
// "VER. 0.000", nonsense, or a version that is not newer.
std::optional<QString> newerVersion(const QByteArray& body, const QString& ownVersion);

// The request for this tool's newest version on `host` (a host name, or address:port).
QUrl requestUrl(const QString& host);

} // namespace VersionCheck

// One asynchronous version request at a time, answered with the newer version or none. Every
// failure (no connection, no answer within the time-out, an HTTP error, an oversized body) is
// "none": the request is only a notice and nothing is shown about it.
class VersionChecker final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionChecker)
public:
    static constexpr int DefaultTimeoutMs = 10000;
    // An answer is a dozen bytes; anything much longer is not one and is not read to its end.
    static constexpr qint64 MaxBodyBytes = 4096;

    // Asks the maker's service until setServiceUrl says otherwise.
    explicit VersionChecker(QObject* parent = nullptr);

    void setServiceUrl(const QUrl& url);
    void setTimeoutMs(int ms);

    // Starts a request unless one runs; finished() follows once for it.
    void Check_Version();
    bool isRunning() const { return m_reply != nullptr; }

Q_SIGNALS:
    void finished(std::optional<QString> newerVersion);

private:
    void readBody();
    void finish();

    QNetworkAccessManager* m_network;
    QUrl m_serviceUrl;
    int m_timeoutMs = DefaultTimeoutMs;
    QNetworkReply* m_reply = nullptr;
    QByteArray m_body;
};
