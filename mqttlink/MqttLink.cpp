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
    mosquitto_lib_init();
}

MqttLink::~MqttLink()
{
    stop();
    if (m_client)
        mosquitto_destroy(m_client);
    mosquitto_lib_cleanup();
}

QString MqttLink::writeTemporary(const QByteArray& text)
{
    auto file = std::make_unique<QTemporaryFile>();
    if (!file->open() || file->write(text) != text.size() || !file->flush())
        return {};
    const QString path = file->fileName();
    m_files.push_back(std::move(file));
    return path;
}

bool MqttLink::setUp(QString& error)
{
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
        const QString ca = writeTemporary(m_plan.caCertificate);
        const QString certificate = m_plan.clientCertificate.isEmpty()
                                        ? QString()
                                        : writeTemporary(m_plan.clientCertificate);
        const QString key =
            m_plan.clientKey.isEmpty() ? QString() : writeTemporary(m_plan.clientKey);
        const QByteArray caPath = ca.toLocal8Bit();
        const QByteArray certificatePath = certificate.toLocal8Bit();
        const QByteArray keyPath = key.toLocal8Bit();
        result = ca.isEmpty()
                     ? MOSQ_ERR_ERRNO
                     : mosquitto_tls_set(
                           m_client, caPath.constData(), nullptr,
                           certificate.isEmpty() ? nullptr : certificatePath.constData(),
                           key.isEmpty() ? nullptr : keyPath.constData(), &MqttLink::keyPassword);
        // The broker's certificate must verify and name the broker's address: never a
        // connection to whoever answers.
        if (result == MOSQ_ERR_SUCCESS)
            result = mosquitto_tls_opts_set(m_client, 1, nullptr, nullptr);
        if (result == MOSQ_ERR_SUCCESS)
            result = mosquitto_tls_insecure_set(m_client, false);
        mosquitto_log_callback_set(m_client, &MqttLink::onLog);
        if (result != MOSQ_ERR_SUCCESS) {
            error = TextFormat::printf(m_texts.text(SimTexts::Tls_Unusable),
                                       QString::fromUtf8(mosquitto_strerror(result)));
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
        m_connackResult = -1;
        int result = mosquitto_connect_async(m_client, m_plan.host.constData(), m_plan.port,
                                             m_plan.keepAlive);
        QElapsedTimer waited;
        waited.start();
        while (result == MOSQ_ERR_SUCCESS && m_connackResult < 0 && waited.elapsed() < Try_Ms)
            result = mosquitto_loop(m_client, 100, 1);
        if (m_connackResult == 0) {
            mosquitto_log_callback_set(m_client, nullptr); // the loop's thread would race
            mosquitto_loop_start(m_client);
            m_looping = true;
            return true;
        }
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
        if (result == MOSQ_ERR_TLS || !m_tlsReason.isEmpty()) {
            error = TextFormat::printf(m_texts.text(SimTexts::Tls_Failed), m_plan.brokerText(),
                                       m_tlsReason.isEmpty()
                                           ? QString::fromUtf8(mosquitto_strerror(result))
                                           : m_tlsReason);
            return false;
        }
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
    if (!m_looping)
        return;
    mosquitto_disconnect(m_client);
    mosquitto_loop_stop(m_client, false);
    m_looping = false;
}

bool MqttLink::matches(const QByteArray& filter, const QByteArray& topic)
{
    bool result = false;
    return mosquitto_topic_matches_sub(filter.constData(), topic.constData(), &result) ==
               MOSQ_ERR_SUCCESS &&
           result;
}

void MqttLink::onConnect(mosquitto*, void* self, int result)
{
    auto* link = static_cast<MqttLink*>(self);
    link->m_connackResult = result;
    if (result == 0)
        Q_EMIT link->connected();
}

void MqttLink::onDisconnect(mosquitto*, void* self, int reason)
{
    auto* link = static_cast<MqttLink*>(self);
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
    Q_EMIT static_cast<MqttLink*>(self)->subscribed(messageId);
}

void MqttLink::onLog(mosquitto*, void* self, int level, const char* text)
{
    // The library's words for it: "OpenSSL Error[0]: error:...:certificate verify failed".
    static constexpr QLatin1StringView Marker("OpenSSL Error[");
    auto* link = static_cast<MqttLink*>(self);
    const QString line = QString::fromUtf8(text);
    if (level == MOSQ_LOG_ERR && line.startsWith(Marker) && link->m_tlsReason.isEmpty())
        link->m_tlsReason = line.mid(line.indexOf(u"]: ") + 3);
}

int MqttLink::keyPassword(char* buffer, int size, int, void* client)
{
    const auto* link = static_cast<MqttLink*>(mosquitto_userdata(static_cast<mosquitto*>(client)));
    const QByteArray& password = link->m_plan.clientKeyPassword;
    const int length = std::min(int(password.size()), size - 1);
    std::memcpy(buffer, password.constData(), std::size_t(length));
    buffer[length] = '\0';
    return length;
}
