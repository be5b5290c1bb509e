/*
 * Will-message settings, tagged MQTW; version, retain and QoS start at zero.
 */
#pragma once

#include "compiler/TMQTTString.h"

#include <QtGlobal>

#include <array>

struct TMQTTPacket_WillOption final {
    std::array<char, 4> Struct_ID{'M', 'Q', 'T', 'W'};
    qint32 Struct_Version = 0;
    TMQTTString TopicName;
    TMQTTString WillMessage;
    quint8 Retained = 0;
    quint8 QoS = 0;
};
