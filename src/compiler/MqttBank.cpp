/*
 * Turns the broker parameters and the MQTT topic lists into bank 3: fixed-size tables followed by
 * the zero-ended texts they point at. Read_Parameters fills the broker record. Read_Topics adds
 * one entry per publish and subscribe row, then the layout pass gives every text and table an
 * offset from the bank's start and sums the bank's length. Write_Bank3 then appends the bytes in
 * that same order, turning each offset into an address by adding base. Read_Topics must come after
 * Read_Parameters, since only its layout pass sets the broker texts' offsets, and Write_Bank3 must
 * come after both.
 */
#include "compiler/MqttBank.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/Xml.h"
#include "compiler/BankEncoders.h"
#include "compiler/BankLayout.h"
#include "compiler/ByteWriter.h"
#include "compiler/CompilerXml.h"
#include "compiler/FieldValue.h"
#include "compiler/ParGenFields.h"

#include <limits>

using namespace BankEncoders;

namespace {

// This is the offset of the single zero byte written right after the header. Every empty plain
// text points at it and takes no bytes of its own, while an empty descriptor gets the address 0
// instead.
constexpr quint32 emptyText = BankLayout::MQTT_Empty_String_Offset;

// Blanks around the letter are allowed, as the topic check and the topic window read a flag: a
// row the check takes as publishing on timer must be compiled so.
bool isYes(std::string_view flag)
{
    return equalsUpperCased(trimmed(flag), "Y");
}

// Each row's attributes are read in one pass, in the order the tool writes them (a publish row
// has no Port or EthType): a list holds up to 1024 rows, and a look-up by name walks a row's
// attributes again for every field.
enum RowAttribute {
    rTopic,
    rRetained,
    rQoS,
    rDataType,
    rDimension,
    rPosition,
    rIPAddress,
    rPort,
    rEthType,
    rInputTemplate,
    rTemplate,
    rOnChange,
    rOnTimer,
    rTime,
    rMnemonic,
    // Kept last, so it counts the attributes and sizes the arrays below. A new attribute goes
    // before it, with its name at the same place in rowAttributeNames.
    rowAttributeCount
};
using RowValues = std::array<const char*, rowAttributeCount>;
// field() takes an error's attribute name from here by the enum's value, so this order must match
// the enum's.
constexpr std::array<const char*, rowAttributeCount> rowAttributeNames{
    "Topic",    "Retained",  "QoS",     "DataType", "Dimension",
    "Position", "IPAddress", "Port",    "EthType",  "InputTemplate",
    "Template", "OnChange",  "OnTimer", "Time",     "Mnemonic"};
// Built once and reused for every row of both lists.
const Xml::RecordAttributes<rowAttributeCount> rowAttributes(rowAttributeNames);

// Upper limits passed to the readers, one per field width, so a value fits the field it is cast
// into. A publication's Dimension of 70000 is refused because its Length has 16 bits, while a
// subscription's is accepted.
constexpr qint64 U16 = 0xFFFF;
constexpr qint64 U32 = 0xFFFFFFFF;

// The values of one row into their fields: each exactly as written, its default when missing
// or empty, or the compile stops naming the file, the row and the limit.
class RowNumbers final {
public:
    RowNumbers(const RowValues& values, const QString& file, const char* list, int row)
        : m_values(values)
        , m_file(file)
        , m_list(list)
        , m_row(row)
    {}

    // Reads a number from 0 to high, giving fallback for a missing or empty value. For example, a
    // row without Dimension gets 4, while a row with Dimension -1 stops the compile.
    qint64 whole(RowAttribute attribute, qint64 high, qint64 fallback) const
    {
        return FieldValue::whole(CompilerXml::view(m_values[attribute]), 0, high, fallback,
                                 field(attribute));
    }
    // Blanks around the number are allowed, as the topic check reads a publication's time.
    qint64 trimmedWhole(RowAttribute attribute, qint64 high) const
    {
        // Its fallback is 0, so a timed row with no Time gets a timer of 0.
        return FieldValue::whole(trimmed(CompilerXml::view(m_values[attribute])), 0, high, 0,
                                 field(attribute));
    }
    // STRING, the field's default, for an empty type.
    quint32 dataType() const
    {
        const std::string_view text = CompilerXml::view(m_values[rDataType]);
        // A type made of blanks alone counts as empty too; any other text goes to Data_Type_Code
        // as written.
        if (trimmed(text).empty())
            return 0;
        const std::optional<quint32> code = Data_Type_Code(text);
        if (!code)
            FieldValue::refuse(field(rDataType), text,
                               QStringLiteral("it must be Int, Float, String or Base64"));
        return *code;
    }

private:
    FieldName field(RowAttribute attribute) const
    {
        // This is what an error reports: the file, the attribute's name, the list and the row
        // number counted from 1.
        return {m_file, rowAttributeNames[attribute], m_list, m_row};
    }

    // These are references, so a RowNumbers must not outlive the row's values or the origin. Each
    // one is made and dropped within one row's loop step.
    const RowValues& m_values;
    const QString& m_file;
    const char* m_list;
    int m_row;
};

// QoS has no default: a row without a usable one stops the compile.
qint32 requiredQoS(const char* qos, const char* list, int rowNumber, const QString& origin)
{
    // A value is accepted only when the attribute is present and reads as a whole number within
    // qint32. Its range is not otherwise checked, so a QoS of 5 passes.
    const std::optional<qint64> value = FieldValue::readWhole(CompilerXml::view(qos));
    if (qos && value && *value >= std::numeric_limits<qint32>::min() &&
        *value <= std::numeric_limits<qint32>::max())
        return qint32(*value);
    const QString file = ShownText::path(origin);
    // A missing attribute and an unreadable one get different messages. A number outside qint32,
    // such as 3000000000, gets the "not a whole number" message.
    if (!qos) {
        throw KtError(QStringLiteral("The file \"%1\" cannot be compiled: row %2 of %3 has no QoS")
                          .arg(file)
                          .arg(rowNumber)
                          .arg(QString::fromUtf8(list)));
    }
    throw KtError(
        QStringLiteral("The file \"%1\" cannot be compiled: the QoS \"%2\" of row %3 of %4 is "
                       "not a whole number")
            .arg(file, QString::fromUtf8(qos))
            .arg(rowNumber)
            .arg(QString::fromUtf8(list)));
}

pugi::xml_node requiredList(pugi::xml_node root, const char* name, const QString& origin)
{
    // Only the first child of that name is read; any further ones are ignored.
    const pugi::xml_node list = root.child(name);
    if (!list) {
        throw KtError(QStringLiteral("The file \"%1\" cannot be compiled: it has no element %2")
                          .arg(ShownText::path(origin), QString::fromUtf8(name)));
    }
    return list;
}

// The broker texts in the order of the string area.
std::array<const QByteArray*, 14> brokerTexts(const TMQTT& r)
{
    const TMQTTPacket_ConnectData& connect = r.Connect_Data;
    return {&r.Server_Address,
            &connect.ClientID.CString,
            &connect.Will.TopicName.CString,
            &connect.Will.WillMessage.CString,
            &connect.Username.CString,
            &connect.Password.CString,
            &r.TLS_Server_Cert,
            &r.TLS_Client_Cert,
            &r.TLS_Client_Key,
            &r.TLS_Client_Key_Pass,
            &r.NTP_Server_Address,
            &r.onconnect.topicName.CString,
            &r.onconnect.conn_message.CString,
            &r.topic_answer_dali.CString};
}

// Offsets are relative to the bank's start; adding base gives the address stored. An offset of 0
// for an absent table is therefore written as base itself.
void putPointer(ByteWriter& writer, quint32 base, quint32 offset)
{
    writer.putU32(base + offset);
}

} // namespace

void MqttBank::Reset_Broker_Record()
{
    // Clears the texts, the rows and every offset, so a following Read_Parameters and Read_Topics
    // start from the TMQTT defaults.
    m_record = TMQTT{};
    m_length = 0;
}

void MqttBank::Read_Parameters(const ParGenFields& values)
{
    using Key = ParameterKey;
    TMQTT& r = m_record;
    TMQTTPacket_ConnectData& connect = r.Connect_Data;
    // Only the texts are set here; their offsets are not updated until Read_Topics runs the layout
    // pass.
    readBrokerTexts(r, values);
    r.Mode = 2;
    r.Time_Poll = quint32(values.number(Key::MQTT_ASync_Send_Time));
    r.Server_Port = quint16(values.number(Key::MQTT_Server_Port));
    connect.KeepAliveInterval = quint16(values.number(Key::MQTT_Keep_Alive));
    connect.CleanSession = values.flag(Key::MQTT_Clean_Session);
    connect.WillFlag = values.flag(Key::MQTT_WillFlag);
    connect.Will.Retained = values.flag(Key::MQTT_Will_Retained);
    // Without the Will its options go unused: the QoS the window leaves unchosen is not sent.
    connect.Will.QoS =
        values.compiled(Key::MQTT_Will_QoS) ? quint8(values.number(Key::MQTT_Will_QoS)) : 0;

    r.TLS_Flag = values.flag(Key::TLS_Enable);
    r.TLS_Server_Authentication = values.flag(Key::TLS_En_Server_Auth);
    r.TLS_Client_Authentication = values.flag(Key::TLS_En_Client_Auth);
    r.NTP_Server_Poll = quint32(values.number(Key::NTP_Poll_Time));

    r.onconnectFlag = values.flag(Key::MQTT_PublishTopicConnection);
    r.onconnect.reteined = values.flag(Key::MQTT_Connection_Retained);
}

void MqttBank::readBrokerTexts(TMQTT& r, const ParGenFields& values)
{
    using Key = ParameterKey;
    TMQTTPacket_ConnectData& connect = r.Connect_Data;
    r.Server_Address = values.utf8(Key::MQTT_Server_URL);
    connect.ClientID.CString = values.utf8(Key::MQTT_Client_ID);
    connect.Will.TopicName.CString = values.utf8(Key::MQTT_Will_Topic_Name);
    connect.Will.WillMessage.CString = values.utf8(Key::MQTT_Will_Message);
    connect.Username.CString = values.utf8(Key::MQTT_Username);
    connect.Password.CString = values.utf8(Key::MQTT_Password);
    r.TLS_Server_Cert = values.utf8(Key::TLS_Server_Auth_Certificate);
    r.TLS_Client_Cert = values.utf8(Key::TLS_Client_Auth_Certificate);
    r.TLS_Client_Key = values.utf8(Key::TLS_Client_Auth_Key);
    r.TLS_Client_Key_Pass = values.utf8(Key::TLS_Client_Auth_Key_Password);
    r.NTP_Server_Address = values.utf8(Key::NTP_Server_URL);
    r.onconnect.topicName.CString = values.utf8(Key::MQTT_Connection_Topic_Name);
    r.onconnect.conn_message.CString = values.utf8(Key::MQTT_Connection_Message);
}

void MqttBank::Read_Topics(pugi::xml_node root, const QString& origin)
{
    // With a null root no rows are read, yet the layout pass below still runs, so the broker texts
    // get their offsets and the length is set.
    if (root) {
        // Both lists are looked up first: a file without either cannot be compiled at all.
        const pugi::xml_node publish = requiredList(root, "MQTT_Publish", origin);
        const pugi::xml_node subscribe = requiredList(root, "MQTT_Subscribe", origin);
        // Each list keeps its file order. The layout pass puts the subscriptions before the
        // publications, whatever order they are read in here.
        readPublications(publish, origin);
        readSubscriptions(subscribe, origin);
    }
    layout();
}

void MqttBank::readPublications(pugi::xml_node list, const QString& origin)
{
    int rowNumber = 0;
    Xml::forEachElement(list, [&](pugi::xml_node row) {
        // Counted from 1, and used only in error messages.
        ++rowNumber;
        const RowValues v = rowAttributes.read(row);
        const RowNumbers numbers(v, origin, "MQTT_Publish", rowNumber);
        TMQTT_Publish_Data data;
        // The texts go through the same setter that publicationLength(row) uses, so a caller's
        // per-row part matches what the layout pass counts.
        setPublicationTexts(data, {.topic = CompilerXml::view(v[rTopic]),
                                   .templateText = CompilerXml::view(v[rTemplate]),
                                   .mnemonic = CompilerXml::view(v[rMnemonic])});
        data.Retained = isYes(CompilerXml::view(v[rRetained])) ? 1 : 0;
        // A bad QoS throws before this row is appended, so no entry exists for it.
        data.QoS = requiredQoS(v[rQoS], "MQTT_Publish", rowNumber, origin);
        if (isYes(CompilerXml::view(v[rOnChange])))
            data.Options |= TMQTT_Publish_Data::Option_OnChange;
        if (isYes(CompilerXml::view(v[rOnTimer])))
            data.Options |= TMQTT_Publish_Data::Option_OnTimer;
        // Time is read only for a timed row, so a bad Time on an untimed row does not stop the
        // compile.
        if (data.Options & TMQTT_Publish_Data::Option_OnTimer)
            data.Timer = quint32(numbers.trimmedWhole(rTime, U32));
        data.Type_Data = quint16(numbers.dataType());
        // Dimension defaults to 4 and must fit in 16 bits here; Position defaults to 0.
        data.Length = quint16(numbers.whole(rDimension, U16, 4));
        data.Position = quint32(numbers.whole(rPosition, U32, 0));
        m_record.Publish_Data.push_back(std::move(data));
    });
}

void MqttBank::readSubscriptions(pugi::xml_node list, const QString& origin)
{
    int rowNumber = 0;
    Xml::forEachElement(list, [&](pugi::xml_node row) {
        ++rowNumber;
        const RowValues v = rowAttributes.read(row);
        const RowNumbers numbers(v, origin, "MQTT_Subscribe", rowNumber);
        // A subscription is spread over three vectors: Topic_Filters, Topic_Filter_QoS and
        // Subscribe_Data, where index i of each belongs to row i. layout() and Write_Bank3 rely on
        // that pairing.
        TMQTTString filter;
        TMQTT_Subscribe_Data data;
        setSubscriptionTexts(filter, data,
                             {.topic = CompilerXml::view(v[rTopic]),
                              .templateText = CompilerXml::view(v[rTemplate])});
        m_record.Topic_Filters.push_back(std::move(filter));
        m_record.Topic_Filter_QoS.push_back(
            requiredQoS(v[rQoS], "MQTT_Subscribe", rowNumber, origin));
        data.Type_SubData = numbers.dataType();
        // Here Dimension may use all 32 bits, since Length is written as a U32.
        data.Length = quint32(numbers.whole(rDimension, U32, 4));
        data.Position = quint32(numbers.whole(rPosition, U32, 0));
        m_record.Subscribe_Data.push_back(std::move(data));
    });
}

void MqttBank::layout()
{
    // Offsets count from the bank's start, so the first text goes right after the header and the
    // shared empty byte.
    qint64 next = BankLayout::MQTT_Header_Size + 1;
    // A plain text is a bare pointer, and an empty one points at the shared byte. With next at N,
    // a 6-byte server address gets N and moves next to N+7.
    const auto plain = [&next](const QByteArray& text, quint32& offset) {
        offset = text.isEmpty() ? emptyText : quint32(next);
        next += storedLength(text);
    };
    const auto plainWithLength = [&plain](const QByteArray& text, quint32& offset,
                                          quint32& length) {
        plain(text, offset);
        length = quint32(text.size());
    };
    // A descriptor keeps an address and a length. An empty one gets address 0 and length 0 and
    // takes no bytes.
    const auto descriptor = [&next](TMQTTString& text) {
        text.Address = text.CString.isEmpty() ? 0 : quint32(next);
        text.Len = qint32(text.CString.size());
        next += storedLength(text.CString);
    };

    TMQTT& r = m_record;
    TMQTTPacket_ConnectData& connect = r.Connect_Data;
    plain(r.Server_Address, r.Server_Address_Add);
    descriptor(connect.ClientID);
    descriptor(connect.Will.TopicName);
    descriptor(connect.Will.WillMessage);
    descriptor(connect.Username);
    descriptor(connect.Password);
    plainWithLength(r.TLS_Server_Cert, r.TLS_Server_Cert_Add, r.TLS_Server_Cert_Len);
    plainWithLength(r.TLS_Client_Cert, r.TLS_Client_Cert_Add, r.TLS_Client_Cert_Len);
    plainWithLength(r.TLS_Client_Key, r.TLS_Client_Key_Add, r.TLS_Client_Key_Len);
    plain(r.TLS_Client_Key_Pass, r.TLS_Client_Key_Pass_Add);
    plain(r.NTP_Server_Address, r.NTP_Server_Address_Add);
    descriptor(r.onconnect.topicName);
    descriptor(r.onconnect.conn_message);
    // No parameter fills this text, and it is cleared here so it takes no bytes.
    r.topic_answer_dali = TMQTTString{};

    const qint64 subscriptions = qint64(r.Subscribe_Data.size());
    r.Topic_Filter_Count = quint32(subscriptions);
    // With no rows these stay 0, and putPointer writes them as base, which is the value the dump
    // expects for an empty table.
    r.Topic_Filters_Add = r.Topic_Filter_QoS_Add = r.Subscribe_Data_Add = 0;
    if (subscriptions > 0) {
        // Subscriptions are laid out as: the descriptor table, the filter texts, the QoS table at
        // 4 bytes a row, the entry table, then each row's two templates. With 2 rows and the table
        // at T, the filter texts start at T plus twice MQTT_String_Size, and the entries start 8
        // bytes after the QoS table.
        r.Topic_Filters_Add = quint32(next);
        next += BankLayout::MQTT_String_Size * subscriptions;
        // This runs after next has passed the whole descriptor table, so the filter texts follow
        // the table rather than interleaving with it.
        for (TMQTTString& filter : r.Topic_Filters)
            descriptor(filter);
        r.Topic_Filter_QoS_Add = quint32(next);
        r.Subscribe_Data_Add = quint32(next + 4 * subscriptions);
        next += (4 + BankLayout::MQTT_Subscribe_Size) * subscriptions;
        for (TMQTT_Subscribe_Data& data : r.Subscribe_Data) {
            plain(data.Input_Template, data.Input_Template_Add);
            plain(data.Output_Template, data.Output_Template_Add);
        }
    }

    const qint64 publications = qint64(r.Publish_Data.size());
    r.Publish_Topic_Count = quint32(publications);
    r.Publish_Data_Add = 0;
    if (publications > 0) {
        // The publication table comes first, then each row's description, topic, input template
        // and output template, in the order Write_Bank3 writes them.
        r.Publish_Data_Add = quint32(next);
        next += BankLayout::MQTT_Publish_Size * publications;
        for (TMQTT_Publish_Data& data : r.Publish_Data) {
            plain(data.Description, data.Description_Add);
            descriptor(data.Publish_Topic);
            plain(data.Input_Template, data.Input_Template_Add);
            plain(data.Output_Template, data.Output_Template_Add);
        }
    }
    // The same total is summed again from the per-part functions a caller may use, so the assert
    // proves those functions agree with this pass. Q_ASSERT checks only in debug builds.
    m_length = brokerLength(r);
    for (std::size_t i = 0; i < r.Subscribe_Data.size(); ++i)
        m_length += subscriptionLength(r.Topic_Filters[i], r.Subscribe_Data[i]);
    for (const TMQTT_Publish_Data& data : r.Publish_Data)
        m_length += publicationLength(data);
    Q_ASSERT(m_length == next); // the parts add up to the layout
}

qint64 MqttBank::storedLength(const QByteArray& text)
{
    // "abc" takes 4 bytes. An empty text takes none, since it points at the shared byte or has
    // address 0.
    return text.isEmpty() ? 0 : text.size() + 1;
}

qint64 MqttBank::brokerLength(const TMQTT& r)
{
    // The header and the shared empty byte come first. topic_answer_dali adds nothing once the
    // layout pass has cleared it.
    qint64 length = BankLayout::MQTT_Header_Size + 1;
    for (const QByteArray* text : brokerTexts(r))
        length += storedLength(*text);
    return length;
}

qint64 MqttBank::subscriptionLength(const TMQTTString& filter, const TMQTT_Subscribe_Data& data)
{
    // Counts the descriptor in the filter table, 4 bytes of QoS, the entry, then the filter text
    // and both templates.
    return BankLayout::MQTT_String_Size + 4 + BankLayout::MQTT_Subscribe_Size +
           storedLength(filter.CString) + storedLength(data.Input_Template) +
           storedLength(data.Output_Template);
}

qint64 MqttBank::publicationLength(const TMQTT_Publish_Data& data)
{
    return BankLayout::MQTT_Publish_Size + storedLength(data.Description) +
           storedLength(data.Publish_Topic.CString) + storedLength(data.Input_Template) +
           storedLength(data.Output_Template);
}

qint64 MqttBank::subscriptionLength(const TopicRecord& row)
{
    TMQTTString filter;
    TMQTT_Subscribe_Data data;
    // Scratch structs are filled by the same setter the reader uses, so line-break removal and the
    // text conversion count exactly as they do in a compile.
    setSubscriptionTexts(filter, data, row);
    return subscriptionLength(filter, data);
}

qint64 MqttBank::publicationLength(const TopicRecord& row)
{
    TMQTT_Publish_Data data;
    setPublicationTexts(data, row);
    return publicationLength(data);
}

void MqttBank::setPublicationTexts(TMQTT_Publish_Data& data, const TopicRecord& row)
{
    // Line breaks are dropped from the topic and the template, but not from the description.
    data.Publish_Topic.CString = Remove_Line_Breaks(bankText(row.topic));
    data.Output_Template = Remove_Line_Breaks(bankText(row.templateText));
    data.Description = bankText(row.mnemonic);
}

void MqttBank::setSubscriptionTexts(TMQTTString& filter, TMQTT_Subscribe_Data& data,
                                    const TopicRecord& row)
{
    filter.CString = Remove_Line_Breaks(bankText(row.topic));
    // Kept as it stands, line breaks included, unlike a publication's.
    data.Input_Template = bankText(row.templateText);
}

qint64 MqttBank::Write_Bank3(quint32 base, ByteWriter& bank3) const
{
    const TMQTT& r = m_record;
    const TMQTTPacket_ConnectData& connect = r.Connect_Data;
    // Lengths are measured from here, so the writer need not be empty when the bank starts.
    const qint64 start = bank3.position();

    // Fields go in the fixed header order that the dump reads back at fixed offsets. Struct_ID,
    // Struct_Version, MQTTVersion and the onconnect QoS are not set in this file and keep the
    // values the record was built with.
    bank3.putU32(r.Mode);
    bank3.putU32(r.Time_Poll);
    putPointer(bank3, base, r.Server_Address_Add);
    bank3.putU16(r.Server_Port);
    bank3.putBytes(QByteArrayView(connect.Struct_ID.data(), 4));
    bank3.putI32(connect.Struct_Version);
    bank3.putU8(connect.MQTTVersion);
    Put_MQTTString(bank3, connect.ClientID, base);
    bank3.putU16(connect.KeepAliveInterval);
    bank3.putU8(connect.CleanSession);
    bank3.putU8(connect.WillFlag);
    bank3.putBytes(QByteArrayView(connect.Will.Struct_ID.data(), 4));
    bank3.putI32(connect.Will.Struct_Version);
    Put_MQTTString(bank3, connect.Will.TopicName, base);
    Put_MQTTString(bank3, connect.Will.WillMessage, base);
    bank3.putU8(connect.Will.Retained);
    bank3.putU8(connect.Will.QoS);
    Put_MQTTString(bank3, connect.Username, base);
    Put_MQTTString(bank3, connect.Password, base);
    bank3.putU32(r.Topic_Filter_Count);
    putPointer(bank3, base, r.Topic_Filters_Add);
    putPointer(bank3, base, r.Topic_Filter_QoS_Add);
    putPointer(bank3, base, r.Subscribe_Data_Add);
    bank3.putU32(r.Publish_Topic_Count);
    putPointer(bank3, base, r.Publish_Data_Add);
    bank3.putU32(r.TLS_Flag);
    bank3.putU32(r.TLS_Server_Authentication);
    putPointer(bank3, base, r.TLS_Server_Cert_Add);
    bank3.putU32(r.TLS_Server_Cert_Len);
    bank3.putU32(r.TLS_Client_Authentication);
    putPointer(bank3, base, r.TLS_Client_Cert_Add);
    bank3.putU32(r.TLS_Client_Cert_Len);
    putPointer(bank3, base, r.TLS_Client_Key_Add);
    bank3.putU32(r.TLS_Client_Key_Len);
    bank3.putU32(r.TLS_Client_Key_Password);
    putPointer(bank3, base, r.TLS_Client_Key_Pass_Add);
    putPointer(bank3, base, r.NTP_Server_Address_Add);
    bank3.putU32(r.NTP_Server_Poll);
    bank3.putU8(r.onconnectFlag);
    Put_MQTTString(bank3, r.onconnect.topicName, base);
    Put_MQTTString(bank3, r.onconnect.conn_message, base);
    bank3.putU8(r.onconnect.reteined);
    bank3.putU8(r.onconnect.qos);
    Put_MQTTString(bank3, r.topic_answer_dali, base);
    Q_ASSERT(bank3.position() - start == BankLayout::MQTT_Header_Size);
    // Every empty plain text points at this byte, so it must come right after the header, at the
    // offset layout() assumed.
    bank3.putU8(0); // the shared empty string

    // Each text lands on the offset layout() gave it only because both walk brokerTexts' order.
    for (const QByteArray* text : brokerTexts(r))
        Put_UTF8_String(bank3, *text);

    // The order matches layout(): filter descriptors, filter texts, QoS values, entries, then the
    // templates row by row.
    if (!r.Subscribe_Data.empty()) {
        for (const TMQTTString& filter : r.Topic_Filters)
            Put_MQTTString(bank3, filter, base);
        for (const TMQTTString& filter : r.Topic_Filters)
            Put_UTF8_String(bank3, filter.CString);
        for (const qint32 qos : r.Topic_Filter_QoS)
            bank3.putI32(qos);
        for (const TMQTT_Subscribe_Data& data : r.Subscribe_Data) {
            bank3.putU32(data.Position);
            bank3.putU32(data.Length);
            bank3.putU32(data.Type_SubData);
            putPointer(bank3, base, data.Input_Template_Add);
            putPointer(bank3, base, data.Output_Template_Add);
            bank3.putU32(data.IP_Address);
            bank3.putU16(data.Port);
            bank3.putU8(data.Proto);
        }
        for (const TMQTT_Subscribe_Data& data : r.Subscribe_Data) {
            Put_UTF8_String(bank3, data.Input_Template);
            Put_UTF8_String(bank3, data.Output_Template);
        }
    }

    if (!r.Publish_Data.empty()) {
        // All entries come first, then all the texts after the last entry, as layout() counted
        // them.
        for (const TMQTT_Publish_Data& data : r.Publish_Data) {
            putPointer(bank3, base, data.Description_Add);
            Put_MQTTString(bank3, data.Publish_Topic, base);
            bank3.putU8(data.Retained);
            bank3.putI32(data.QoS);
            putPointer(bank3, base, data.Input_Template_Add);
            putPointer(bank3, base, data.Output_Template_Add);
            bank3.putU32(data.Source_IP_Address);
            bank3.putU32(data.Position);
            bank3.putU16(data.Length);
            bank3.putU16(data.Type_Data);
            bank3.putU32(data.Timer);
            bank3.putU32(data.Options);
        }
        for (const TMQTT_Publish_Data& data : r.Publish_Data) {
            Put_UTF8_String(bank3, data.Description);
            Put_UTF8_String(bank3, data.Publish_Topic.CString);
            Put_UTF8_String(bank3, data.Input_Template);
            Put_UTF8_String(bank3, data.Output_Template);
        }
    }
    const qint64 length = bank3.position() - start;
    Q_ASSERT(length == m_length); // every pointer the layout gave lands on its target
    return length;
}
