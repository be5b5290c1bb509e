/*
 * Connect settings with their defaults: the tag reads MQTC, the protocol level is 4, and every
 * other number and flag starts at zero.
 */
#pragma once

#include "compiler/TMQTTPacket_WillOption.h"
#include "compiler/TMQTTString.h"

#include <QtGlobal>

#include <array>

struct TMQTTPacket_ConnectData final {
    std::array<char, 4> Struct_ID{'M', 'Q', 'T', 'C'};
    qint32 Struct_Version = 0;
    quint8 MQTTVersion = 4; // MQTT 3.1.1
    TMQTTString ClientID;
    quint16 KeepAliveInterval = 0;
    quint8 CleanSession = 0;
    quint8 WillFlag = 0;
    TMQTTPacket_WillOption Will;
    TMQTTString Username;
    TMQTTString Password;
};
