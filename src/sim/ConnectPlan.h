#pragma once

#include "common/Message.h"
#include "compiler/TMQTT.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class TextTable;

// How the simulator connects for the broker record of bank 3: the broker (the bank's or one
// given as HOST:PORT), the connect data as the MQTT client library takes them, and the
// connection message. Connect data the broker would refuse make a refusal; values the library
// cannot take but the converter can are adapted with a warning.
struct ConnectPlan final {
    // The library refuses keep-alives of 1 to 4 s.
    static constexpr int Shortest_Keep_Alive = 5;

    QByteArray host;
    int port = 0;

    QByteArray clientId; // empty: the library makes one (only with a clean session)
    bool cleanSession = false;
    int keepAlive = 0;

    bool will = false;
    QByteArray willTopic;
    QByteArray willMessage;
    int willQos = 0;
    bool willRetain = false;

    QByteArray username; // empty: no user name and no password are sent
    QByteArray password;

    bool tls = false;
    // The converter checks the broker's certificate against the CA only with server
    // authentication on. The simulator checks it always; the commissioning client as configured.
    bool verifyServer = true;
    QByteArray caCertificate;
    QByteArray clientCertificate; // with clientKey, or both empty
    QByteArray clientKey;
    QByteArray clientKeyPassword;

    bool connectionMessage = false;
    QByteArray connectionTopic;
    QByteArray connectionPayload;
    bool connectionRetain = false;
    int connectionQos = 0;

    QList<Message> warnings;
    std::optional<Message> refusal;

    QString brokerText() const
    {
        const QString name = QString::fromUtf8(host);
        const QString shown = name.contains(u':') ? u'[' + name + u']' : name;
        return shown + u':' + QString::number(port);
    }

    // broker: "HOST:PORT" to use instead of the bank's server, or empty.
    static ConnectPlan make(const TMQTT& broker, const QString& brokerOverride,
                            const TextTable& texts);
};
