#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QtGlobal>

// One message as the live check receives it.
struct BrokerMessage final {
    QByteArray topic;
    QByteArray payload;
    bool retained = false;
    qint64 receivedMs = 0; // milliseconds since the epoch, at arrival
};

Q_DECLARE_METATYPE(QList<BrokerMessage>)
