#pragma once

#include <QMetaType>
#include <QString>

class TextTable;

// How a connection attempt to a broker ended: the step that failed, in the user's words, or
// success with the time it took and the TLS the broker agreed to.
struct BrokerOutcome final {
    enum class Step {
        Connected,
        NotStarted, // the settings refuse (BrokerSettings::refusal), detail says why
        NameNotResolved,
        AddressRefused,   // a loopback-only process asked for any other address or a name
        NothingListening, // connection refused / host unreachable
        NoAnswer,         // no CONNACK within the bound
        TlsExpired,
        TlsNotYetValid,
        TlsOtherHost,
        TlsUnknownCa,
        TlsFailed, // any other TLS failure, detail has the TLS library's reason
        ClientCertificateRefused,
        BadUserNameOrPassword,
        NotAuthorised,
        ClientIdRejected,
        ProtocolVersion,
        BrokerUnavailable, // CONNACK 3
        ConnectionLost,    // the broker closed the connection after it was made
        Cancelled,
    };

    Step step = Step::NotStarted;
    QString broker;       // "host:port" as shown
    qint64 elapsedMs = 0; // from the start to the outcome
    int boundSeconds = 0; // for NoAnswer: the bound that passed
    QString tlsVersion;   // on success over TLS: "TLSv1.3"
    QString tlsCipher;    // on success over TLS: "TLS_AES_256_GCM_SHA384"
    QString detail;       // the library's or the system's reason where the step has one
    bool clientCertificateGiven = false; // for ClientCertificateRefused: refused, or missing
    int detailEntry = -1; // when not -1: the entry that says the detail in the user's words

    // Over TLS with server authentication off the handshake lets the broker's certificate pass,
    // as the converter will; on success, what the configured CA says of it.
    enum class ServerCheck {
        Verified,     // server authentication on (a failed check ends the attempt), or no TLS
        NoCa,         // off, and no CA configured
        CaUnreadable, // off, and the configured CA cannot be read
        Passes,       // off; the certificate passes the check against the configured CA
        Fails,        // off; the check would fail: serverCheckStep says why
    };
    ServerCheck serverCheck = ServerCheck::Verified;
    // For Fails: TlsExpired, TlsNotYetValid, TlsOtherHost, TlsUnknownCa, or TlsFailed with the
    // TLS library's reason in serverCheckDetail.
    Step serverCheckStep = Step::TlsFailed;
    QString serverCheckDetail;

    bool connected() const { return step == Step::Connected; }
    // One or two sentences in the user's language: which step failed and why, or success with
    // the time and TLS, and on a second line that the broker's certificate was not checked.
    QString text(const TextTable& texts) const;
};

Q_DECLARE_METATYPE(BrokerOutcome)
