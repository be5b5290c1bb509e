/*
 * Wraps a libmosquitto client that is built from a ConnectPlan and reports through Qt signals.
 * setUp() creates the client, installs the static callbacks with this object as user data, and
 * sets the Will, credentials and, when planned, a BrokerTls context. start() then drives the
 * library loop in the calling thread until CONNACK, retrying up to Connect_Tries times. Once
 * connected, it hands the client to the library's own loop thread, so later callbacks, and the
 * signals they emit, come from that thread. The callbacks share m_connackResult and m_tlsReason
 * with start(), and stop() ends the loop before the destructor destroys the client.
 */
#include "MqttLink.h"

#include "common/TextFormat.h"
#include "sim/SimTexts.h"
#include "texts/TextTable.h"

#include <QElapsedTimer>
#include <QThread>

#include <mosquitto.h>

#include <cstring>

MqttLink::MqttLink(const ConnectPlan& plan, const TextTable& texts, QObject* parent)
    : QObject(parent)
    , m_plan(plan)
    , m_texts(texts)
{
    // Paired with mosquitto_lib_cleanup in the destructor, so each instance keeps the library
    // initialised for its lifetime.
    mosquitto_lib_init();
}

MqttLink::~MqttLink()
{
    // Stops the loop thread before the client is destroyed, since that thread still uses the
    // client.
    stop();
    if (m_client)
        mosquitto_destroy(m_client);
    mosquitto_lib_cleanup();
}

bool MqttLink::setUp(QString& error)
{
    // A null id lets the library generate one; errno explains a null client, for example EINVAL
    // for a null id combined with a persistent session.
    m_client = mosquitto_new(m_plan.clientId.isEmpty() ? nullptr : m_plan.clientId.constData(),
                             m_plan.cleanSession, this);
    if (!m_client) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    mosquitto_connect_callback_set(m_client, &MqttLink::onConnect);
    mosquitto_disconnect_callback_set(m_client, &MqttLink::onDisconnect);
    mosquitto_message_callback_set(m_client, &MqttLink::onMessage);
    mosquitto_subscribe_callback_set(m_client, &MqttLink::onSubscribe);
    int result = MOSQ_ERR_SUCCESS;
    if (m_plan.will)
        result = mosquitto_will_set(m_client, m_plan.willTopic.constData(),
                                    int(m_plan.willMessage.size()), m_plan.willMessage.constData(),
                                    m_plan.willQos, m_plan.willRetain);
    if (result == MOSQ_ERR_SUCCESS && !m_plan.username.isEmpty())
        result = mosquitto_username_pw_set(m_client, m_plan.username.constData(),
                                           m_plan.password.isEmpty() ? nullptr
                                                                     : m_plan.password.constData());
    if (result != MOSQ_ERR_SUCCESS) {
        error = QString::fromUtf8(mosquitto_strerror(result));
        return false;
    }
    if (m_plan.tls) {
        // The broker's certificate must verify and name the broker: never a connection to
        // whoever answers. The context is built in memory: the key never reaches a file.
        m_tls = std::make_unique<BrokerTls>(
            BrokerTls::Texts{m_plan.caCertificate, m_plan.clientCertificate, m_plan.clientKey,
                             m_plan.clientKeyPassword},
            m_plan.host);
        // Set only for TLS, because onLog exists to capture the OpenSSL error line that the
        // library logs during a failed handshake.
        mosquitto_log_callback_set(m_client, &MqttLink::onLog);
        if (m_tls->fault() != BrokerTls::Fault::None || !m_tls->attach(m_client)) {
            const QString reason = m_tls->fault() != BrokerTls::Fault::None
                                       ? m_texts.text(m_tls->faultEntry())
                                       : QString::fromUtf8(mosquitto_strerror(MOSQ_ERR_TLS));
            error = TextFormat::printf(m_texts.text(SimTexts::Tls_Unusable), reason);
            return false;
        }
    }
    return true;
}

bool MqttLink::start(QString& error)
{
    if (!setUp(error))
        return false;
    QString reason;
    for (int attempt = 1; attempt <= Connect_Tries; ++attempt) {
        if (attempt > 1)
            QThread::msleep(Pause_Ms);
        // Reset before each attempt: -1 means no CONNACK yet, and onConnect overwrites it with the
        // broker's answer.
        m_connackResult = -1;
        if (m_tls)
            m_tls->reset();
        int result = mosquitto_connect_async(m_client, m_plan.host.constData(), m_plan.port,
                                             m_plan.keepAlive);
        QElapsedTimer waited;
        waited.start();
        // Each pass waits at most 100 ms, so the attempt ends within about Try_Ms. It also ends on
        // a loop error or on CONNACK, whether accepted or refused.
        while (result == MOSQ_ERR_SUCCESS && m_connackResult < 0 && waited.elapsed() < Try_Ms)
            result = mosquitto_loop(m_client, 100, 1);
        if (m_connackResult == 0) {
            mosquitto_log_callback_set(m_client, nullptr); // the loop's thread would race
            mosquitto_loop_start(m_client);
            m_looping = true;
            return true;
        }
        // A refusal in CONNACK is the broker's answer, and it is returned without further
        // attempts.
        if (m_connackResult > 0) {
            error =
                TextFormat::printf(m_texts.text(SimTexts::Broker_Refused), m_plan.brokerText(),
                                   QString::fromUtf8(mosquitto_connack_string(m_connackResult)));
            return false;
        }
        if (result == MOSQ_ERR_INVAL) {
            error = QString::fromUtf8(mosquitto_strerror(result));
            return false;
        }
        // A handshake that failed fails again: refused at once, with the TLS library's reason.
        // A broker that asked for a client certificate and then ended the connection refused
        // the client, even when the connection's reset discarded its alert (Windows).
        const bool tlsFailed = m_tls && m_tls->failure(true) != BrokerTls::Failure::None;
        // Any sign of a TLS failure ends the tries: the library's TLS error, a captured OpenSSL
        // log line, or what BrokerTls saw. endedBeforeConnack is passed as true because no CONNACK
        // came.
        if (result == MOSQ_ERR_TLS || !m_tlsReason.isEmpty() || tlsFailed) {
            const QString tlsReason = !m_tlsReason.isEmpty() ? m_tlsReason : m_tls->reason();
            error = TextFormat::printf(
                m_texts.text(SimTexts::Tls_Failed), m_plan.brokerText(),
                tlsReason.isEmpty() ? QString::fromUtf8(mosquitto_strerror(result)) : tlsReason);
            return false;
        }
        // A loop that stayed successful but saw no CONNACK within Try_Ms is reported as no
        // connection; only the reason from the final attempt appears in the message.
        reason = result == MOSQ_ERR_SUCCESS
                     ? QString::fromUtf8(mosquitto_strerror(MOSQ_ERR_NO_CONN))
                 : result == MOSQ_ERR_ERRNO ? QString::fromLocal8Bit(std::strerror(errno))
                                            : QString::fromUtf8(mosquitto_strerror(result));
        mosquitto_disconnect(m_client);
    }
    error = TextFormat::printf(m_texts.text(SimTexts::No_Broker), m_plan.brokerText(),
                               Connect_Tries, reason);
    return false;
}

bool MqttLink::subscribe(const QByteArray& filter, int qos, int& messageId, QString& error)
{
    // messageId is filled in by the library and matches the id that onSubscribe later passes to
    // subscribed().
    const int result = mosquitto_subscribe(m_client, &messageId, filter.constData(), qos);
    if (result != MOSQ_ERR_SUCCESS)
        error = QString::fromUtf8(mosquitto_strerror(result));
    return result == MOSQ_ERR_SUCCESS;
}

bool MqttLink::publish(const QByteArray& topic, const QByteArray& payload, int qos, bool retain,
                       QString& error)
{
    const int result = mosquitto_publish(m_client, nullptr, topic.constData(), int(payload.size()),
                                         payload.constData(), qos, retain);
    if (result != MOSQ_ERR_SUCCESS)
        error = QString::fromUtf8(mosquitto_strerror(result));
    return result == MOSQ_ERR_SUCCESS;
}

void MqttLink::stop()
{
    // Does nothing before a successful start(); m_looping is set only once the loop thread runs.
    if (!m_looping)
        return;
    mosquitto_disconnect(m_client);
    // With force false, the call waits for the loop thread to finish, which the disconnect above
    // brings about.
    mosquitto_loop_stop(m_client, false);
    m_looping = false;
}

bool MqttLink::matches(const QByteArray& filter, const QByteArray& topic)
{
    bool result = false;
    // An invalid filter or topic makes the library call fail, and the result is then false rather
    // than an error.
    return mosquitto_topic_matches_sub(filter.constData(), topic.constData(), &result) ==
               MOSQ_ERR_SUCCESS &&
           result;
}

void MqttLink::onConnect(mosquitto*, void* self, int result)
{
    auto* link = static_cast<MqttLink*>(self);
    // Runs in the calling thread during start(), which reads this value to end its wait, and in
    // the loop thread afterwards.
    link->m_connackResult = result;
    if (result == 0)
        Q_EMIT link->connected();
}

void MqttLink::onDisconnect(mosquitto*, void* self, int reason)
{
    auto* link = static_cast<MqttLink*>(self);
    // Disconnects that occur during start()'s attempts are not signalled, because m_looping is
    // still false then.
    if (link->m_looping)
        Q_EMIT link->disconnected(reason);
}

void MqttLink::onMessage(mosquitto*, void* self, const mosquitto_message* message)
{
    // The payload's one copy: the library frees its own when this returns, and the receivers
    // read it through views and quote only its start.
    Q_EMIT static_cast<MqttLink*>(self)->messageArrived(
        QByteArray(message->topic),
        QByteArray(static_cast<const char*>(message->payload), message->payloadlen));
}

void MqttLink::onSubscribe(mosquitto*, void* self, int messageId, int, const int*)
{
    // The granted QoS values are ignored; only the message id is passed on.
    Q_EMIT static_cast<MqttLink*>(self)->subscribed(messageId);
}

void MqttLink::onLog(mosquitto*, void* self, int level, const char* text)
{
    // The library's words for it: "OpenSSL Error[0]: error:...:certificate verify failed".
    static constexpr QLatin1StringView Marker("OpenSSL Error[");
    auto* link = static_cast<MqttLink*>(self);
    const QString line = QString::fromUtf8(text);
    // Only the first OpenSSL error line of a connection is kept, so a later, more general line
    // does not hide the first cause. The text after "]: " is stored.
    if (level == MOSQ_LOG_ERR && line.startsWith(Marker) && link->m_tlsReason.isEmpty())
        link->m_tlsReason = line.mid(line.indexOf(u"]: ") + 3);
}
