/*
 * Builds a client TLS context in memory from PEM texts and a configured host, then records what
 * each handshake reveals so that a failure can be named. The constructor calls load(), which fills
 * the context, installs the verify and info callbacks and stores this object as the context's app
 * data. When any step fails, the context is freed and a Fault is kept. attach() hands the context
 * to libmosquitto. During a handshake, verify() and watch() find the object through of() and
 * record the first certificate error, any certificate request and the first alert. failure() and
 * reason() then read these, and reset() clears them before the next attempt.
 */
#include "BrokerTls.h"

#include "broker/BrokerTexts.h"

#include <QHostAddress>

#include <mosquitto.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
using Bio = std::unique_ptr<BIO, BioFree>;

Bio memory(const QByteArray& text)
{
    return Bio(BIO_new_mem_buf(text.constData(), int(text.size())));
}

// The TLS library's words for its last error, and its queue emptied.
QString lastTlsError()
{
    // Peeks at the most recent error rather than the oldest, because the last entry is the one the
    // failing call pushed; the queue is cleared so later calls do not pick up stale entries.
    const unsigned long code = ERR_peek_last_error();
    const char* reason = code ? ERR_reason_error_string(code) : nullptr;
    ERR_clear_error();
    return reason ? QString::fromUtf8(reason) : QString();
}

// Alerts a server sends about the client's certificate.
bool aboutClientCertificate(int alert)
{
    // SSL_AD_ACCESS_DENIED is counted as a verdict on the client because a server that accepts no
    // client certificate may send it.
    switch (alert) {
    case SSL_AD_BAD_CERTIFICATE:
    case SSL_AD_UNSUPPORTED_CERTIFICATE:
    case SSL_AD_CERTIFICATE_REVOKED:
    case SSL_AD_CERTIFICATE_EXPIRED:
    case SSL_AD_CERTIFICATE_UNKNOWN:
    case SSL_AD_UNKNOWN_CA:
    case SSL_AD_ACCESS_DENIED:
    case SSL_AD_CERTIFICATE_REQUIRED:
        return true;
    default:
        return false;
    }
}
} // namespace

BrokerTls::BrokerTls(const Texts& texts, const QByteArray& host)
    : m_texts(texts)
    , m_host(host)
{
    m_context = SSL_CTX_new(TLS_client_method());
    // When host setup fails, load() sets only m_faultReason, so CaUnreadable is recorded as the
    // fault; SSL_CTX_free accepts a null context.
    if (!m_context || !load()) {
        SSL_CTX_free(m_context);
        m_context = nullptr;
        if (m_fault == Fault::None)
            m_fault = Fault::CaUnreadable;
    }
}

BrokerTls::~BrokerTls()
{
    // The client holds a reference of its own until it is destroyed.
    SSL_CTX_free(m_context);
}

bool BrokerTls::load()
{
    // Must come before any handshake, since the static callbacks reach this object only through
    // this app data.
    SSL_CTX_set_app_data(m_context, this);
    SSL_CTX_set_min_proto_version(m_context, TLS1_2_VERSION);
    SSL_CTX_set_options(m_context, SSL_OP_NO_COMPRESSION);
    // SSL_VERIFY_PEER makes OpenSSL call verify() for each certificate in the chain; that callback
    // decides whether a failed check ends the handshake.
    SSL_CTX_set_verify(m_context, SSL_VERIFY_PEER, &BrokerTls::verify);
    SSL_CTX_set_info_callback(m_context, &BrokerTls::watch);

    // The broker's certificate must name the host as configured, not the address it resolved to.
    X509_VERIFY_PARAM* param = SSL_CTX_get0_param(m_context);
    const bool numeric = !QHostAddress(QString::fromUtf8(m_host)).isNull();
    X509_VERIFY_PARAM_set_hostflags(param, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
    if ((numeric ? X509_VERIFY_PARAM_set1_ip_asc(param, m_host.constData())
                 : X509_VERIFY_PARAM_set1_host(param, m_host.constData(), 0)) != 1) {
        m_faultReason = lastTlsError();
        return false;
    }

    X509_STORE* store = SSL_CTX_get_cert_store(m_context);
    int authorities = 0;
    // Each PEM block becomes one store entry, and the store keeps its own reference, so every
    // parsed certificate is freed here; blocks the store rejects are not counted.
    if (const Bio bio = memory(m_texts.caCertificate)) {
        while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
            if (X509_STORE_add_cert(store, certificate) == 1)
                ++authorities;
            X509_free(certificate);
        }
    }
    ERR_clear_error(); // the end of the text reads as an error
    m_caLoaded = authorities > 0;
    // With server verification off, no CA is required; m_caLoaded stays false and only records
    // that none was read.
    if (!m_caLoaded && m_texts.verifyServer) {
        m_fault = Fault::CaUnreadable;
        return false;
    }

    // With no client certificate, the key text is never read, so no key fault can arise.
    if (m_texts.clientCertificate.isEmpty())
        return true;
    const Bio certificates = memory(m_texts.clientCertificate);
    X509* certificate = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr);
    // SSL_CTX_use_certificate takes its own reference, so the parsed copy is freed whether or not
    // it was accepted.
    const bool used = certificate && SSL_CTX_use_certificate(m_context, certificate) == 1;
    X509_free(certificate);
    if (!used) {
        m_fault = Fault::CertificateUnreadable;
        m_faultReason = lastTlsError();
        return false;
    }
    // The remaining blocks after the first are the chain. SSL_CTX_add0_chain_cert takes ownership
    // only on success, which is why a link is freed only when it is refused.
    while (X509* link = PEM_read_bio_X509(certificates.get(), nullptr, nullptr, nullptr)) {
        if (SSL_CTX_add0_chain_cert(m_context, link) != 1)
            X509_free(link);
    }
    ERR_clear_error();

    const Bio keyText = memory(m_texts.clientKey);
    // The password callback receives this object as its user data; an unencrypted key never
    // invokes it.
    EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText.get(), nullptr, &BrokerTls::keyPassword, this);
    const bool keyUsed = key && SSL_CTX_use_PrivateKey(m_context, key) == 1;
    EVP_PKEY_free(key);
    if (!keyUsed) {
        m_fault = Fault::KeyUnreadable;
        m_faultReason = lastTlsError();
        return false;
    }
    // Confirms that the key belongs to the certificate loaded above; a key that parses but pairs
    // with another certificate fails here as KeyMismatch.
    if (SSL_CTX_check_private_key(m_context) != 1) {
        m_fault = Fault::KeyMismatch;
        m_faultReason = lastTlsError();
        return false;
    }
    return true;
}

int BrokerTls::faultEntry() const
{
    switch (m_fault) {
    case Fault::None:
        return -1;
    case Fault::CaUnreadable:
        return BrokerTexts::Ca_Unreadable;
    case Fault::CertificateUnreadable:
        return BrokerTexts::Certificate_Unreadable;
    case Fault::KeyUnreadable:
        return BrokerTexts::Key_Unreadable;
    case Fault::KeyMismatch:
        return BrokerTexts::Key_Mismatch;
    }
    // Reached only by a value outside the enum; None and this case both return -1, meaning no text
    // entry.
    return -1;
}

bool BrokerTls::attach(mosquitto* client) const
{
    // Without the library's defaults it would load a CA file of its own and check the host
    // against the address it connects to.
    return m_context &&
           mosquitto_int_option(client, MOSQ_OPT_SSL_CTX_WITH_DEFAULTS, 0) == MOSQ_ERR_SUCCESS &&
           mosquitto_void_option(client, MOSQ_OPT_SSL_CTX, m_context) == MOSQ_ERR_SUCCESS;
}

void BrokerTls::reset()
{
    // Called before each connect attempt, so nothing seen in a failed attempt carries into the
    // next one.
    m_verifyError = X509_V_OK;
    m_alert = -1;
    m_certificateRequested = false;
}

BrokerTls::Failure BrokerTls::certificateFailure() const
{
    switch (m_verifyError) {
    case X509_V_OK:
        return Failure::None;
    case X509_V_ERR_CERT_HAS_EXPIRED:
        return Failure::Expired;
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return Failure::NotYetValid;
    case X509_V_ERR_HOSTNAME_MISMATCH:
    case X509_V_ERR_IP_ADDRESS_MISMATCH:
        return Failure::OtherHost;
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT:
    case X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY:
    case X509_V_ERR_DEPTH_ZERO_SELF_SIGNED_CERT:
    case X509_V_ERR_SELF_SIGNED_CERT_IN_CHAIN:
    case X509_V_ERR_UNABLE_TO_VERIFY_LEAF_SIGNATURE:
        return Failure::UnknownCa;
    default:
        return Failure::Other;
    }
}

QString BrokerTls::certificateReason() const
{
    return m_verifyError != X509_V_OK
               ? QString::fromUtf8(X509_verify_cert_error_string(m_verifyError))
               : QString();
}

BrokerTls::Failure BrokerTls::failure(bool endedBeforeConnack) const
{
    // A certificate error let pass ended nothing.
    if (const Failure failure = certificateFailure();
        failure != Failure::None && m_texts.verifyServer)
        return failure;
    // Order matters: a certificate error counts only under verification. A request for a client
    // certificate followed by an end before CONNACK counts as a refusal even without an alert; for
    // example, m_alert -1 with m_certificateRequested true and endedBeforeConnack true gives
    // ClientCertificateRefused.
    if (aboutClientCertificate(m_alert) || (endedBeforeConnack && m_certificateRequested))
        return Failure::ClientCertificateRefused;
    return m_alert >= 0 ? Failure::Other : Failure::None;
}

QString BrokerTls::reason() const
{
    // Follows the same precedence as failure(), so the words match the Failure it reports.
    if (m_verifyError != X509_V_OK && m_texts.verifyServer)
        return certificateReason();
    // The TLS 1.3 alert has no long name in the library; its error reason calls it so.
    if (m_alert == SSL_AD_CERTIFICATE_REQUIRED ||
        (m_alert < 0 && m_certificateRequested && !certificateGiven()))
        return QStringLiteral("certificate required");
    if (m_alert >= 0)
        return QString::fromUtf8(SSL_alert_desc_string_long(m_alert));
    return {};
}

QString BrokerTls::version(mosquitto* client)
{
    // mosquitto_ssl_get returns null for a client without TLS or without a session, and both
    // methods then return an empty string.
    const auto* ssl = static_cast<const SSL*>(mosquitto_ssl_get(client));
    return ssl ? QString::fromUtf8(SSL_get_version(ssl)) : QString();
}

QString BrokerTls::cipher(mosquitto* client)
{
    const auto* ssl = static_cast<const SSL*>(mosquitto_ssl_get(client));
    return ssl ? QString::fromUtf8(SSL_CIPHER_get_name(SSL_get_current_cipher(ssl))) : QString();
}

BrokerTls* BrokerTls::of(const SSL* ssl)
{
    return static_cast<BrokerTls*>(SSL_CTX_get_app_data(SSL_get_SSL_CTX(ssl)));
}

int BrokerTls::verify(int passed, X509_STORE_CTX* store)
{
    const auto* ssl = static_cast<const SSL*>(
        X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    BrokerTls* self = of(ssl);
    // Only the first failing check is kept. With verification off, later certificates in the chain
    // may fail as well, but they do not replace it.
    if (!passed && self->m_verifyError == X509_V_OK)
        self->m_verifyError = X509_STORE_CTX_get_error(store);
    // Without server authentication the handshake goes on whatever the certificate, as on the
    // converter; the first error is kept to be reported.
    return passed || !self->m_texts.verifyServer;
}

void BrokerTls::watch(const SSL* ssl, int where, int value)
{
    BrokerTls* self = of(ssl);
    if (where & SSL_CB_HANDSHAKE_START) {
        // libmosquitto names the address it connects to as the server (SNI); a broker behind a
        // shared address is found by the name the converter uses.
        if (QHostAddress(QString::fromUtf8(self->m_host)).isNull())
            SSL_set_tlsext_host_name(const_cast<SSL*>(ssl), self->m_host.constData());
    }
    // TLS_ST_CR_CERT_REQ is the state reached after reading the server's CertificateRequest.
    if ((where & SSL_CB_CONNECT_LOOP) == SSL_CB_CONNECT_LOOP &&
        SSL_get_state(ssl) == TLS_ST_CR_CERT_REQ)
        self->m_certificateRequested = true;
    // The low byte of value is the alert description, and the high byte is its level. close_notify
    // is an ordinary shutdown and is ignored; only the first other alert is kept.
    if ((where & SSL_CB_READ_ALERT) == SSL_CB_READ_ALERT && self->m_alert < 0 &&
        (value & 0xff) != SSL_AD_CLOSE_NOTIFY)
        self->m_alert = value & 0xff;
}

int BrokerTls::keyPassword(char* buffer, int size, int, void* self)
{
    const QByteArray& password = static_cast<const BrokerTls*>(self)->m_texts.clientKeyPassword;
    // Copies at most size bytes without a terminator and returns the count, which is what OpenSSL
    // expects; rwflag is unused because keys are only read here.
    const int length = std::min(int(password.size()), size);
    std::memcpy(buffer, password.constData(), std::size_t(length));
    return length;
}
