// Configurations changed at random, with a fixed seed, in the values the compiler takes from
// their files: what the check passes is compiled, and compiled to the values typed, field by
// field as the bank decoder reads them back; what the compiler refuses, the check refuses.

#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "compiler/BankDump.h"
#include "configuration/ConfigurationFolder.h"
#include "iodd/TIODD.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/PortLayout.h"
#include "texts/TextTable.h"

#include "support/TestConfigurations.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace {

using TestConfigurations::ParGenName;
using TestConfigurations::SetAccessName;
using TestConfigurations::TopicName;

// The values a user, a script or a slip of the keyboard may leave in a field.
const std::vector<std::string>& valuePool()
{
    static const std::vector<std::string> pool{"",
                                               "0",
                                               "1",
                                               "2",
                                               "3",
                                               "-1",
                                               "01",
                                               "7",
                                               "8",
                                               "255",
                                               "256",
                                               "300",
                                               "1440",
                                               "1441",
                                               "65535",
                                               "65536",
                                               "65566",
                                               "70000",
                                               "10000000",
                                               "10000001",
                                               "2147483647",
                                               "4294967295",
                                               "4294967296",
                                               "-5",
                                               "abc",
                                               "1.5",
                                               "1,5",
                                               "0.25",
                                               "3.5e38",
                                               "-1e300",
                                               "1e-46",
                                               " 5",
                                               "\xc4\x80lpha",
                                               "\xc3\xa9t\xc3\xa9",
                                               "\xe2\x82\xac",
                                               "administrator",
                                               "Sup3rSecretPW",
                                               "seven77",
                                               "abcdefghijklmnopqrstuvwxyz0123456789A",
                                               "demo/#",
                                               "demo/a+",
                                               "$SYS/x",
                                               "demo/+/x",
                                               "demo//x",
                                               "Y",
                                               "N",
                                               "y",
                                               "True",
                                               "Double",
                                               "Int",
                                               "float",
                                               "Base64",
                                               "String",
                                               "gw40512-a1-2a",
                                               "GW40512-A1-8A",
                                               "GW40512-X"};
    return pool;
}

// The elements of ParGen.xml that reach a bank.
const std::vector<const char*>& compiledParameters()
{
    static const std::vector<const char*> names{"Eth_Conn_Device_Name",
                                                "Eth_Conn_DHCP_Cable",
                                                "Eth_Conn_DHCP_WiFi",
                                                "Eth_Conn_Enable_DNS",
                                                "Eth_Conn_Primary_DNS1",
                                                "Eth_Conn_Primary_DNS4",
                                                "Eth_Conn_Secondary_DNS2",
                                                "Eth_Conn_Secondary_DNS3",
                                                "IOLink_SelectDevice",
                                                "Ethernet_IP1",
                                                "Ethernet_IP4",
                                                "Ethernet_SM2",
                                                "Ethernet_SM4",
                                                "Ethernet_GAT1",
                                                "Ethernet_GAT3",
                                                "Ethernet_EN_GAT",
                                                "MQTT_Server_URL",
                                                "MQTT_Server_Port",
                                                "MQTT_Client_ID",
                                                "MQTT_Keep_Alive",
                                                "MQTT_Clean_Session",
                                                "MQTT_WillFlag",
                                                "MQTT_Will_Topic_Name",
                                                "MQTT_Will_Message",
                                                "MQTT_Will_Retained",
                                                "MQTT_Will_QoS",
                                                "MQTT_PublishTopicConnection",
                                                "MQTT_Connection_Topic_Name",
                                                "MQTT_Connection_Message",
                                                "MQTT_Connection_Retained",
                                                "MQTT_Username",
                                                "MQTT_Password",
                                                "MQTT_ASync_Send_Time",
                                                "TLS_Enable",
                                                "TLS_En_Server_Auth",
                                                "TLS_En_Client_Auth",
                                                "TLS_Client_Auth_Key_Password",
                                                "NTP_Server_URL",
                                                "NTP_Poll_Time",
                                                "WebServer_Username",
                                                "WebServer_Password"};
    return names;
}

const std::vector<const char*>& topicAttributes()
{
    static const std::vector<const char*> names{"Topic",     "Retained", "QoS",      "DataType",
                                                "Dimension", "Position", "Template", "OnChange",
                                                "OnTimer",   "Time",     "Mnemonic"};
    return names;
}

const std::vector<const char*>& channelAttributes()
{
    static const std::vector<const char*> names{"TimeOut", "Pin2Pos", "Pin2Bit", "Pin4Pos",
                                                "Pin4Bit"};
    return names;
}

const std::vector<const char*>& processDataAttributes()
{
    static const std::vector<const char*> names{"Gradient", "Offset", "Position", "Bit",
                                                "BitLength"};
    return names;
}

const std::vector<const char*>& eventAttributes()
{
    static const std::vector<const char*> names{"TimeOut", "Code", "Position", "Bit"};
    return names;
}

// ---- the files as this test reads them, independently of the tool's readers ----

std::string_view textOf(const char* text)
{
    return text ? std::string_view(text) : std::string_view();
}

std::optional<long long> wholeNumber(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The number a field holds for a text: its default when the text is empty. A text that is no
// whole number has no value the field could hold: the compile must have been refused.
long long numberOr(std::string_view text, long long fallback)
{
    if (text.empty())
        return fallback;
    const std::optional<long long> value = wholeNumber(text);
    EXPECT_TRUE(value) << "compiled although \"" << text << "\" is no whole number";
    return value.value_or(fallback);
}

bool flagOn(std::string_view text)
{
    return wholeNumber(text) == 1;
}

std::string trimmedUpper(std::string_view text)
{
    while (!text.empty() && quint8(text.front()) <= 0x20)
        text.remove_prefix(1);
    while (!text.empty() && quint8(text.back()) <= 0x20)
        text.remove_suffix(1);
    std::string upper(text);
    for (char& c : upper)
        c = c >= 'a' && c <= 'z' ? char(c - 32) : c;
    return upper;
}

QByteArray withoutLineBreaks(std::string_view text)
{
    QByteArray bytes(text.data(), qsizetype(text.size()));
    bytes.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return bytes;
}

QByteArray bytesOf(std::string_view text)
{
    return QByteArray(text.data(), qsizetype(text.size()));
}

class Parameters final {
public:
    explicit Parameters(pugi::xml_node root)
        : m_root(root)
    {}

    std::string_view text(const char* name) const
    {
        return textOf(m_root.child(name).child_value());
    }
    long long number(const char* name, long long fallback) const
    {
        return numberOr(text(name), fallback);
    }
    bool on(const char* name) const { return flagOn(text(name)); }
    QString octets(const char* prefix, std::array<int, 4> defaults) const
    {
        QStringList parts;
        for (int i = 0; i < 4; ++i) {
            const std::string name = prefix + std::to_string(i + 1);
            parts.append(QString::number(number(name.c_str(), defaults[std::size_t(i)])));
        }
        return parts.join(u'.');
    }

private:
    pugi::xml_node m_root;
};

// Bank 1 as the decoder reads it against the parameters typed.
void expectBank1(const QByteArray& bank, const Parameters& p)
{
    const QJsonObject dump = BankDump::decode(1, bank).json();
    const auto shown = [&dump](const char* key) { return dump.value(QLatin1String(key)); };
    EXPECT_EQ(shown("ip_address").toString(), p.octets("Ethernet_IP", {192, 168, 0, 10}));
    EXPECT_EQ(shown("subnet_mask").toString(), p.octets("Ethernet_SM", {255, 255, 255, 0}));
    EXPECT_EQ(shown("gateway").toString(), p.on("Ethernet_EN_GAT")
                                               ? p.octets("Ethernet_GAT", {192, 168, 0, 1})
                                               : QStringLiteral("255.255.255.255"));
    const bool dns = p.on("Eth_Conn_Enable_DNS");
    EXPECT_EQ(shown("primary_dns").toString(),
              dns ? p.octets("Eth_Conn_Primary_DNS", {8, 8, 8, 8}) : QStringLiteral("0.0.0.0"));
    EXPECT_EQ(shown("secondary_dns").toString(),
              dns ? p.octets("Eth_Conn_Secondary_DNS", {8, 8, 4, 4}) : QStringLiteral("0.0.0.0"));
    EXPECT_EQ(shown("dhcp_cable").toBool(), p.on("Eth_Conn_DHCP_Cable"));
    EXPECT_EQ(shown("dhcp_wifi").toBool(), p.on("Eth_Conn_DHCP_WiFi"));
    for (const auto& [key, element] : {std::pair{"device_name", "Eth_Conn_Device_Name"},
                                       std::pair{"web_username", "WebServer_Username"},
                                       std::pair{"web_password", "WebServer_Password"}}) {
        EXPECT_EQ(shown(key).toString(), QString::fromUtf8(bytesOf(p.text(element)))) << key;
    }
}

// The broker record of bank 3 against the parameters typed.
void expectBroker(const TMQTT& r, const Parameters& p)
{
    const TMQTTPacket_ConnectData& c = r.Connect_Data;
    EXPECT_EQ(r.Time_Poll, p.number("MQTT_ASync_Send_Time", 10));
    EXPECT_EQ(r.Server_Address, bytesOf(p.text("MQTT_Server_URL")));
    EXPECT_EQ(r.Server_Port, p.number("MQTT_Server_Port", 1883));
    EXPECT_EQ(c.ClientID.CString, bytesOf(p.text("MQTT_Client_ID")));
    EXPECT_EQ(c.KeepAliveInterval, p.number("MQTT_Keep_Alive", 0));
    EXPECT_EQ(c.CleanSession != 0, p.on("MQTT_Clean_Session"));
    EXPECT_EQ(c.WillFlag != 0, p.on("MQTT_WillFlag"));
    if (c.WillFlag) {
        EXPECT_EQ(c.Will.TopicName.CString, bytesOf(p.text("MQTT_Will_Topic_Name")));
        EXPECT_EQ(c.Will.WillMessage.CString, bytesOf(p.text("MQTT_Will_Message")));
        EXPECT_EQ(c.Will.Retained != 0, p.on("MQTT_Will_Retained"));
        EXPECT_EQ(c.Will.QoS, p.number("MQTT_Will_QoS", 0));
    }
    EXPECT_EQ(c.Username.CString, bytesOf(p.text("MQTT_Username")));
    EXPECT_EQ(c.Password.CString, bytesOf(p.text("MQTT_Password")));
    EXPECT_EQ(r.TLS_Flag != 0, p.on("TLS_Enable"));
    EXPECT_EQ(r.TLS_Server_Authentication != 0, p.on("TLS_En_Server_Auth"));
    EXPECT_EQ(r.TLS_Client_Authentication != 0, p.on("TLS_En_Client_Auth"));
    EXPECT_EQ(r.TLS_Server_Cert, bytesOf(p.text("TLS_Server_Auth_Certificate")));
    EXPECT_EQ(r.TLS_Client_Cert, bytesOf(p.text("TLS_Client_Auth_Certificate")));
    EXPECT_EQ(r.TLS_Client_Key, bytesOf(p.text("TLS_Client_Auth_Key")));
    EXPECT_EQ(r.TLS_Client_Key_Pass, bytesOf(p.text("TLS_Client_Auth_Key_Password")));
    EXPECT_EQ(r.NTP_Server_Address, bytesOf(p.text("NTP_Server_URL")));
    EXPECT_EQ(r.NTP_Server_Poll, p.number("NTP_Poll_Time", 1000));
    EXPECT_EQ(r.onconnectFlag != 0, p.on("MQTT_PublishTopicConnection"));
    if (r.onconnectFlag) {
        EXPECT_EQ(r.onconnect.topicName.CString, bytesOf(p.text("MQTT_Connection_Topic_Name")));
        EXPECT_EQ(r.onconnect.conn_message.CString, bytesOf(p.text("MQTT_Connection_Message")));
        EXPECT_EQ(r.onconnect.reteined != 0, p.on("MQTT_Connection_Retained"));
    }
}

long long dataTypeCode(std::string_view text)
{
    const std::string type = trimmedUpper(text);
    if (type == "INT")
        return 1;
    if (type == "FLOAT")
        return 2;
    if (type == "BASE64")
        return 3;
    EXPECT_TRUE(type.empty() || type == "STRING") << "compiled the data type \"" << text << '"';
    return 0;
}

bool isYes(std::string_view text)
{
    return trimmedUpper(text) == "Y";
}

void expectTopics(const TMQTT& r, pugi::xml_node root)
{
    std::size_t row = 0;
    for (const pugi::xml_node element : root.child("MQTT_Publish").children()) {
        SCOPED_TRACE(testing::Message() << "publish row " << row + 1);
        ASSERT_LT(row, r.Publish_Data.size());
        const TMQTT_Publish_Data& d = r.Publish_Data[row++];
        const auto a = [&element](const char* name) {
            return textOf(element.attribute(name).value());
        };
        EXPECT_EQ(d.Publish_Topic.CString, withoutLineBreaks(a("Topic")));
        EXPECT_EQ(d.Output_Template, withoutLineBreaks(a("Template")));
        EXPECT_EQ(d.Description, bytesOf(a("Mnemonic")));
        EXPECT_EQ(d.Retained != 0, isYes(a("Retained")));
        EXPECT_EQ(d.QoS, numberOr(a("QoS"), -1));
        EXPECT_EQ(d.Type_Data, dataTypeCode(a("DataType")));
        EXPECT_EQ(d.Length, numberOr(a("Dimension"), 4));
        EXPECT_EQ(d.Position, numberOr(a("Position"), 0));
        const bool onTimer = isYes(a("OnTimer"));
        EXPECT_EQ((d.Options & TMQTT_Publish_Data::Option_OnChange) != 0, isYes(a("OnChange")));
        EXPECT_EQ((d.Options & TMQTT_Publish_Data::Option_OnTimer) != 0, onTimer);
        if (onTimer) {
            std::string time(a("Time"));
            time = time.substr(0, time.find_last_not_of(" \t") + 1);
            time.erase(0, time.find_first_not_of(" \t") == std::string::npos
                              ? time.size()
                              : time.find_first_not_of(" \t"));
            EXPECT_EQ(d.Timer, numberOr(time, 0));
        }
    }
    EXPECT_EQ(row, r.Publish_Data.size());
    row = 0;
    for (const pugi::xml_node element : root.child("MQTT_Subscribe").children()) {
        SCOPED_TRACE(testing::Message() << "subscribe row " << row + 1);
        ASSERT_LT(row, r.Subscribe_Data.size());
        const TMQTT_Subscribe_Data& d = r.Subscribe_Data[row];
        const auto a = [&element](const char* name) {
            return textOf(element.attribute(name).value());
        };
        EXPECT_EQ(r.Topic_Filters[row].CString, withoutLineBreaks(a("Topic")));
        EXPECT_EQ(r.Topic_Filter_QoS[row], numberOr(a("QoS"), -1));
        EXPECT_EQ(d.Input_Template, bytesOf(a("Template")));
        EXPECT_EQ(d.Type_SubData, dataTypeCode(a("DataType")));
        EXPECT_EQ(d.Length, numberOr(a("Dimension"), 4));
        EXPECT_EQ(d.Position, numberOr(a("Position"), 0));
        ++row;
    }
    EXPECT_EQ(row, r.Subscribe_Data.size());
}

// A gradient as typed, with "," or "." as its separator.
float gradientOf(std::string_view text)
{
    std::string normal(text);
    for (char& c : normal)
        c = c == ',' ? '.' : c;
    const std::size_t start = normal.find_first_not_of(' ');
    const std::size_t end = normal.find_last_not_of(' ');
    normal = start == std::string::npos ? std::string() : normal.substr(start, end - start + 1);
    float value = 0;
    const auto [last, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    const bool exact = error == std::errc() && last == normal.data() + normal.size() &&
                       std::isfinite(value) &&
                       (value != 0 || normal.find_first_of("123456789") == std::string::npos);
    EXPECT_TRUE(exact) << "compiled the gradient \"" << text << '"';
    return value;
}

void expectProcessData(const std::vector<TIO_Link_Process_Data>& records, pugi::xml_node list)
{
    std::size_t k = 0;
    for (const pugi::xml_node element : list.children()) {
        SCOPED_TRACE(testing::Message() << list.name() << " record " << k + 1);
        ASSERT_LT(k, records.size());
        const TIO_Link_Process_Data& d = records[k++];
        const auto a = [&element](const char* name) {
            return textOf(element.attribute(name).value());
        };
        if (!a("Gradient").empty()) {
            EXPECT_EQ(d.gradient, gradientOf(a("Gradient")));
        }
        EXPECT_EQ(d.offset, numberOr(a("Offset"), 0));
        EXPECT_EQ(d.Position, numberOr(a("Position"), 0));
        EXPECT_EQ(d.Bit, numberOr(a("Bit"), 0));
        if (!a("BitLength").empty()) {
            EXPECT_EQ(d.bit_length, numberOr(a("BitLength"), 0));
        }
    }
    EXPECT_EQ(k, records.size());
}

void expectChannels(const std::vector<BankDump::Channel>& channels, pugi::xml_node root)
{
    std::vector<pugi::xml_node> elements;
    for (const pugi::xml_node element : root.child("IO-Link_Channels").children())
        elements.push_back(element);
    for (const BankDump::Channel& channel : channels) {
        SCOPED_TRACE(testing::Message() << "channel " << channel.entry.channelNumber);
        ASSERT_LE(std::size_t(channel.entry.channelNumber), elements.size());
        const pugi::xml_node element = elements[std::size_t(channel.entry.channelNumber - 1)];
        const pugi::xml_node file = element.child("IODD_File");
        const auto a = [&file](const char* name) { return textOf(file.attribute(name).value()); };
        const ChannelEntry& e = channel.entry;
        EXPECT_EQ(e.pin2Pos, numberOr(a("Pin2Pos"), 0));
        EXPECT_EQ(e.pin2Bit, numberOr(a("Pin2Bit"), 0));
        EXPECT_EQ(e.pin4Pos, numberOr(a("Pin4Pos"), 0));
        EXPECT_EQ(e.pin4Bit, numberOr(a("Pin4Bit"), 0));
        if (e.pin4Mode != 0)
            continue;
        EXPECT_EQ(e.timeOut, numberOr(a("TimeOut"), 0));
        if (channel.lists.List_ProDataIn.empty() && channel.lists.List_ProDataOut.empty() &&
            channel.lists.List_Events.empty())
            continue;
        const pugi::xml_node processData = element.child("ProcessData");
        expectProcessData(channel.lists.List_ProDataIn, processData.child("ProcessDataIn"));
        expectProcessData(channel.lists.List_ProDataOut, processData.child("ProcessDataOut"));
        std::size_t k = 0;
        for (const pugi::xml_node event : element.child("Events").children()) {
            if (textOf(event.attribute("Enable").value()) != "True")
                continue;
            SCOPED_TRACE(testing::Message() << "event " << k + 1);
            ASSERT_LT(k, channel.lists.List_Events.size());
            const TIO_Link_Event& v = channel.lists.List_Events[k++];
            const auto b = [&event](const char* name) {
                return textOf(event.attribute(name).value());
            };
            EXPECT_EQ(v.time, numberOr(b("TimeOut"), 0));
            EXPECT_EQ(v.code, numberOr(b("Code"), 0));
            EXPECT_EQ(v.position, numberOr(b("Position"), 0));
            EXPECT_EQ(v.bit_address, numberOr(b("Bit"), 0));
        }
        EXPECT_EQ(k, channel.lists.List_Events.size());
    }
}

// ---- the mutations ----

struct Documents {
    pugi::xml_document parGen;
    pugi::xml_document setAccess;
    pugi::xml_document topics;
};

void load(pugi::xml_document& document, const QString& path)
{
    const QByteArray bytes = TestSupport::readFile(path);
    ASSERT_TRUE(document.load_buffer(bytes.constData(), std::size_t(bytes.size())))
        << path.toStdString();
}

void save(const pugi::xml_document& document, const QString& path)
{
    std::ostringstream out;
    document.save(out, "", pugi::format_raw | pugi::format_no_declaration);
    TestSupport::writeFile(path, QByteArray::fromStdString(out.str()));
}

// Sets one value of the files to one of the pool, and says which.
std::string mutate(Documents& files, std::mt19937& random)
{
    const auto pick = [&random](std::size_t count) {
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    const std::string& value = valuePool()[pick(valuePool().size())];
    switch (pick(3)) {
    case 0: {
        const char* name = compiledParameters()[pick(compiledParameters().size())];
        pugi::xml_node root = files.parGen.document_element();
        pugi::xml_node element = root.child(name) ? root.child(name) : root.append_child(name);
        element.text().set(value.c_str());
        return std::string("ParGen.xml ") + name + " = \"" + value + '"';
    }
    case 1: {
        std::vector<pugi::xml_node> rows;
        for (const char* list : {"MQTT_Publish", "MQTT_Subscribe"}) {
            for (const pugi::xml_node row : files.topics.document_element().child(list).children())
                rows.push_back(row);
        }
        pugi::xml_node row = rows[pick(rows.size())];
        const char* name = topicAttributes()[pick(topicAttributes().size())];
        (row.attribute(name) ? row.attribute(name) : row.append_attribute(name))
            .set_value(value.c_str());
        return std::string("MQTT_Set_Topic.xml ") + row.parent().name() + ' ' + name + " = \"" +
               value + '"';
    }
    default: {
        std::vector<std::pair<pugi::xml_node, const std::vector<const char*>*>> records;
        for (const pugi::xml_node channel :
             files.setAccess.document_element().child("IO-Link_Channels").children()) {
            const pugi::xml_node file = channel.child("IODD_File");
            if (textOf(file.attribute("Pin4Mode").value()) != "IO-Link")
                continue;
            records.emplace_back(file, &channelAttributes());
            for (const char* list : {"ProcessDataIn", "ProcessDataOut"}) {
                for (const pugi::xml_node record :
                     channel.child("ProcessData").child(list).children())
                    records.emplace_back(record, &processDataAttributes());
            }
            for (const pugi::xml_node event : channel.child("Events").children())
                records.emplace_back(event, &eventAttributes());
        }
        auto [record, names] = records[pick(records.size())];
        const char* name = (*names)[pick(names->size())];
        (record.attribute(name) ? record.attribute(name) : record.append_attribute(name))
            .set_value(value.c_str());
        return std::string("IOLink_SetAccess.xml ") + record.name() + ' ' + name + " = \"" + value +
               '"';
    }
    }
}

// A configuration folder and its application folder, copied afresh for each mutation.
struct Original {
    QString conf;
    QString app;
};

void runMutations(const Original& original, unsigned seed, int count)
{
    TextTable texts;
    texts.Fill_Default_Texts();
    std::mt19937 random(seed);
    int passed = 0;
    for (int i = 0; i < count; ++i) {
        QTemporaryDir work;
        const QString conf = work.filePath(QStringLiteral("Conf"));
        TestConfigurations::copyFolder(original.conf, conf);
        Documents files;
        load(files.parGen, conf + u'/' + ParGenName);
        load(files.setAccess, conf + u'/' + SetAccessName);
        load(files.topics, conf + u'/' + TopicName);
        std::string what = mutate(files, random);
        if (random() % 3 == 0)
            what += "; " + mutate(files, random);
        save(files.parGen, conf + u'/' + ParGenName);
        save(files.setAccess, conf + u'/' + SetAccessName);
        save(files.topics, conf + u'/' + TopicName);
        SCOPED_TRACE(testing::Message() << "mutation " << i + 1 << ": " << what);

        const ConfigurationFolder folder(conf, original.app);
        const ConfigurationFolder::Check check = folder.check(texts, u'.');
        BankCompiler unchecked;
        bool compiled = true;
        try {
            unchecked.Compile_Banks(folder.sources());
        } catch (const KtError&) {
            compiled = false;
        }
        if (!compiled) {
            EXPECT_FALSE(check.passed()) << "the check passed what the compiler refuses";
            continue;
        }
        if (!check.passed())
            continue;
        ++passed;
        for (int bank = 1; bank <= BankCompiler::Bank_Count; ++bank)
            EXPECT_EQ(check.banks.bank(bank), unchecked.bank(bank)) << "bank " << bank;
        expectBank1(check.banks.bank(1), Parameters(files.parGen.document_element()));
        const BankDump bank3 = BankDump::decode(3, check.banks.bank(3));
        EXPECT_TRUE(bank3.verified());
        expectBroker(bank3.broker(), Parameters(files.parGen.document_element()));
        expectTopics(bank3.broker(), files.topics.document_element());
        const BankDump bank2 = BankDump::decode(2, check.banks.bank(2));
        EXPECT_TRUE(bank2.verified());
        expectChannels(bank2.channels(), files.setAccess.document_element());
    }
    // Not a figure to keep: a pool that leaves nothing passing tests nothing.
    EXPECT_GT(passed, count / 10);
}

TEST(MutatedConfiguration, TheExampleCompilesWhatItsCheckPassesValueByValue)
{
    QTemporaryDir app;
    const QString staDef = app.filePath(QStringLiteral("IOLink_StaDef"));
    QDir().mkpath(staDef);
    for (const QString& name : {TIODD::StandardDefinitions11, TIODD::StandardDefinitions101})
        QFile::copy(TestSupport::dataPath(QStringLiteral("iodd/stddef/") + name),
                    staDef + u'/' + name);
    runMutations({QStringLiteral(KT_EXAMPLES_DIR "/SimDemo"), app.path()}, 20261214, 250);
}

// Four devices, TLS with both authentications, a broker account, gateway and DNS.
TEST(MutatedConfiguration, FourDevicesWithTlsCompileWhatTheirCheckPassesValueByValue)
{
    const TestConfigurations::Configurations configurations;
    configurations.editChannels([](IoLinkConfiguration& configuration) {
        EXPECT_EQ(configuration.Insert_IODD_File(4, QStringLiteral("EightEvents.xml")),
                  IoLinkConfiguration::InsertResult::Inserted);
        configuration.setPin4Mode(4, QStringLiteral("IO-Link"));
    });
    configurations.editParameters([](ParameterSet& p) {
        using Key = ParameterKey;
        const QString certificate = QStringLiteral(
            "-----BEGIN CERTIFICATE-----\nTUlJQmtUQ0NBVGVnQXdJQkFnSVVYWVo=\n-----END "
            "CERTIFICATE-----\n");
        for (const auto& [key, text] :
             {std::pair{Key::TLS_Enable, QStringLiteral("1")},
              std::pair{Key::TLS_En_Server_Auth, QStringLiteral("1")},
              std::pair{Key::TLS_En_Client_Auth, QStringLiteral("1")},
              std::pair{Key::TLS_Server_Auth_Certificate, certificate},
              std::pair{Key::TLS_Client_Auth_Certificate, certificate},
              std::pair{Key::TLS_Client_Auth_Key,
                        QStringLiteral("-----BEGIN PRIVATE KEY-----\nc2VjcmV0\n-----END "
                                       "PRIVATE KEY-----\n")},
              std::pair{Key::TLS_Client_Auth_Key_Password, QStringLiteral("k3y-pass")},
              std::pair{Key::MQTT_Username, QStringLiteral("plant")},
              std::pair{Key::MQTT_Password, QStringLiteral("br0ker-pass")},
              std::pair{Key::MQTT_Server_Port, QStringLiteral("8883")},
              std::pair{Key::Ethernet_EN_GAT, QStringLiteral("1")},
              std::pair{Key::Eth_Conn_Enable_DNS, QStringLiteral("1")},
              std::pair{Key::WebServer_Username, QStringLiteral("admin")},
              std::pair{Key::WebServer_Password, QStringLiteral("pw")}})
            p.setValue(key, text);
    });
    runMutations({configurations.after(), configurations.app()}, 34, 150);
}

} // namespace
