/*
 * Builds a ConnectPlan from a bank's broker record in one pass: the address, possibly taken from
 * an override, then the session, will, login, TLS settings and the connection message. A problem
 * does not end the pass. The first one found is kept as the refusal, and the plan is still filled
 * in full. A keep-alive the library cannot take is raised and noted in warnings.
 */
#include "sim/ConnectPlan.h"

#include "common/TextFormat.h"
#include "sim/SimTexts.h"
#include "texts/TextTable.h"

ConnectPlan ConnectPlan::make(const TMQTT& broker, const QString& brokerOverride,
                              const TextTable& texts)
{
    ConnectPlan plan;
    // Only the first refusal is kept, so the message names the earliest problem in the order the
    // checks run.
    const auto refuse = [&](Message message) {
        if (!plan.refusal)
            plan.refusal = std::move(message);
    };
    if (brokerOverride.isEmpty()) {
        plan.host = broker.Server_Address;
        plan.port = broker.Server_Port;
    } else {
        // The last colon splits host from port, so the bracketed IPv6 "[::1]:1883" gives "[::1]"
        // and 1883.
        const qsizetype colon = brokerOverride.lastIndexOf(u':');
        bool number = false;
        // With colon > 0 required, a text that starts with ':' or has no colon gets port 0, and
        // that is refused just below.
        const int port = colon > 0 ? brokerOverride.mid(colon + 1).toInt(&number) : 0;
        if (!number || port < 1 || port > 65535)
            refuse(Message::error(
                TextFormat::printf(texts.text(SimTexts::Bad_Broker_Address), brokerOverride)));
        // An IPv6 address comes in brackets, "[::1]:1883"; the client takes it bare.
        QStringView host = QStringView(brokerOverride).left(colon);
        // size > 2 keeps "[]" from being cut down to an empty host.
        if (host.size() > 2 && host.startsWith(u'[') && host.endsWith(u']'))
            host = host.sliced(1, host.size() - 2);
        // The host is stored even when the port was refused: "broker:x" still gives "broker".
        plan.host = host.toUtf8();
        plan.port = port;
    }

    const TMQTTPacket_ConnectData& c = broker.Connect_Data;
    plan.clientId = c.ClientID.CString;
    plan.cleanSession = c.CleanSession != 0;
    // An empty client id is refused only with a persistent session. With a clean session the
    // library makes one.
    if (plan.clientId.isEmpty() && !plan.cleanSession)
        refuse(Message::error(texts.text(SimTexts::No_Client_Id)));
    plan.keepAlive = c.KeepAliveInterval;
    // Zero keeps its meaning of no keep-alive. A value of 3 becomes 5 with a warning.
    if (plan.keepAlive > 0 && plan.keepAlive < Shortest_Keep_Alive) {
        plan.warnings.append(Message::warning(TextFormat::printf(
            texts.text(SimTexts::Keep_Alive_Raised), plan.keepAlive, Shortest_Keep_Alive)));
        plan.keepAlive = Shortest_Keep_Alive;
    }
    plan.will = c.WillFlag != 0;
    if (plan.will) {
        plan.willTopic = c.Will.TopicName.CString;
        plan.willMessage = c.Will.WillMessage.CString;
        plan.willQos = c.Will.QoS;
        plan.willRetain = c.Will.Retained != 0;
        if (plan.willTopic.isEmpty())
            refuse(Message::error(texts.text(SimTexts::Will_Without_Topic)));
    }
    plan.username = c.Username.CString;
    plan.password = c.Password.CString;

    plan.tls = broker.TLS_Flag != 0;
    if (plan.tls) {
        plan.verifyServer = broker.TLS_Server_Authentication != 0;
        plan.caCertificate = broker.TLS_Server_Cert;
        if (plan.caCertificate.isEmpty())
            refuse(Message::error(texts.text(SimTexts::Tls_Without_Ca)));
        if (broker.TLS_Client_Authentication != 0) {
            plan.clientCertificate = broker.TLS_Client_Cert;
            plan.clientKey = broker.TLS_Client_Key;
            plan.clientKeyPassword = broker.TLS_Client_Key_Pass;
            if (plan.clientCertificate.isEmpty() || plan.clientKey.isEmpty())
                refuse(Message::error(texts.text(SimTexts::Tls_Client_Incomplete)));
        }
    }

    // A connection message needs both the flag and a topic. Without a topic it is dropped quietly
    // rather than refused.
    plan.connectionMessage =
        broker.onconnectFlag != 0 && !broker.onconnect.topicName.CString.isEmpty();
    plan.connectionTopic = broker.onconnect.topicName.CString;
    plan.connectionPayload = broker.onconnect.conn_message.CString;
    plan.connectionRetain = broker.onconnect.reteined != 0;
    plan.connectionQos = broker.onconnect.qos;
    return plan;
}
