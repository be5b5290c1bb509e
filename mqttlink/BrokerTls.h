#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct ssl_ctx_st;
struct ssl_st;
struct x509_store_ctx_st;
struct mosquitto;

// A client's TLS context built in memory from the configuration's texts: the CA the broker's
// certificate must chain to (or, without server authentication, is compared with while the
// handshake lets it pass, as the converter does), the client certificate and key (the key's
// password given through a callback, the key never written to a file), the broker's host name or
// address that its certificate must name. Handed to libmosquitto (MOSQ_OPT_SSL_CTX without the
// library's defaults), it watches the handshake so that a failure can be told in the user's words:
// the first certificate error, whether the server asked for a client certificate, the alert it
// sent. One context serves one client; the watching happens in the thread that runs the client.
class BrokerTls final {
public:
    struct Texts {
        QByteArray caCertificate;     // PEM, one or more certificates
        QByteArray clientCertificate; // PEM, the certificate then its chain; empty: none
        QByteArray clientKey;         // PEM, possibly encrypted
        QByteArray clientKeyPassword;
        // Off: the broker's certificate never fails the handshake, and no CA is needed.
        bool verifyServer = true;
    };
    enum class Fault { None, CaUnreadable, CertificateUnreadable, KeyUnreadable, KeyMismatch };

    // host: as configured, a name or a numeric address.
    BrokerTls(const Texts& texts, const QByteArray& host);
    ~BrokerTls();
    BrokerTls(const BrokerTls&) = delete;
    BrokerTls& operator=(const BrokerTls&) = delete;

    // What kept the context from being made (then context() is null), and the TLS library's words.
    Fault fault() const { return m_fault; }
    QString faultReason() const { return m_faultReason; }
    // The text table's entry that says the fault in the user's words.
    int faultEntry() const;

    // Gives the context to the client; false when the library refuses it.
    bool attach(mosquitto* client) const;

    // Forgets what the last handshake showed, before the next attempt.
    void reset();

    enum class Failure {
        None,
        Expired,
        NotYetValid,
        OtherHost,
        UnknownCa,
        ClientCertificateRefused,
        Other,
    };
    // What the handshake and the connection so far tell. endedBeforeConnack: the connection
    // ended before the broker's CONNACK, which after a request for a client certificate means
    // that the broker refused the client's certificate, or the lack of one: under TLS 1.3 its
    // alert comes after the handshake, and the reset of a connection whose CONNECT the broker
    // never read may discard it (on Windows nearly always, on Linux now and then).
    Failure failure(bool endedBeforeConnack) const;
    // The certificate error or the alert in the TLS library's words, empty when neither came.
    QString reason() const;
    bool certificateRequested() const { return m_certificateRequested; }
    bool certificateGiven() const { return !m_texts.clientCertificate.isEmpty(); }

    bool verifiesServer() const { return m_texts.verifyServer; }
    // Whether the CA text gave at least one certificate (without server authentication an
    // unreadable or empty CA is no fault).
    bool caLoaded() const { return m_caLoaded; }
    // What the check of the broker's certificate said in the last handshake, also when it was let
    // pass: one of the certificate failures or None; and its reason in the TLS library's words.
    Failure certificateFailure() const;
    QString certificateReason() const;

    // The agreed TLS version and cipher of a connected client.
    static QString version(mosquitto* client);
    static QString cipher(mosquitto* client);

private:
    static int verify(int passed, x509_store_ctx_st* store);
    static void watch(const ssl_st* ssl, int where, int value);
    static int keyPassword(char* buffer, int size, int rwflag, void* self);
    static BrokerTls* of(const ssl_st* ssl);
    bool load();

    Texts m_texts;
    QByteArray m_host;
    ssl_ctx_st* m_context = nullptr;
    Fault m_fault = Fault::None;
    QString m_faultReason;
    bool m_caLoaded = false;

    int m_verifyError = 0; // the first certificate error, X509_V_OK when none
    int m_alert = -1;      // the first alert the server sent, -1 none
    bool m_certificateRequested = false;
};
