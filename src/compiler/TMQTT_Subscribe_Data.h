#pragma once

#include <QByteArray>
#include <QtGlobal>

// One subscription's entry, 27 bytes in bank 3. Texts are UTF-8; *_Add are their offsets in
// the bank, set by the layout pass.
struct TMQTT_Subscribe_Data final {
    quint32 Position = 0;
    quint32 Length = 4;
    quint32 Type_SubData = 0;
    QByteArray Input_Template;
    quint32 Input_Template_Add = 0;
    QByteArray Output_Template;
    quint32 Output_Template_Add = 0;
    quint32 IP_Address = 0;
    quint16 Port = 0;
    quint8 Proto = 0;
};
