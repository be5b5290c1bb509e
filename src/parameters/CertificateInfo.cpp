/*
 * Reads the certificates of a pasted PEM text. read finds BEGIN and END boundary lines with one
 * regular expression, pairs them, and passes each CERTIFICATE body to blockCertificate. That
 * function drops blanks, decodes base64 strictly, parses DER with Qt and fills a CertificateInfo.
 * nameLine and escapedValue build the subject and issuer lines; validityAt rates the dates against
 * the given moment. Whatever fails to pair or decode sets the unreadable flag, while the readable
 * certificates stay listed.
 */
#include "parameters/CertificateInfo.h"

#include "common/TextRules.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QStringList>

#include <algorithm>
#include <optional>

namespace CertificateReader {

namespace {

using NameAttributes = QList<QByteArray>;
using NameValues = QStringList (QSslCertificate::*)(const QByteArray&) const;

// "a,b" becomes "a\,b", a tab "\09", DEL "\7F".
QString escapedValue(const QString& value)
{
    QString escaped;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            escaped +=
                u'\\' + QStringLiteral("%1").arg(uint(c.unicode()), 2, 16, QChar(u'0')).toUpper();
            continue;
        }
        if (QStringView(u"\\,+\";<>").contains(c))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

QString nameLine(const QSslCertificate& certificate, const NameAttributes& present,
                 NameValues values)
{
    // The usual names come first in this order, then the others in the order the certificate lists
    // them.
    static const NameAttributes usualOrder{"CN", "OU", "O", "L", "ST", "C"};
    NameAttributes order;
    for (const QByteArray& attribute : usualOrder) {
        if (present.contains(attribute))
            order.append(attribute);
    }
    for (const QByteArray& attribute : present) {
        if (!usualOrder.contains(attribute))
            order.append(attribute);
    }
    QStringList parts;
    for (const QByteArray& attribute : order) {
        // A multi-valued attribute gives one part per value.
        for (const QString& value : (certificate.*values)(attribute))
            parts.append(QString::fromLatin1(attribute) + u'=' + escapedValue(value));
    }
    return parts.join(QStringLiteral(", "));
}

// Both bounds count as valid: now equal to notBefore is not NotYetValid, now equal to notAfter is
// not Expired.
CertificateInfo::Validity validityAt(const QDateTime& notBefore, const QDateTime& notAfter,
                                     const QDateTime& now)
{
    if (now < notBefore)
        return CertificateInfo::Validity::NotYetValid;
    if (now > notAfter)
        return CertificateInfo::Validity::Expired;
    // 30 days is a fixed 2592000 seconds; a notAfter exactly that far ahead gives ExpiresSoon.
    if (now.addSecs(qint64(ExpiryWarningDays) * 24 * 60 * 60) >= notAfter)
        return CertificateInfo::Validity::ExpiresSoon;
    return CertificateInfo::Validity::Valid;
}

// The certificate a block's base64 holds; nothing unless it decodes to exactly one certificate
// with both dates, and nothing beside it.
std::optional<CertificateInfo> blockCertificate(QStringView base64, const QDateTime& now)
{
    QByteArray compact;
    // Drops every character up to U+0020, controls included; a non-ASCII one becomes '?', which
    // strict decoding rejects.
    for (const QChar c : base64) {
        // Line breaks and blanks anywhere; anything else outside ASCII fails the decoding.
        if (c.unicode() > 0x20)
            compact += c.unicode() < 0x80 ? char(c.unicode()) : '?';
    }
    const auto decoded =
        QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // A base64 error or an empty body gives no certificate.
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    const QList<QSslCertificate> found = QSslCertificate::fromData(*decoded, QSsl::Der);
    // Re-encoding must give back the decoded bytes, so trailing bytes after the certificate fail
    // it.
    if (found.size() != 1 || found.first().toDer() != *decoded)
        return std::nullopt;
    const QSslCertificate& certificate = found.first();
    CertificateInfo info;
    info.notBefore = certificate.effectiveDate().toUTC();
    info.notAfter = certificate.expiryDate().toUTC();
    // A certificate whose dates Qt cannot read is not listed.
    if (!info.notBefore.isValid() || !info.notAfter.isValid())
        return std::nullopt;
    info.subject =
        nameLine(certificate, certificate.subjectInfoAttributes(), &QSslCertificate::subjectInfo);
    info.issuer =
        nameLine(certificate, certificate.issuerInfoAttributes(), &QSslCertificate::issuerInfo);
    // The digest is taken over the DER form.
    info.sha256 =
        QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex(':').toUpper());
    info.validity = validityAt(info.notBefore, info.notAfter, now);
    return info;
}

} // namespace

bool isCertificateField(ParameterKey key)
{
    return std::ranges::find(CertificateFields, key) != std::end(CertificateFields);
}

QString dateText(const QDateTime& time)
{
    // Converted to UTC first, so the text never depends on the zone of the time given.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm 'UTC'"));
}

Reading read(const QString& text, const QDateTime& now)
{
    // The label is any run without '-' or line breaks; boundaries are found anywhere in the text,
    // not only at line starts.
    static const QRegularExpression boundary(QStringLiteral("-----(BEGIN|END) ([^-\\r\\n]*)-----"));
    Reading reading;
    // Where the open block's base64 starts (-1: no block is open), and its label.
    qsizetype bodyStart = -1;
    QString openLabel;
    for (auto match = boundary.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch line = match.next();
        if (line.capturedView(1) == u"BEGIN") {
            // A block that another one begins inside never ended.
            if (bodyStart >= 0)
                reading.unreadable = true;
            // The body starts right after the BEGIN line's closing dashes.
            bodyStart = line.capturedEnd(0);
            openLabel = line.captured(2);
            continue;
        }
        // An END without its BEGIN, or ending a block of another kind: a key, a request.
        if (bodyStart < 0 || line.capturedView(2) != openLabel || openLabel != u"CERTIFICATE") {
            reading.unreadable = true;
        } else {
            // The base64 lies between the end of the BEGIN line and the start of the END line.
            const QStringView body =
                QStringView(text).mid(bodyStart, line.capturedStart(0) - bodyStart);
            if (const auto certificate = blockCertificate(body, now))
                reading.certificates.append(*certificate);
            else
                reading.unreadable = true;
        }
        // Any END closes the open block, read or not.
        bodyStart = -1;
    }
    // A BEGIN left open at the end of the text.
    if (bodyStart >= 0)
        reading.unreadable = true;
    // A non-blank text without a readable certificate is unreadable; a blank one is not.
    if (reading.certificates.isEmpty() && !TextRules::trimmed(text).isEmpty())
        reading.unreadable = true;
    return reading;
}

} // namespace CertificateReader
