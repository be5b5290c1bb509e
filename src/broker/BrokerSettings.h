#pragma once

#include "common/Message.h"
#include "sim/ConnectPlan.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class ParameterSet;
class TextTable;
struct TMQTT;

// What the broker test and the live check connect with: the converter's broker, port, TLS
// settings, user and password as the compiled broker record gives them (ConnectPlan, so as close
// to the converter as the client library allows), under the rules that keep a commissioning
// client from disturbing the plant: a client id of its own (the converter's with a suffix, since
// a second client with the converter's id throws the converter off the broker), clean session on,
// no Will, QoS 0, nothing published.
struct BrokerSettings final {
    // Appended to the converter's client id.
    static constexpr QByteArrayView Client_Id_Suffix = "-check";
    // The longest client id every broker must take.
    static constexpr int Portable_Client_Id_Bytes = 23;

    ConnectPlan plan;               // clientId suffixed, cleanSession on, will off
    QByteArray converterClientId;   // as configured, for the window to say which id is used
    QList<Message> notes;           // what the converter does that this client cannot (keep alive
                                    // under 5 s, an id longer than 23 bytes with the suffix)
    std::optional<Message> refusal; // nothing can be tried (no server, TLS with server
                                    // authentication but without CA, ...)

    // From a broker record (a compiled bank 3 or the record the parameters give).
    static BrokerSettings fromRecord(const TMQTT& record, const TextTable& texts);
    // From the parameters as they stand (the window's unsaved ones or a folder's ParGen.xml);
    // `origin` names them in a refusal. A value the compile would refuse is a refusal here.
    static BrokerSettings fromParameters(const ParameterSet& parameters, const QString& origin,
                                         const TextTable& texts);
};
