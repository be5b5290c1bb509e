/*
 * Checks each ParGen.xml field the compiler puts into banks 1 and 3 against a table from
 * fieldCases: per key, values that must pass and come back unchanged, values that must be refused,
 * the value an empty element compiles to, a getter that reads the field from the decoded banks,
 * and the switches that must be on. The fixture rewrites one Conf folder's ParGen.xml by patching
 * the SimDemo example's text element by element. It then runs either ConfigurationFolder's check
 * or BankCompiler alone, and wraps the decoded banks in Dumps for the getters. Each write starts
 * again from the example, so cases do not carry values into one another.
 */
#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "compiler/BankDump.h"
#include "configuration/ConfigurationFolder.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

#include "support/TestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

// Every field of bank 1 and of bank 3's broker record that the compiler takes from ParGen.xml:
// its limits and one value past each. A value at a limit passes the check and the decoded bank
// shows exactly it; a value past it is refused by the check and by the compiler; an empty
// element compiles to its default.
namespace {

using Key = ParameterKey;

// The banks a check compiled, decoded as dump-bank decodes them.
struct Dumps {
    // Decoded bank 1, whose fields are read through its JSON, and bank 3, whose broker record is
    // read as a struct.
    BankDump bank1;
    BankDump bank3;

    // A missing or non-string member gives an empty string, since QJsonValue::toString defaults to
    // empty.
    QString text(const char* field) const
    {
        return bank1.json().value(QLatin1String(field)).toString();
    }
    // Rendered as "1" or "0" so it compares with the flag text written into ParGen.xml; a missing
    // or non-boolean member reads as "0".
    QString flag(const char* field) const
    {
        return bank1.json().value(QLatin1String(field)).toBool() ? QStringLiteral("1")
                                                                 : QStringLiteral("0");
    }
    // Byte `index` of a dotted address of bank 1.
    QString octet(const char* field, int index) const
    {
        return text(field).split(u'.').value(index);
    }
    const TMQTT& broker() const { return bank3.broker(); }
};

using Shown = std::function<QString(const Dumps&)>;

// Goes through qint64 so unsigned 32-bit fields print without wrapping: 4294967295 stays
// 4294967295.
Shown number(std::function<qint64(const TMQTT&)> field)
{
    return [field](const Dumps& d) { return QString::number(field(d.broker())); };
}

// Text fields of bank 3 are byte arrays, read back as UTF-8.
Shown utf8(std::function<QByteArray(const TMQTT&)> field)
{
    return [field](const Dumps& d) { return QString::fromUtf8(field(d.broker())); };
}

struct FieldCase {
    Key key;
    std::vector<QString> atLimits;   // each compiles and is shown as it stands
    std::vector<QString> pastLimits; // each refused
    QString shownEmpty;              // an empty element
    // Turns the decoded banks into the text the element would have held, so it can be compared
    // with the written value.
    Shown shown;
    std::vector<Key> switchedOn = {}; // the switches that make the compile take the field
};

std::vector<FieldCase> fieldCases()
{
    using namespace Qt::StringLiterals;
    const auto bank1Flag = [](const char* field) {
        return [field](const Dumps& d) { return d.flag(field); };
    };
    // Broker flags are integer fields, so they are shown with number and read back as "0" or "1".
    const auto brokerFlag = [](std::function<qint64(const TMQTT&)> field) { return number(field); };
    // Every flag must take 0 and 1, refuse -1 and 2, and compile to 0 when empty.
    const std::vector<QString> flagLimits{u"0"_s, u"1"_s};
    const std::vector<QString> pastFlag{u"-1"_s, u"2"_s};
    // The device name passes at 31 characters holding U+00FF and U+0001, and is refused at 32
    // characters or with U+0100. The DNS and gateway switches have no bank 1 member of their own;
    // they are read back through whether the primary DNS or gateway holds the value it takes when
    // its switch is on.
    std::vector<FieldCase> cases = {
        {Key::Eth_Conn_Device_Name,
         {u"\u00ff"_s + QString(29, u'n') + u"\u0001"_s},
         {QString(32, u'n'), u"\u0100lpha"_s},
         u""_s,
         [](const Dumps& d) { return d.text("device_name"); }},
        {Key::WebServer_Username,
         {u"admin\u00e9!"_s},
         {u"administrator"_s, u"\u20ac"_s},
         u""_s,
         [](const Dumps& d) { return d.text("web_username"); }},
        {Key::WebServer_Password,
         {u"Sup3rS\u00ff"_s},
         {u"Sup3rSecretPW"_s},
         u""_s,
         [](const Dumps& d) { return d.text("web_password"); }},
        {Key::Eth_Conn_DHCP_Cable, flagLimits, pastFlag, u"0"_s, bank1Flag("dhcp_cable")},
        {Key::Eth_Conn_DHCP_WiFi, flagLimits, pastFlag, u"0"_s, bank1Flag("dhcp_wifi")},
        {Key::Eth_Conn_Enable_DNS, flagLimits, pastFlag, u"0"_s,
         [](const Dumps& d) { return d.text("primary_dns") == u"8.8.8.8" ? u"1"_s : u"0"_s; }},
        {Key::Ethernet_EN_GAT, flagLimits, pastFlag, u"0"_s,
         [](const Dumps& d) { return d.text("gateway") == u"192.168.0.1" ? u"1"_s : u"0"_s; }},
        {Key::MQTT_ASync_Send_Time,
         {u"0"_s, u"4294967295"_s},
         {u"-1"_s, u"4294967296"_s},
         u"10"_s,
         number([](const TMQTT& r) { return r.Time_Poll; })},
        {Key::MQTT_Server_Port,
         {u"1"_s, u"65535"_s},
         {u"0"_s, u"65536"_s},
         u"1883"_s,
         number([](const TMQTT& r) { return r.Server_Port; })},
        {Key::MQTT_Keep_Alive,
         {u"0"_s, u"65535"_s},
         {u"-1"_s, u"65536"_s},
         u"0"_s,
         number([](const TMQTT& r) { return r.Connect_Data.KeepAliveInterval; })},
        {Key::MQTT_Will_QoS,
         {u"0"_s, u"2"_s},
         {u"-1"_s, u"3"_s},
         u"0"_s,
         number([](const TMQTT& r) { return r.Connect_Data.Will.QoS; }),
         {Key::MQTT_WillFlag}},
        {Key::NTP_Poll_Time,
         {u"0"_s, u"10000000"_s},
         {u"-1"_s, u"10000001"_s},
         u"1000"_s,
         number([](const TMQTT& r) { return r.NTP_Server_Poll; })},
        {Key::MQTT_Clean_Session, flagLimits, pastFlag, u"0"_s,
         brokerFlag([](const TMQTT& r) { return r.Connect_Data.CleanSession; })},
        {Key::MQTT_WillFlag, flagLimits, pastFlag, u"0"_s,
         brokerFlag([](const TMQTT& r) { return r.Connect_Data.WillFlag; })},
        {Key::MQTT_Will_Retained, flagLimits, pastFlag, u"0"_s,
         brokerFlag([](const TMQTT& r) { return r.Connect_Data.Will.Retained; })},
        {Key::TLS_Enable, flagLimits, pastFlag, u"0"_s,
         brokerFlag([](const TMQTT& r) { return r.TLS_Flag; })},
        {Key::TLS_En_Server_Auth, flagLimits, pastFlag, u"0"_s,
         brokerFlag([](const TMQTT& r) { return r.TLS_Server_Authentication; })},
        {Key::TLS_En_Client_Auth, flagLimits, pastFlag, u"0"_s,
         brokerFlag([](const TMQTT& r) { return r.TLS_Client_Authentication; })},
        {Key::MQTT_PublishTopicConnection, flagLimits, pastFlag, u"0"_s,
         brokerFlag([](const TMQTT& r) { return r.onconnectFlag; })},
        {Key::MQTT_Connection_Retained, flagLimits, pastFlag, u"0"_s,
         brokerFlag([](const TMQTT& r) { return r.onconnect.reteined; })},
    };
    // The texts of bank 3 are stored as UTF-8 and take any text.
    const std::pair<Key, std::function<QByteArray(const TMQTT&)>> texts[] = {
        {Key::MQTT_Server_URL, [](const TMQTT& r) { return r.Server_Address; }},
        {Key::MQTT_Client_ID, [](const TMQTT& r) { return r.Connect_Data.ClientID.CString; }},
        {Key::MQTT_Will_Message,
         [](const TMQTT& r) { return r.Connect_Data.Will.WillMessage.CString; }},
        {Key::MQTT_Username, [](const TMQTT& r) { return r.Connect_Data.Username.CString; }},
        {Key::MQTT_Password, [](const TMQTT& r) { return r.Connect_Data.Password.CString; }},
        {Key::TLS_Server_Auth_Certificate, [](const TMQTT& r) { return r.TLS_Server_Cert; }},
        {Key::TLS_Client_Auth_Certificate, [](const TMQTT& r) { return r.TLS_Client_Cert; }},
        {Key::TLS_Client_Auth_Key, [](const TMQTT& r) { return r.TLS_Client_Key; }},
        {Key::TLS_Client_Auth_Key_Password, [](const TMQTT& r) { return r.TLS_Client_Key_Pass; }},
        {Key::NTP_Server_URL, [](const TMQTT& r) { return r.NTP_Server_Address; }},
        {Key::MQTT_Connection_Message,
         [](const TMQTT& r) { return r.onconnect.conn_message.CString; }},
    };
    // Text fields get one value that mixes characters inside and outside the Basic Multilingual
    // Plane with XML specials, which writeParGen escapes; they have no refused values.
    for (const auto& [key, field] : texts)
        cases.push_back({key, {u"\u0100\u20ac \U0001F600 <&>"_s}, {}, u""_s, utf8(field)});
    // The bytes of the addresses: the cable's always, the DNS servers and the gateway with
    // their switches on.
    const struct {
        // The keys of the four bytes are taken as first + 0 to first + 3.
        Key first;
        const char* field;
        std::vector<Key> switchedOn;
        // What each byte compiles to when its element is empty.
        const char* defaults[4];
    } addresses[] = {
        {Key::Ethernet_IP1, "ip_address", {}, {"192", "168", "0", "10"}},
        {Key::Ethernet_SM1, "subnet_mask", {}, {"255", "255", "255", "0"}},
        {Key::Ethernet_GAT1, "gateway", {Key::Ethernet_EN_GAT}, {"192", "168", "0", "1"}},
        {Key::Eth_Conn_Primary_DNS1,
         "primary_dns",
         {Key::Eth_Conn_Enable_DNS},
         {"8", "8", "8", "8"}},
        {Key::Eth_Conn_Secondary_DNS1,
         "secondary_dns",
         {Key::Eth_Conn_Enable_DNS},
         {"8", "8", "4", "4"}},
    };
    for (const auto& address : addresses) {
        for (int i = 0; i < 4; ++i) {
            // Copied into a local so the lambda captures the pointer and the index by value, not
            // the loop's reference.
            const char* field = address.field;
            cases.push_back({address.first + i,
                             {u"0"_s, u"255"_s},
                             {u"-1"_s, u"256"_s},
                             QString::fromLatin1(address.defaults[i]),
                             [field, i](const Dumps& d) { return d.octet(field, i); },
                             address.switchedOn});
        }
    }
    return cases;
}

class ParGenFields : public testing::Test {
protected:
    // Builds the application folder with IOLink_StaDef and a Conf folder with an empty bin; the
    // texts are filled so refusals can be compared with text numbers.
    ParGenFields()
    {
        QDir().mkpath(m_app.filePath(QStringLiteral("IOLink_StaDef")));
        m_conf = m_app.filePath(QStringLiteral("Conf"));
        QDir().mkpath(m_conf + QStringLiteral("/bin"));
        m_texts.Fill_Default_Texts();
    }

    // The example's parameters with the elements given.
    void writeParGen(const std::vector<std::pair<Key, QString>>& elements) const
    {
        // Read fresh on every call, so elements written by an earlier call do not persist.
        QByteArray bytes =
            TestSupport::readFile(QStringLiteral(KT_EXAMPLES_DIR "/SimDemo/ParGen.xml"));
        // An element already in the example is replaced from its opening tag through the '>' of
        // its end tag; any other is inserted just before </Par_Gen>. Values are HTML-escaped, so
        // "<&>" is written as "&lt;&amp;&gt;".
        for (const auto& [key, text] : elements) {
            const QByteArray name = ParameterKeys::info(key).name;
            const QByteArray open = '<' + name + '>';
            const QByteArray element = open + text.toHtmlEscaped().toUtf8() + "</" + name + '>';
            const qsizetype at = bytes.indexOf(open);
            if (at >= 0)
                bytes.replace(at, bytes.indexOf('>', bytes.indexOf("</" + name, at)) + 1 - at,
                              element);
            else
                bytes.replace("</Par_Gen>", element + "</Par_Gen>");
        }
        TestSupport::writeFile(m_conf + QStringLiteral("/ParGen.xml"), bytes);
    }

    ConfigurationFolder::Check check() const
    {
        return ConfigurationFolder(m_conf, m_app.path()).check(m_texts, u'.');
    }

    // The compile alone, without the check before it: the message of its refusal.
    QString compileRefusal() const
    {
        // Runs on the folder's sources with no check in front of it, so the compiler's own
        // validation is what refuses.
        BankCompiler compiler;
        try {
            compiler.Compile_Banks(ConfigurationFolder(m_conf, m_app.path()).sources());
        } catch (const KtError& error) {
            return error.text();
        }
        // Empty when the compile succeeds.
        return {};
    }

    // Decodes the banks the check itself compiled, so no second compile is needed.
    static Dumps dumps(const ConfigurationFolder::Check& check)
    {
        return {BankDump::decode(1, check.banks.bank(1)), BankDump::decode(3, check.banks.bank(3))};
    }

    QTemporaryDir m_app;
    QString m_conf;
    TextTable m_texts;
};

TEST_F(ParGenFields, EveryCompiledFieldTakesItsLimitsExactlyAndRefusesThePastThem)
{
    for (const FieldCase& c : fieldCases()) {
        const char* name = ParameterKeys::info(c.key).name;
        std::vector<std::pair<Key, QString>> elements;
        // Every write for this field also sets these switches to "1", so the compile takes the
        // field at all.
        for (const Key on : c.switchedOn)
            elements.emplace_back(on, QStringLiteral("1"));

        for (const QString& value : c.atLimits) {
            auto withValue = elements;
            withValue.emplace_back(c.key, value);
            writeParGen(withValue);
            const ConfigurationFolder::Check passed = check();
            // Stops at the first value that fails, since the decoded banks would not exist to
            // compare.
            ASSERT_TRUE(passed.passed())
                << name << " \"" << value.toStdString()
                << "\": " << passed.refusal().value_or(Message{}).text.toStdString();
            EXPECT_EQ(c.shown(dumps(passed)), value) << name;
        }

        // Compiled without the check, which refuses some empty fields (the poll time, the bytes
        // of an address) although they have a compile default.
        auto empty = elements;
        empty.emplace_back(c.key, QString());
        writeParGen(empty);
        BankCompiler compiler;
        // A KtError thrown here escapes the test, which gtest reports as a failure.
        compiler.Compile_Banks(ConfigurationFolder(m_conf, m_app.path()).sources());
        EXPECT_EQ(
            c.shown({BankDump::decode(1, compiler.bank(1)), BankDump::decode(3, compiler.bank(3))}),
            c.shownEmpty)
            << name << " empty";

        // Each refused value must be caught twice: by the check, with the refusal located at the
        // field's key, and by the compiler, whose message names the file, the element and the
        // quoted value.
        for (const QString& value : c.pastLimits) {
            auto withValue = elements;
            withValue.emplace_back(c.key, value);
            writeParGen(withValue);
            const ConfigurationFolder::Check refused = check();
            EXPECT_FALSE(refused.passed()) << name << " \"" << value.toStdString() << '"';
            ASSERT_TRUE(refused.refusal()) << name;
            EXPECT_EQ(refused.refusal()->where, Message::Where{int(c.key)}) << name;
            const QString compile = compileRefusal();
            EXPECT_TRUE(compile.contains(QStringLiteral("ParGen.xml")) &&
                        compile.contains(QString::fromLatin1(name)) &&
                        compile.contains(u'"' + value + u'"'))
                << name << ": " << compile.toStdString();
        }
    }
}

// The variant is read as the parameter window reads it, by the check and by the compiler.
TEST_F(ParGenFields, TheVariantIgnoresLetterCaseEverywhereAndAnUnknownCodeIsRefused)
{
    // A lower-case code must pass the check just as its upper-case form would.
    writeParGen({{Key::IOLink_SelectDevice, QStringLiteral("gw40512-a1-2a")}});
    const ConfigurationFolder::Check twoPorts = check();
    ASSERT_TRUE(twoPorts.passed()) << twoPorts.refusal().value_or(Message{}).text.toStdString();
    EXPECT_EQ(twoPorts.banks.bank(1).at(0x5F4), 0);

    // Channel 3 holds a setting: a port the two-port variant does not have.
    TestSupport::writeFile(m_conf + QStringLiteral("/IOLink_SetAccess.xml"),
                           "<IO-Link><IO-Link_Channels><Channel/><Channel/>"
                           "<Channel><IODD_File FileName=\"\" Pin4Mode=\"DIn\"/></Channel>"
                           "</IO-Link_Channels></IO-Link>");
    // Channel 3 is set while the code is two-port, so both the check and the compile must refuse;
    // that shows both read the lower-case code as the same variant.
    EXPECT_FALSE(check().passed()) << "the compile took the variant as the check did";
    EXPECT_TRUE(
        compileRefusal().contains(QStringLiteral("not ports of the chosen converter variant")))
        << compileRefusal().toStdString();
    // Removed so later writes in this test are not refused for the channel.
    QFile::remove(m_conf + QStringLiteral("/IOLink_SetAccess.xml"));

    // The refusal is located at the variant's key, and its text lists the known codes, the
    // four-port one among them.
    writeParGen({{Key::IOLink_SelectDevice, QStringLiteral("GW40512-Z9")}});
    const ConfigurationFolder::Check unknown = check();
    ASSERT_TRUE(unknown.refusal());
    EXPECT_EQ(unknown.refusal()->where, Message::Where{int(Key::IOLink_SelectDevice)});
    EXPECT_TRUE(unknown.refusal()->text.contains(QStringLiteral("GW40512-A1-4A-2B")));
    EXPECT_TRUE(compileRefusal().contains(QStringLiteral("IOLink_SelectDevice")));
}

TEST_F(ParGenFields, AConfigurationWithoutParGenIsRefused)
{
    // No element was written, so Conf holds only its empty bin.
    const ConfigurationFolder::Check refused = check();
    ASSERT_TRUE(refused.refusal());
    EXPECT_EQ(refused.refusal()->text, m_texts.text(3707));
}

} // namespace
