// Bank 3 read back. The texts are checked in the order the layout places them, so a pointer
// that lands anywhere but on its own text is reported.

#include "compiler/BankDumpDecoder.h"

// Reads a pointer to a plain text. The empty address means an empty text, and where a length field
// exists that length must be 0. Any other address must be where the next text is expected, base
// plus m3. A text found there moves m3 past it and its zero byte, so 5 bytes at 300 move m3 to
// 306. On a problem m3 stays put and the text shown is empty.
QByteArray BankDumpDecoder::plainText(const char* key, qint64 pointerOffset,
                                      std::optional<qint64> lengthOffset, Field field)
{
    const qint64 base = BankLayout::Bank3_Address;
    const qint64 pointer = m_r.u32(pointerOffset);
    QByteArray value;
    if (pointer == base + BankLayout::MQTT_Empty_String_Offset) {
        if (lengthOffset && m_r.u32(*lengthOffset) != 0)
            problem(
                QStringLiteral("%1 is empty but its length is not 0").arg(QString::fromUtf8(key)));
    } else if (pointer != base + m3) {
        problem(QStringLiteral("%1 points at %2 instead of %3")
                    .arg(QString::fromUtf8(key), hex(pointer), hex(base + m3)));
    } else if (const std::optional<QByteArray> string = m_r.cString(m3);
               !string || string->isEmpty()) {
        problem(QStringLiteral("%1 at %2 is no text ended by a zero byte inside the bank")
                    .arg(QString::fromUtf8(key), hex(pointer)));
    } else {
        value = *string;
        if (lengthOffset && m_r.u32(*lengthOffset) != quint32(string->size()))
            problem(QStringLiteral("%1 has %2 bytes but its length says %3")
                        .arg(QString::fromUtf8(key))
                        .arg(string->size())
                        .arg(m_r.u32(*lengthOffset)));
        m3 += string->size() + 1;
    }
    shown(field, key, QString::fromUtf8(value), pointerOffset);
    return value;
}

// A descriptor is 12 bytes: the address, the length at +4 and a second address at +8. All three
// being 0 is the empty text. Otherwise both addresses must agree and point at the next expected
// place, and the length must match a non-empty text there. A good text moves m3 by its length plus
// its zero byte.
TMQTTString BankDumpDecoder::descriptorText(const char* key, qint64 offset, Field field)
{
    const qint64 base = BankLayout::Bank3_Address;
    const qint64 pointer = m_r.u32(offset);
    const qint32 length = m_r.i32(offset + 4);
    TMQTTString value;
    if (pointer == 0 && length == 0 && m_r.u32(offset + 8) == 0) {
        // the empty text
    } else if (m_r.u32(offset + 8) != pointer) {
        problem(QStringLiteral("%1: its two pointers differ").arg(QString::fromUtf8(key)));
    } else if (pointer != base + m3) {
        problem(QStringLiteral("%1 points at %2 instead of %3")
                    .arg(QString::fromUtf8(key), hex(pointer), hex(base + m3)));
    } else if (const std::optional<QByteArray> string = m_r.cString(m3);
               !string || string->size() != length || length == 0) {
        problem(QStringLiteral("%1 at %2 is no text of %3 bytes ended by a zero byte")
                    .arg(QString::fromUtf8(key), hex(pointer))
                    .arg(length));
    } else {
        value.CString = *string;
        value.Len = length;
        m3 += length + 1;
    }
    shown(field, key, QString::fromUtf8(value.CString), offset);
    return value;
}

// Checks a table's address. An empty table must point at base, which is what an offset left at 0
// becomes; any other table must point at base plus expected, with its bytes fitting in the bank.
// Returns false on a problem so the caller skips reading the rows.
bool BankDumpDecoder::table(const char* key, qint64 pointerOffset, qint64 count, qint64 expected,
                            qint64 bytes)
{
    const qint64 base = BankLayout::Bank3_Address;
    const qint64 pointer = m_r.u32(pointerOffset);
    this->pointer(key, pointer, pointerOffset);
    const qint64 want = count == 0 ? base : base + expected;
    if (pointer != want) {
        problem(QStringLiteral("%1 is %2 instead of %3")
                    .arg(QString::fromUtf8(key), hex(pointer), hex(want)));
        return false;
    }
    if (count > 0 && !m_r.fits(expected, bytes)) {
        problem(QStringLiteral("%1: %2 bytes do not fit in the bank")
                    .arg(QString::fromUtf8(key))
                    .arg(bytes));
        return false;
    }
    return true;
}

void BankDumpDecoder::mqtt()
{
    // A bank shorter than the header plus the empty byte has nothing to read at the fixed offsets.
    if (m_r.size() < BankLayout::MQTT_Header_Size + 1) {
        problem(QStringLiteral("bank 3 must hold at least %1 bytes")
                    .arg(BankLayout::MQTT_Header_Size + 1));
        return;
    }
    // These offsets follow Write_Bank3's header order. The 12-byte descriptors at 23, 47, 59, 73,
    // 85, 174, 186 and 200 fill the gaps between the numbers read here, and the header ends at
    // 212.
    number("mode", m_r.u32(0), 0);
    number("time_poll", m_r.u32(4), 4);
    number("server_port", m_r.u16(12), 12);
    text("connect_struct_id", QString::fromLatin1(m_r.slice(14, 4)), 14);
    number("mqtt_version", m_r.u8(22), 22);
    number("keep_alive_interval", m_r.u16(35), 35);
    number("clean_session", m_r.u8(37), 37);
    number("will_flag", m_r.u8(38), 38);
    text("will_struct_id", QString::fromLatin1(m_r.slice(39, 4)), 39);
    number("will_retained", m_r.u8(71), 71);
    number("will_qos", m_r.u8(72), 72);
    number("tls_flag", m_r.u32(121), 121);
    number("tls_server_authentication", m_r.u32(125), 125);
    number("tls_client_authentication", m_r.u32(137), 137);
    number("ntp_server_poll", m_r.u32(169), 169);
    number("onconnect_flag", m_r.u8(173), 173);
    number("onconnect_retained", m_r.u8(198), 198);
    if (m_r.slice(14, 4) != "MQTC" || m_r.slice(39, 4) != "MQTW" || m_r.u8(22) != 4)
        problem(QStringLiteral("the structure marks MQTC, MQTW or the version 4 are missing"));
    // Every empty plain text points at this byte.
    if (m_r.u8(212) != 0)
        problem(QStringLiteral("the empty string at offset 212 is not 0"));

    TMQTT& b = m_dump.m_broker;
    b.Mode = m_r.u32(0);
    b.Time_Poll = m_r.u32(4);
    b.Server_Port = quint16(m_r.u16(12));
    TMQTTPacket_ConnectData& c = b.Connect_Data;
    c.MQTTVersion = quint8(m_r.u8(22));
    c.KeepAliveInterval = quint16(m_r.u16(35));
    c.CleanSession = quint8(m_r.u8(37));
    c.WillFlag = quint8(m_r.u8(38));
    c.Will.Retained = quint8(m_r.u8(71));
    c.Will.QoS = quint8(m_r.u8(72));
    b.TLS_Flag = m_r.u32(121);
    b.TLS_Server_Authentication = m_r.u32(125);
    b.TLS_Client_Authentication = m_r.u32(137);
    b.NTP_Server_Poll = m_r.u32(169);
    b.onconnectFlag = quint8(m_r.u8(173));
    b.onconnect.reteined = quint8(m_r.u8(198));
    b.onconnect.qos = quint8(m_r.u8(199));

    // The texts are read in the order layout() places them. Each call expects its text at m3 and
    // moves m3 on, so reading out of order would report every text after the first mismatch.
    b.Server_Address = plainText("server_address", 8, std::nullopt);
    c.ClientID = descriptorText("client_id", 23);
    c.Will.TopicName = descriptorText("will_topic", 47);
    c.Will.WillMessage = descriptorText("will_message", 59);
    c.Username = descriptorText("username", 73);
    c.Password = descriptorText("password", 85, Field::Secret);
    b.TLS_Server_Cert = plainText("tls_server_certificate", 129, 133, Field::Certificate);
    b.TLS_Server_Cert_Len = quint32(b.TLS_Server_Cert.size());
    b.TLS_Client_Cert = plainText("tls_client_certificate", 141, 145, Field::Certificate);
    b.TLS_Client_Cert_Len = quint32(b.TLS_Client_Cert.size());
    b.TLS_Client_Key = plainText("tls_client_key", 149, 153, Field::Secret);
    b.TLS_Client_Key_Len = quint32(b.TLS_Client_Key.size());
    b.TLS_Client_Key_Pass = plainText("tls_client_key_password", 161, std::nullopt, Field::Secret);
    b.NTP_Server_Address = plainText("ntp_server_address", 165, std::nullopt);
    b.onconnect.topicName = descriptorText("connection_topic", 174);
    b.onconnect.conn_message = descriptorText("connection_message", 186);
    b.topic_answer_dali = descriptorText("topic_answer_dali", 200);

    // Subscriptions start at m3, right after the broker texts.
    const qint64 subscriptions = m_r.u32(97);
    number("subscription_count", subscriptions, 97);
    const qint64 filters = m3;
    // This is used only when the filter table failed, and then the && below skips the checks that
    // would use it.
    const qint64 qos = filters + subscriptions * (BankLayout::MQTT_String_Size);
    std::vector<TMQTTString> topics;
    bool subscriptionTables = table("topic_filter_table", 101, subscriptions, filters,
                                    subscriptions * BankLayout::MQTT_String_Size);
    m_out.beginArray(QStringLiteral("topic_filters"));
    if (subscriptionTables) {
        // m3 jumps past the descriptor table first, so the filter texts are expected right after
        // it, in row order.
        m3 += subscriptions * BankLayout::MQTT_String_Size;
        for (qint64 i = 0; i < subscriptions; ++i)
            topics.push_back(descriptorText("topic", filters + i * 12));
    }
    m_out.end();
    // The QoS table follows the topic texts.
    const qint64 qosTable = subscriptionTables ? m3 : qos;
    const qint64 entries = qosTable + 4 * subscriptions;
    // The && stops at the first bad table, so later tables are not checked against positions built
    // on a wrong one.
    subscriptionTables = subscriptionTables &&
                         table("qos_table", 105, subscriptions, qosTable, 4 * subscriptions) &&
                         table("subscription_table", 109, subscriptions, entries,
                               subscriptions * BankLayout::MQTT_Subscribe_Size);
    m_out.beginArray(QStringLiteral("subscriptions"));
    if (subscriptionTables) {
        // m3 skips the entry table, so each row's input and output templates are expected after
        // it, in row order.
        m3 = entries + subscriptions * BankLayout::MQTT_Subscribe_Size;
        for (qint64 i = 0; i < subscriptions; ++i) {
            // The entry's fields sit at 0, 4, 8, 12, 16, 20, 24 and 26, in Write_Bank3's order.
            const qint64 p = entries + i * BankLayout::MQTT_Subscribe_Size;
            m_out.beginObject(QStringLiteral("subscription"));
            text("topic", QString::fromUtf8(topics[std::size_t(i)].CString));
            number("qos", m_r.i32(qosTable + 4 * i), qosTable + 4 * i);
            number("position", m_r.u32(p), p);
            number("length", m_r.u32(p + 4), p + 4);
            number("data_type", m_r.u32(p + 8), p + 8);
            TMQTT_Subscribe_Data subscription;
            subscription.Position = m_r.u32(p);
            subscription.Length = m_r.u32(p + 4);
            subscription.Type_SubData = m_r.u32(p + 8);
            subscription.Input_Template = plainText("input_template", p + 12, std::nullopt);
            subscription.Output_Template = plainText("output_template", p + 16, std::nullopt);
            subscription.IP_Address = m_r.u32(p + 20);
            subscription.Port = quint16(m_r.u16(p + 24));
            subscription.Proto = quint8(m_r.u8(p + 26));
            // The decoded record is filled alongside the output, with index i of the three vectors
            // holding row i, as the compiler keeps them.
            b.Topic_Filters.push_back(topics[std::size_t(i)]);
            b.Topic_Filter_QoS.push_back(m_r.i32(qosTable + 4 * i));
            b.Subscribe_Data.push_back(subscription);
            m_out.end();
        }
    }
    m_out.end();
    b.Topic_Filter_Count = quint32(b.Subscribe_Data.size());

    const qint64 publications = m_r.u32(113);
    number("publication_count", publications, 113);
    // Publications start where the subscription texts ended.
    const qint64 table49 = m3;
    const bool publicationTable = table("publication_table", 117, publications, table49,
                                        publications * BankLayout::MQTT_Publish_Size);
    m_out.beginArray(QStringLiteral("publications"));
    if (publicationTable) {
        // Past the table, each row's description, topic and templates are expected in turn. The
        // entry's fields follow Write_Bank3's order, and the last one ends 49 bytes in.
        m3 += publications * BankLayout::MQTT_Publish_Size;
        for (qint64 i = 0; i < publications; ++i) {
            const qint64 p = table49 + i * BankLayout::MQTT_Publish_Size;
            m_out.beginObject(QStringLiteral("publication"));
            TMQTT_Publish_Data publication;
            publication.Description = plainText("description", p, std::nullopt);
            publication.Publish_Topic = descriptorText("topic", p + 4);
            publication.Retained = quint8(m_r.u8(p + 16));
            publication.QoS = m_r.i32(p + 17);
            number("retained", m_r.u8(p + 16), p + 16);
            number("qos", m_r.i32(p + 17), p + 17);
            publication.Input_Template = plainText("input_template", p + 21, std::nullopt);
            publication.Output_Template = plainText("output_template", p + 25, std::nullopt);
            publication.Source_IP_Address = m_r.u32(p + 29);
            publication.Position = m_r.u32(p + 33);
            publication.Length = quint16(m_r.u16(p + 37));
            publication.Type_Data = quint16(m_r.u16(p + 39));
            publication.Timer = m_r.u32(p + 41);
            publication.Options = m_r.u32(p + 45);
            b.Publish_Data.push_back(publication);
            number("position", m_r.u32(p + 33), p + 33);
            number("length", m_r.u16(p + 37), p + 37);
            number("data_type", m_r.u16(p + 39), p + 39);
            number("timer", m_r.u32(p + 41), p + 41);
            number("options", m_r.u32(p + 45), p + 45);
            m_out.end();
        }
    }
    m_out.end();
    b.Publish_Topic_Count = quint32(b.Publish_Data.size());
    // Every byte must be accounted for, so bytes left over after the last text are reported.
    if (m3 != m_r.size())
        problem(QStringLiteral("the texts and tables end at offset %1, the bank at %2")
                    .arg(m3)
                    .arg(m_r.size()));
}
