#pragma once

#include "compiler/TMQTT.h"
#include "compiler/TopicRecord.h"

#include <QString>
#include <QtGlobal>

#include <pugixml.hpp>

class ByteWriter;
class ParGenFields;

// Bank 3: the broker record, the subscription and publication tables and all their texts.
class MqttBank final {
public:
    void Reset_Broker_Record();
    // The broker fields of ParGen.xml.
    void Read_Parameters(const ParGenFields& values);
    // The broker's texts alone: they take any text, so this never refuses, and they are all
    // that the bank's length depends on.
    static void readBrokerTexts(TMQTT& record, const ParGenFields& values);
    // The rows of MQTT_Set_Topic.xml (a null root when the file does not exist), then the layout
    // pass. Throws KtError naming `origin` when MQTT_Publish or MQTT_Subscribe is missing, or a
    // row's QoS is missing or not a whole number.
    void Read_Topics(pugi::xml_node root, const QString& origin);
    // Appends the bank as laid out; returns the bank's length.
    qint64 Write_Bank3(quint32 base, ByteWriter& bank3) const;

    // The bank's length as the layout pass found it.
    qint64 length() const { return m_length; }
    const TMQTT& record() const { return m_record; }

    // The bank's length is the sum of independent parts (no text is shared between rows, nothing
    // is aligned): the broker part and one part per row. The layout pass adds up these very
    // parts, so a caller can keep each row's part and update the sum per edit.
    // A text of the string area: its bytes and the closing 0 byte; nothing when empty.
    static qint64 storedLength(const QByteArray& text);
    // The header, the shared empty string and the broker texts.
    static qint64 brokerLength(const TMQTT& record);
    // A subscription's descriptor in the topic-filter table, its QoS, its entry and its texts.
    static qint64 subscriptionLength(const TMQTTString& filter, const TMQTT_Subscribe_Data& data);
    // A publication's entry and its texts.
    static qint64 publicationLength(const TMQTT_Publish_Data& data);
    // The same parts of a row from its texts alone, as the layout pass would count them.
    static qint64 subscriptionLength(const TopicRecord& row);
    static qint64 publicationLength(const TopicRecord& row);

private:
    // The texts of a row as the bank stores them.
    static void setPublicationTexts(TMQTT_Publish_Data& data, const TopicRecord& row);
    static void setSubscriptionTexts(TMQTTString& filter, TMQTT_Subscribe_Data& data,
                                     const TopicRecord& row);
    void readPublications(pugi::xml_node list, const QString& origin);
    void readSubscriptions(pugi::xml_node list, const QString& origin);
    void layout();

    TMQTT m_record;
    qint64 m_length = 0;
};
