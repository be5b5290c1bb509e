/*
 * Groups the connection, subscription, publication, TLS, time-server and on-connect settings of
 * bank 3 into one value. The struct has no code of its own, so its counts and its *_Len fields are
 * separate fields: nothing here derives them from the vectors or byte arrays they describe. Text
 * members default to empty and every number defaults to zero.
 */
#pragma once

#include "compiler/TMQTTPacket_ConnectData.h"
#include "compiler/TMQTTPacket_OnConnectOptions.h"
#include "compiler/TMQTTString.h"
#include "compiler/TMQTT_Publish_Data.h"
#include "compiler/TMQTT_Subscribe_Data.h"

#include <QByteArray>
#include <QtGlobal>

#include <vector>

// The broker record: the header of bank 3 with its lists. Plain-pointer texts are UTF-8 with
// their offset in *_Add; the layout pass gives every offset, the writer adds the base address.
struct TMQTT final {
    quint32 Mode = 0;
    quint32 Time_Poll = 0;
    QByteArray Server_Address;
    quint32 Server_Address_Add = 0;
    quint16 Server_Port = 0;
    TMQTTPacket_ConnectData Connect_Data;

    // Kept separately from the sizes of Topic_Filters, Topic_Filter_QoS and Subscribe_Data.
    quint32 Topic_Filter_Count = 0;
    std::vector<TMQTTString> Topic_Filters;
    quint32 Topic_Filters_Add = 0;
    std::vector<qint32> Topic_Filter_QoS;
    quint32 Topic_Filter_QoS_Add = 0;
    std::vector<TMQTT_Subscribe_Data> Subscribe_Data;
    quint32 Subscribe_Data_Add = 0;

    // Kept separately from the size of Publish_Data.
    quint32 Publish_Topic_Count = 0;
    std::vector<TMQTT_Publish_Data> Publish_Data;
    quint32 Publish_Data_Add = 0;

    quint32 TLS_Flag = 0;
    quint32 TLS_Server_Authentication = 0;
    QByteArray TLS_Server_Cert;
    quint32 TLS_Server_Cert_Add = 0;
    quint32 TLS_Server_Cert_Len = 0;
    quint32 TLS_Client_Authentication = 0;
    QByteArray TLS_Client_Cert;
    quint32 TLS_Client_Cert_Add = 0;
    quint32 TLS_Client_Cert_Len = 0;
    QByteArray TLS_Client_Key;
    quint32 TLS_Client_Key_Add = 0;
    quint32 TLS_Client_Key_Len = 0;
    quint32 TLS_Client_Key_Password = 0;
    QByteArray TLS_Client_Key_Pass;
    quint32 TLS_Client_Key_Pass_Add = 0;

    QByteArray NTP_Server_Address;
    quint32 NTP_Server_Address_Add = 0;
    quint32 NTP_Server_Poll = 0;

    quint8 onconnectFlag = 0;
    TMQTTPacket_OnConnectOptions onconnect;
    TMQTTString topic_answer_dali; // always empty
};
