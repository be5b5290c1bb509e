#pragma once

#include "BrokerTls.h"

#include "sim/ConnectPlan.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <memory>

class TextTable;
struct mosquitto;
struct mosquitto_message;

// The simulator's MQTT client over libmosquitto: it connects with the plan's connect data,
// retrying a broker that does not answer a few times, then runs the library's network loop in
// its own thread. Its signals come from that thread; connected receivers in the main thread get
// them queued.
class MqttLink final : public QObject {
    Q_OBJECT

public:
    // At most this many tries, each waiting this long, with this pause between them: a broker
    // that is not there ends the program within 15 s.
    static constexpr int Connect_Tries = 5;
    static constexpr int Try_Ms = 2000;
    static constexpr int Pause_Ms = 1000;

    MqttLink(const ConnectPlan& plan, const TextTable& texts, QObject* parent = nullptr);
    ~MqttLink() override;

    // Connects and starts the network loop. On failure `error` is the message to show.
    bool start(QString& error);
    // Asks for a subscription; `messageId` is the one `subscribed` later carries. False and
    // `error` when the library refuses.
    bool subscribe(const QByteArray& filter, int qos, int& messageId, QString& error);
    bool publish(const QByteArray& topic, const QByteArray& payload, int qos, bool retain,
                 QString& error);
    void stop();

    static bool matches(const QByteArray& filter, const QByteArray& topic);

Q_SIGNALS:
    void connected();
    // The broker acknowledged the subscription of that message id.
    void subscribed(int messageId);
    void disconnected(int reason);
    void messageArrived(const QByteArray& topic, const QByteArray& payload);

private:
    static void onConnect(mosquitto*, void* self, int result);
    static void onDisconnect(mosquitto*, void* self, int reason);
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message);
    static void onSubscribe(mosquitto*, void* self, int messageId, int count, const int* granted);
    // While connecting: keeps the first TLS error the library logs, the reason of a failed
    // handshake.
    static void onLog(mosquitto*, void* self, int level, const char* text);
    bool setUp(QString& error);

    ConnectPlan m_plan;
    const TextTable& m_texts;
    mosquitto* m_client = nullptr;
    std::unique_ptr<BrokerTls> m_tls;
    int m_connackResult = -1; // while connecting: the broker's answer, -1 none yet
    QString m_tlsReason;      // while connecting: the first TLS error logged
    bool m_looping = false;
};
