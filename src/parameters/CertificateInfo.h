#pragma once

#include "parameters/ParameterKey.h"

#include <QDateTime>
#include <QList>
#include <QString>

// One certificate of a TLS certificate text of the parameters (TLS_Server_Auth_Certificate,
// TLS_Client_Auth_Certificate), as the commissioning report shows it.
struct CertificateInfo {
    enum class Validity {
        Valid,
        NotYetValid, // "now" is before notBefore
        ExpiresSoon, // valid now, and notAfter is at most ExpiryWarningDays ahead
        Expired,     // "now" is after notAfter
    };
    // Each name on one line: "CN=broker.example, OU=..., O=..., L=..., ST=..., C=..." (the order
    // of RFC 2253 for the usual names, whatever order the certificate holds them in), then any
    // other attribute by its short name. A value's ',', '+', '"', '\', ';', '<' and '>' are
    // escaped with '\' as in RFC 4514, a control character as "\XX" in hex, so that the line is
    // never broken and never ambiguous.
    QString subject;
    QString issuer;
    QDateTime notBefore; // UTC
    QDateTime notAfter;  // UTC
    QString sha256;      // of the DER form: upper-case hex pairs joined by ':'
    Validity validity = Validity::Valid;
};

namespace CertificateReader {

// The parameters that hold certificate texts, shown by what they hold, never as they stand: a
// pasted file often carries its private key along.
inline constexpr ParameterKey CertificateFields[] = {ParameterKey::TLS_Server_Auth_Certificate,
                                                     ParameterKey::TLS_Client_Auth_Certificate};
bool isCertificateField(ParameterKey key);

// A certificate's notBefore or notAfter as every report writes it: "2026-12-14 00:35 UTC".
QString dateText(const QDateTime& time);

// A certificate warns from 30 days (30 x 24 hours, whatever the clock's time zone does) before
// its notAfter on; exactly 30 days left warns. Both notBefore and notAfter are moments of
// validity (RFC 5280: "inclusive").
inline constexpr int ExpiryWarningDays = 30;

struct Reading {
    QList<CertificateInfo> certificates; // every readable one, in the order of the text
    // The text holds something that is not a readable certificate: a block that does not decode
    // to exactly one certificate, another kind of block (a private key pasted into the wrong
    // field), a BEGIN line without its END or the reverse, or no certificate at all in a
    // non-blank text. The readable certificates are listed all the same.
    bool unreadable = false;
};

// The PEM certificates of a text as the user pasted it, read as RFC 7468's lax parsers read it:
// any line endings (LF, CRLF, CR), blanks around the text and anywhere in a block's base64,
// several certificates (a chain). Text outside the "-----BEGIN CERTIFICATE-----" ...
// "-----END CERTIFICATE-----" blocks is explanatory text, as PEM allows (the output of
// "openssl x509 -text", say), and is passed over. Base64 without the armour lines is not read:
// the converter is sent the text itself, and no PEM reader finds a certificate in it. A blank
// text gives no certificate and is not unreadable. "now" is the report's moment, in any zone.
Reading read(const QString& text, const QDateTime& now);

} // namespace CertificateReader
