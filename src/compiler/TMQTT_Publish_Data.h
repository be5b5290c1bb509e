#pragma once

#include "compiler/TMQTTString.h"

#include <QByteArray>
#include <QtGlobal>

// One publication's entry, 49 bytes in bank 3. Texts are UTF-8; *_Add are their offsets in the
// bank, set by the layout pass.
struct TMQTT_Publish_Data final {
    static constexpr quint32 Option_OnChange = 1u << 0;
    static constexpr quint32 Option_OnTimer = 1u << 2;

    QByteArray Description;
    quint32 Description_Add = 0;
    TMQTTString Publish_Topic;
    quint8 Retained = 0;
    qint32 QoS = 0;
    QByteArray Input_Template;
    quint32 Input_Template_Add = 0;
    QByteArray Output_Template;
    quint32 Output_Template_Add = 0;
    quint32 Source_IP_Address = 0;
    quint32 Position = 0;
    quint16 Length = 4;
    quint16 Type_Data = 0;
    quint32 Timer = 0;
    quint32 Options = 0;
};
