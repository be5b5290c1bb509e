#pragma once

#include "compiler/TMQTT.h"

#include <QString>
#include <QtGlobal>

#include <pugixml.hpp>

class ByteWriter;

// Bank 3: the broker record, the subscription and publication tables and all their texts.
class MqttBank final {
public:
    void Reset_Broker_Record();
    // The broker fields of ParGen.xml, from its root element.
    void Read_Parameters(pugi::xml_node root);
    // The rows of MQTT_Set_Topic.xml (a null root when the file does not exist), then the layout
    // pass. Throws KtError naming `origin` when MQTT_Publish or MQTT_Subscribe is missing, or a
    // row's QoS is missing or not a whole number.
    void Read_Topics(pugi::xml_node root, const QString& origin);
    // Appends the bank as laid out; returns the bank's length.
    qint64 Write_Bank3(quint32 base, ByteWriter& bank3) const;

    // The bank's length as the layout pass found it.
    qint64 length() const { return m_length; }
    const TMQTT& record() const { return m_record; }

private:
    void readPublications(pugi::xml_node list, const QString& origin);
    void readSubscriptions(pugi::xml_node list, const QString& origin);
    void layout();

    TMQTT m_record;
    qint64 m_length = 0;
};
