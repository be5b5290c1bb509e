#pragma once

// What the broker tests share: the parameters of a broker as the parameter window leaves them,
// the settings made from them, and a bounded wait that keeps the event loop running.

#include "broker/BrokerSettings.h"
#include "parameters/ParameterKey.h"
#include "parameters/ParameterSet.h"
#include "texts/TextTable.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QString>

#include <gtest/gtest.h>

namespace BrokerTest {

inline const TextTable& texts()
{
    static const TextTable table = [] {
        TextTable filled;
        filled.Fill_Default_Texts();
        return filled;
    }();
    return table;
}

inline ParameterSet broker(const QString& host, int port, const QString& clientId = {})
{
    ParameterSet parameters;
    parameters.setValue(ParameterKey::MQTT_Server_URL, host);
    parameters.setValue(ParameterKey::MQTT_Server_Port, QString::number(port));
    parameters.setValue(ParameterKey::MQTT_Client_ID,
                        clientId.isEmpty() ? QStringLiteral("probe-test") : clientId);
    return parameters;
}

inline void useTls(ParameterSet& parameters, const QByteArray& ca, bool serverAuthentication = true)
{
    parameters.setOn(ParameterKey::TLS_Enable, true);
    parameters.setOn(ParameterKey::TLS_En_Server_Auth, serverAuthentication);
    parameters.setValue(ParameterKey::TLS_Server_Auth_Certificate, QString::fromUtf8(ca));
}

inline void useClientCertificate(ParameterSet& parameters, const QByteArray& certificate,
                                 const QByteArray& key, const QString& password = {})
{
    parameters.setOn(ParameterKey::TLS_En_Client_Auth, true);
    parameters.setValue(ParameterKey::TLS_Client_Auth_Certificate, QString::fromUtf8(certificate));
    parameters.setValue(ParameterKey::TLS_Client_Auth_Key, QString::fromUtf8(key));
    parameters.setValue(ParameterKey::TLS_Client_Auth_Key_Password, password);
}

inline BrokerSettings settings(const ParameterSet& parameters)
{
    return BrokerSettings::fromParameters(parameters, QStringLiteral("ParGen.xml"), texts());
}

// Runs the event loop until `done` holds or timeoutMs has passed; whether it holds.
template <typename Condition> bool waitUntil(Condition done, int timeoutMs = 10000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace BrokerTest
