#pragma once

#include "broker/BrokerSettings.h"
#include "common/Message.h"
#include "sim/AreaValue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

class ConfigurationFolder;
class TextTable;

// What the live check expects on the broker: one entry per publish row of the configuration
// (at most 1024), then the Will topic and the connection topic when configured, each with what
// decoding its payload needs (data type, dimension, template, as the simulator encodes them) and
// what flagging it needs (timer period, retained flag, for a row picked from an IO-Link
// placement the item's gradient, offset and IODD range).
struct WatchTopic final {
    enum class Kind { Publish, Will, Connection };
    Kind kind = Kind::Publish;
    int row = 0; // publish rows from 1; 0 for the Will and connection topics
    QByteArray topic;
    QString description;
    AreaValue::DataType type = AreaValue::DataType::String;
    int length = 0;
    QByteArray payloadTemplate;
    bool retained = false;
    bool onChange = false;
    qint64 timerMs = 0;      // 0: not on a timer
    QByteArray fixedPayload; // the Will and connection messages: what the payload must be
    struct Scaling {
        double gradient = 1;
        double offset = 0;
    };
    // The IO-Link item a row picked from a placement publishes (its whole bytes are the row's):
    // where its bits lie in the row's bytes and how its IODD type reads them.
    struct Item {
        enum class Number { Unsigned, Signed, Float32 };
        int channel = 0; // from 1
        QString name;
        int bit = 0;
        qint64 bitLength = 0;
        Number number = Number::Unsigned;
    };
    std::optional<Item> item;
    std::optional<Scaling> scaling; // a row picked from an IO-Link placement
    std::optional<double> lowest;   // the IODD's range, on the raw value
    std::optional<double> highest;
};

struct WatchPlan final {
    static constexpr int Most_Topics = 1024;

    BrokerSettings broker;
    std::vector<WatchTopic> topics;
    std::optional<Message> refusal; // cannot be watched (no topic file, more than 1024 rows, ...)

    // The subscriptions: every topic, each once, as one filter per first level ("plant/#"), which
    // also brings the messages on topics no row names that share a row's first level.
    QList<QByteArray> filters() const;
    // The first level of a topic: up to its first "/".
    static QByteArray firstLevel(const QByteArray& topic);

    // The folder's parameters, topic file and IO-Link placements. Throws KtError when a file
    // exists but cannot be read.
    static WatchPlan fromFolder(const ConfigurationFolder& folder, const TextTable& texts);
};
