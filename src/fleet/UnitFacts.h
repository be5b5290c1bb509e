#pragma once

#include "parameters/CertificateInfo.h"
#include "parameters/ParameterKey.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class ParameterSet;
namespace TopicFile {
struct Content;
}

// What a converter of a fleet is sent that the others may clash with: its address on the
// network, its broker and client id, the topics it publishes and subscribes to, and its TLS
// certificates, each as the compiler takes it from the unit's files.
struct UnitFacts {
    // The cable interface's fixed addressing. The banks carry no Wi-Fi addressing, so the cable
    // interface's is the only address a converter is given.
    struct Network {
        quint32 address = 0;
        quint32 mask = 0;
        std::optional<quint32> gateway; // none with the gateway switched off
    };
    struct Certificate {
        ParameterKey field;
        CertificateInfo info;
    };

    bool dhcp = false;
    // None on DHCP, and when a byte of the address, mask or gateway is none (the unit's own
    // check refuses that).
    std::optional<Network> network;
    QString addressText; // dotted, or the bytes as typed when one is none; empty on DHCP
    QString server;      // the broker's address or name as the converter is sent it
    QString port;        // the broker's port as compiled, or as typed when it is no port number
    QString clientId;
    // Without line breaks, as the compiler sends them; each topic once, in the order of the file.
    QStringList publishes;  // the publish list, then the Will and connection topics when sent
    QStringList subscribes; // the subscribe list's topic filters
    // The readable certificates of the TLS fields the converter uses: the server's (the CA the
    // broker is checked against) and the client's, each with its validity at `now`.
    QList<Certificate> certificates;

    // The broker as shown, "server:port"; empty when no server is set.
    QString broker() const;
    // One broker: the same server text, ignoring letter case, and the same port. Names are
    // never resolved, so a host name and its address are two brokers. Empty without a server.
    QString brokerKey() const;
    // Whether the server is given by its IPv4 address rather than by a host name.
    bool serverIsAddress() const;
    // The CA the unit checks its broker against: the sorted SHA-256s of the server field's
    // certificates; empty when it checks none.
    QStringList caFingerprints() const;

    static UnitFacts read(const ParameterSet& parameters, const TopicFile::Content& topics,
                          const QDateTime& now);
    // An address or mask as dotted text.
    static QString dotted(quint32 address);
};
