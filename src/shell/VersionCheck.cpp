/*
 * Turns the version service's short text answer into "a newer version or none" and runs one
 * request at a time against it. Check_Version starts a GET with a transfer time-out, readBody
 * gathers the body as it arrives and aborts it past MaxBodyBytes, and finish takes the reply,
 * compares the announced version with the tool's own through newerVersion and emits finished once.
 * m_reply doubles as the running flag, so it is set on start and cleared in finish.
 */
#include "shell/VersionCheck.h"

#include "common/ProductIdentity.h"
#include "shell/MakerSite.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

namespace VersionCheck {

namespace {
// "1.004" of "VER. 1.004": what follows the first blank, or the whole text without one.
QString versionPart(const QString& text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return (blank < 0 ? text : text.mid(blank + 1)).trimmed();
}
} // namespace

// Only the characters at 0, 2, 3 and 4 count. "1.004" gives 1, 0, 0, 4, so 1004. "1.00" is too
// short and gives -1. A sixth character and beyond is ignored, so "1.0045" is also 1004.
int Conv_Version(const QString& text)
{
    const QString version = versionPart(text);
    if (version.size() < 5)
        return -1;
    // The second character is the separator and is skipped whatever it is.
    int number = 0;
    for (const qsizetype i : {0, 2, 3, 4}) {
        const QChar digit = version.at(i);
        if (digit < QLatin1Char('0') || digit > QLatin1Char('9'))
            return -1;
        number = number * 10 + (digit.unicode() - '0');
    }
    return number;
}

std::optional<QString> newerVersion(const QByteArray& body, const QString& ownVersion)
{
    const QString answer = QString::fromLatin1(body).trimmed();
    // The comparison is made on the upper-cased text, so "ver. 0.000" is also read as "no
    // version".
    if (answer.isEmpty() || answer.toUpper() == QStringLiteral("VER. 0.000"))
        return std::nullopt;
    const int local = Conv_Version(ownVersion);
    const int remote = Conv_Version(answer);
    // An equal version is not newer, and an unreadable version on either side gives no answer
    // rather than a guess.
    if (local == -1 || remote == -1 || remote <= local)
        return std::nullopt;
    // The announced text is returned as sent after its first blank, such as "1.005" for "VER.
    // 1.005", not as the number.
    return versionPart(answer);
}

QUrl requestUrl(const QString& host)
{
    return QUrl(QStringLiteral("http://%1/home/download/GetversionSW.asp?nomesw=%2")
                    .arg(host, ProductIdentity::SW_Code));
}

} // namespace VersionCheck

VersionChecker::VersionChecker(QObject* parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
    , m_serviceUrl(VersionCheck::requestUrl(MakerSite::WebAddress))
{
    // The service is asked directly: a proxy of the environment is not the user's choice here.
    m_network->setProxy(QNetworkProxy::NoProxy);
}

void VersionChecker::setServiceUrl(const QUrl& url)
{
    m_serviceUrl = url;
}

void VersionChecker::setTimeoutMs(int ms)
{
    m_timeoutMs = ms;
}

void VersionChecker::Check_Version()
{
    // A second call while a request runs is dropped, and its caller gets the finished() of the
    // running request.
    if (isRunning())
        return;
    m_body.clear();
    QNetworkRequest request(m_serviceUrl);
    request.setTransferTimeout(m_timeoutMs);
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &VersionChecker::readBody);
    connect(m_reply, &QNetworkReply::finished, this, &VersionChecker::finish);
}

void VersionChecker::readBody()
{
    m_body += m_reply->readAll();
    // The size is checked after appending, so up to one read's worth beyond MaxBodyBytes is held
    // before the abort.
    if (m_body.size() > MaxBodyBytes)
        m_reply->abort(); // ends as an error, so the answer is "none"
}

void VersionChecker::finish()
{
    // m_reply is cleared before the signal, so isRunning is already false for a slot of finished()
    // and that slot can start the next request.
    QNetworkReply* reply = std::exchange(m_reply, nullptr);
    // deleteLater, not delete, because finish runs inside the reply's own finished signal.
    reply->deleteLater();
    std::optional<QString> newer;
    if (reply->error() == QNetworkReply::NoError) {
        // Whatever arrived after the last readyRead is collected here.
        m_body += reply->readAll();
        newer = VersionCheck::newerVersion(m_body, ProductIdentity::SW_Version);
    }
    m_body.clear();
    Q_EMIT finished(newer);
}
