#pragma once

#include "compiler/TMQTTString.h"

#include <QtGlobal>

// The message the converter publishes when its connection is made.
struct TMQTTPacket_OnConnectOptions final {
    TMQTTString topicName;
    TMQTTString conn_message;
    quint8 reteined = 0;
    quint8 qos = 0;
};
