/*
 * Tests how ParGenFile reads and writes a ParameterSet, along with the defaults of a new set.
 * Reading goes through a file written into a temporary folder. Each key is taken by the name of a
 * direct child of the root, and its text is kept as stored; a missing file reads as the defaults,
 * while a file that is not well formed throws KtError. Writing is checked with pugixml for its
 * fixed layout and trailing comment, then read back and compared, including text with reserved
 * characters and line breaks.
 */
#include "parameters/ParGenFile.h"
#include "common/KtError.h"
#include "parameters/ParameterKeys.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Key = ParameterKey;

ParameterSet readXml(const QByteArray& xml)
{
    // The temporary folder lasts until the return, so the file is read before it is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    TestSupport::writeFile(path, xml);
    return ParGenFile::read(path);
}

// A file holding one element with the stored text.
ParameterSet readOne(Key key, const QString& stored)
{
    const QByteArray name = ParameterKeys::info(key).name;
    // The text is put in unescaped, so the callers give none of the reserved characters. For
    // NTP_Poll_Time and "60" this builds "<Par_Gen><NTP_Poll_Time>60</NTP_Poll_Time></Par_Gen>".
    return readXml("<Par_Gen><" + name + ">" + stored.toUtf8() + "</" + name + "></Par_Gen>");
}

TEST(ParGenFile, NewConfigurationDefaults)
{
    // A set built without arguments holds the defaults of a new configuration.
    const ParameterSet p;
    const struct {
        Key first;
        const char* bytes[4];
    } addresses[] = {
        {Key::Ethernet_IP1, {"192", "168", "0", "10"}},
        {Key::Ethernet_SM1, {"255", "255", "255", "0"}},
        {Key::Ethernet_GAT1, {"192", "168", "0", "1"}},
        {Key::Eth_Conn_Primary_DNS1, {"8", "8", "8", "8"}},
        {Key::Eth_Conn_Secondary_DNS1, {"8", "8", "4", "4"}},
        {Key::WiFi_IP1, {"192", "168", "0", "11"}},
        {Key::WiFi_DHCP_First_IP1, {"192", "168", "0", "200"}},
        {Key::Ethernet_DNS1, {"192", "168", "0", "5"}},
    };
    for (const auto& address : addresses) {
        // The four parts of each address are consecutive keys, so first + i reaches the i-th part.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(p.value(address.first + i), QString::fromLatin1(address.bytes[i]))
                << ParameterKeys::info(address.first + i).name;
    }
    EXPECT_EQ(p.value(Key::MQTT_Server_Port), QStringLiteral("1883"));
    EXPECT_EQ(p.value(Key::WiFi_Lease_Time), QStringLiteral("86400"));
    EXPECT_EQ(p.value(Key::WiFi_Port), QStringLiteral("502"));
    EXPECT_EQ(p.value(Key::WiFi_Channel), QStringLiteral("1"));
    EXPECT_EQ(p.value(Key::WiFi_Max_Client), QStringLiteral("0"));
    EXPECT_EQ(p.value(Key::IOLink_SelectDevice), QStringLiteral("GW40512-A1-4A"));
    // The compile's own value for an empty poll time: a new configuration passes its check.
    EXPECT_EQ(p.value(Key::NTP_Poll_Time), QStringLiteral("1000"));
    EXPECT_EQ(p.value(Key::Ethernet_TCP_Port), QStringLiteral("10001"));
    EXPECT_EQ(p.value(Key::Ethernet_UDP_Port), QStringLiteral("10001"));
    for (Key flag : {Key::Eth_Conn_DHCP_Cable, Key::MQTT_WillFlag, Key::TLS_Enable,
                     Key::WiFi_EN_DHCP, Key::WiFi_IP_Auto, Key::Ethernet_EN_GAT})
        EXPECT_FALSE(p.isOn(flag));
    for (Key secret : {Key::MQTT_Password, Key::WiFi_PWD, Key::TLS_Client_Auth_Key_Password,
                       Key::WebServer_Username, Key::WebServer_Password})
        EXPECT_EQ(p.value(secret), QString()) << "no default credential";
    // A file that does not exist reads as the defaults, whereas a malformed file throws, as tested
    // below.
    EXPECT_EQ(ParGenFile::read(QStringLiteral("/nonexistent/ParGen.xml")), ParameterSet());
}

// The file gives each key's text as it stands, also a key the window never reads back but the
// compiler does; ParameterValue takes them by their kind. Keys read by no one keep their
// defaults.
TEST(ParGenFile, EveryKeyIsReadAsStored)
{
    // Several values do not suit their key's kind, and two are empty. Reading must still return
    // each text unchanged.
    const std::pair<Key, QString> cases[] = {
        {Key::MQTT_WillFlag, u"true"_s},
        {Key::TLS_Enable, u"01"_s},
        {Key::MQTT_Will_QoS, u"5"_s},
        {Key::WiFi_Channel, u"auto"_s},
        {Key::IOLink_SelectDevice, u"gw40512-a1-2a-2b"_s},
        {Key::IOLink_SelectDevice, u""_s},
        {Key::Ethernet_IP1, u" 300 "_s},
        {Key::MQTT_Server_Port, u"abc"_s},
        {Key::NTP_Server_URL, u""_s},
        {Key::Eth_Conn_DHCP_WiFi, u"2"_s},
    };
    for (const auto& [key, stored] : cases) {
        EXPECT_EQ(readOne(key, stored).value(key), stored)
            << ParameterKeys::info(key).name << " stored as \"" << stored.toStdString() << '"';
    }
    // These three keys keep their defaults even when the file gives them another value.
    for (const auto& [key, stored] :
         {std::pair{Key::Ethernet_DNS1, u"10"_s}, std::pair{Key::Ethernet_EN_DNS, u"1"_s},
          std::pair{Key::Ethernet_TCP_Port, u"7"_s}})
        EXPECT_EQ(readOne(key, stored).value(key), ParameterSet().value(key))
            << ParameterKeys::info(key).name;
}

TEST(ParGenFile, EachKeyIsReadOnItsOwnByName)
{
    // The root's name is not checked, and an unknown element is skipped. Of the two
    // MQTT_Server_Port elements the first is used, and WiFi_Port counts only as a direct child of
    // the root.
    const ParameterSet p = readXml("<?xml version=\"1.0\"?><!-- edited by hand -->"
                                   "<Other><NTP_Poll_Time>60</NTP_Poll_Time>"
                                   "<unknown>1</unknown><MQTT_Server_Port>1884</MQTT_Server_Port>"
                                   "<MQTT_Server_Port>9999</MQTT_Server_Port>"
                                   "<group><WiFi_Port>7</WiFi_Port></group></Other>");
    EXPECT_EQ(p.value(Key::NTP_Poll_Time), QStringLiteral("60"));
    EXPECT_EQ(p.value(Key::MQTT_Server_Port), QStringLiteral("1884")) << "the first one counts";
    EXPECT_EQ(p.value(Key::WiFi_Port), QStringLiteral("502")) << "nested elements are not keys";
    EXPECT_EQ(p.value(Key::WiFi_Lease_Time), QStringLiteral("86400"));
}

TEST(ParGenFile, FileThatIsNotWellFormedIsAnErrorNotDefaults)
{
    EXPECT_THROW(readXml("<Par_Gen><NTP_Poll_Time>60</Par_Gen>"), KtError);
}

// Moves every key away from its default according to its kind. Text, octet and number keys get "v"
// plus the key's index (key 5 gets "v5"), flags are switched on, index keys get "2", and the
// variant key gets the last variant code.
ParameterSet everyKeyChanged()
{
    ParameterSet p;
    for (int k = 0; k < ParameterKeyCount; ++k) {
        const auto key = ParameterKey(k);
        switch (ParameterKeys::info(key).kind) {
        case ParameterKeys::Kind::Text:
        case ParameterKeys::Kind::Octet:
        case ParameterKeys::Kind::Number:
            p.setValue(key, QStringLiteral("v%1").arg(k));
            break;
        case ParameterKeys::Kind::Flag:
            p.setOn(key, true);
            break;
        case ParameterKeys::Kind::Index:
            p.setValue(key, QStringLiteral("2"));
            break;
        case ParameterKeys::Kind::Variant:
            p.setValue(key, ParameterKeys::variantCodes().constLast());
            break;
        }
    }
    return p;
}

TEST(ParGenFile, WrittenFileHasTheFixedLayoutAndReadsBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    ParameterSet written = everyKeyChanged();
    written.setOn(Key::Eth_Conn_DHCP_WiFi, true); // not offered: always written "0"
    ParGenFile::write(written, path);

    const QByteArray bytes = TestSupport::readFile(path);
    EXPECT_TRUE(bytes.startsWith("<Par_Gen>")) << "nothing may precede the root";
    pugi::xml_document document;
    // Comments are parsed as well, so the comment after the root is visible as a sibling node.
    ASSERT_TRUE(document.load_buffer(bytes.constData(), size_t(bytes.size()),
                                     pugi::parse_default | pugi::parse_comments));
    const pugi::xml_node root = document.first_child();
    EXPECT_STREQ(root.name(), "Par_Gen");
    EXPECT_EQ(root.next_sibling().type(), pugi::node_comment);
    EXPECT_STREQ(root.next_sibling().value(), "SW_VERSION = 1.004");
    EXPECT_FALSE(root.next_sibling().next_sibling());
    // The elements must come in key order, one for each key and without attributes, so k both
    // counts them and names the expected key.
    int k = 0;
    for (pugi::xml_node element : root.children()) {
        ASSERT_LT(k, ParameterKeyCount);
        EXPECT_STREQ(element.name(), ParameterKeys::info(ParameterKey(k)).name);
        EXPECT_FALSE(element.first_attribute());
        ++k;
    }
    EXPECT_EQ(k, 99);
    EXPECT_EQ(bytes.count('\n'), 99 + 3) << "one element a line";
    EXPECT_STREQ(root.child_value("Eth_Conn_DHCP_WiFi"), "0");
    EXPECT_STREQ(root.child_value("Ethernet_TCP_Port"), "10001");

    // Keys whose info writes the default are saved with their default text, whatever the set held.
    // The read-back is therefore compared with those keys reset and all other keys as written.
    ParameterSet expected = written;
    for (int key = 0; key < ParameterKeyCount; ++key) {
        const ParameterKeys::Info& info = ParameterKeys::info(ParameterKey(key));
        if (info.writesDefault())
            expected.setValue(ParameterKey(key), QString::fromLatin1(info.defaultText));
    }
    EXPECT_EQ(ParGenFile::read(path), expected);
}

TEST(ParGenFile, ReservedCharactersAndLineBreaksSurvive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const QString texts[] = {
        QStringLiteral("pa<ss&wo\"rd'"),
        QStringLiteral("-----BEGIN CERTIFICATE-----\nMIIB&<>\n-----END CERTIFICATE-----\n"),
        QStringLiteral("\nleading and trailing line breaks\n\n"),
        QStringLiteral("  "),
        QStringLiteral("]]> <!-- not a comment -->"),
        QStringLiteral("Schl\u00FCssel \u20AC"),
    };
    // Each text is written to two keys and must read back exactly. The texts include reserved
    // characters, a CDATA end, comment markup, outer line breaks, spaces only and non-ASCII
    // letters.
    for (const QString& text : texts) {
        ParameterSet p;
        p.setValue(Key::MQTT_Password, text);
        p.setValue(Key::TLS_Server_Auth_Certificate, text);
        ParGenFile::write(p, path);
        const ParameterSet reread = ParGenFile::read(path);
        EXPECT_EQ(reread.value(Key::MQTT_Password), text) << text.toStdString();
        EXPECT_EQ(reread.value(Key::TLS_Server_Auth_Certificate), text);
    }
}

} // namespace
