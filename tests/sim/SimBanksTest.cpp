// The banks as the simulator takes them: typed records from the one bank decoder, and the
// refusal of a bank that does not verify.

#include "SimTestSupport.h"

#include "sim/ConnectPlan.h"
#include "sim/SimBanks.h"
#include "texts/TextTable.h"

#include <gtest/gtest.h>

namespace {

// Each test writes one configuration into its own temporary folder, compiles it into three banks
// and decodes them with the default text table, so every expected value below traces back to a row
// of configuration().
class SimBanksTest : public testing::Test {
protected:
    // The texts are filled before any decode or plan, because refusals and warnings are matched
    // against their wording.
    void SetUp() override { texts.Fill_Default_Texts(); }

    SimTest::Configuration configuration() const
    {
        SimTest::Configuration c;
        // The keep-alive of 3 is below what the client takes, which the first test expects as a
        // warning. Clean session 0 together with the will flag is what the refusal cases in
        // ConnectDataTheBrokerWouldRefuse build on.
        c.parGen = {{"MQTT_Server_URL", "10.1.2.3"},
                    {"MQTT_Server_Port", "1884"},
                    {"MQTT_Client_ID", "sim-\xC3\xBC"},
                    {"MQTT_Keep_Alive", "3"},
                    {"MQTT_Clean_Session", "0"},
                    {"MQTT_WillFlag", "1"},
                    {"MQTT_Will_Topic_Name", "sim/will"},
                    {"MQTT_Will_Message", "gone"},
                    {"MQTT_Will_Retained", "1"},
                    {"MQTT_Will_QoS", "2"},
                    {"MQTT_Username", "user"},
                    {"MQTT_Password", "secret"},
                    {"MQTT_PublishTopicConnection", "1"},
                    {"MQTT_Connection_Topic_Name", "sim/up"},
                    {"MQTT_Connection_Message", "hello"}};
        // The template holds XML entities as it lies in the file, while the decoded
        // Output_Template has plain quotes. The third and fourth arguments are length and
        // position, as the expectations for sim/b and for the subscribe row show.
        c.publish = SimTest::publishRow("sim/a", "Int", 2, 0, "{&quot;v&quot;:$VALUE$}", true, 0,
                                        "1", true, "first") +
                    SimTest::publishRow("sim/b", "Float", 4, 4, "", false, 250, "2");
        c.subscribe = SimTest::subscribeRow("sim/set/+", "Base64", 6, 20, "x$VALUE$", "1");
        // Level is 16 bits at byte 0 bit 0 with gradient 0.5 and offset -3. Flag is one bit at
        // byte 2 bit 5.
        c.processDataIn = SimTest::processDataRecord("Level", 16, 0, 0, "0.5", -3) +
                          SimTest::processDataRecord("Flag", 1, 2, 5);
        c.processDataOut = SimTest::processDataRecord("Out", 8, 20, 0);
        return c;
    }

    TextTable texts;
    QTemporaryDir dir;
};

// After compiling and decoding, each field of the configuration comes back in its typed record,
// and the connect plan built from those records raises the too-short keep-alive.
TEST_F(SimBanksTest, TheDecoderGivesTheCompiledRecords)
{
    const SimBanks banks =
        SimBanks::decode(SimTest::compile(SimTest::write(dir, configuration())), texts);
    // The refusal is only dereferenced for the failure message, which is built only when the
    // assertion fails, that is, when a refusal is set.
    ASSERT_FALSE(banks.refusal) << banks.refusal->text.toStdString();
    const TMQTT& b = banks.broker;
    EXPECT_EQ(b.Server_Address, "10.1.2.3");
    EXPECT_EQ(b.Server_Port, 1884);
    EXPECT_EQ(b.Connect_Data.ClientID.CString, "sim-\xC3\xBC");
    // Len counts bytes, not characters: four single-byte characters plus a two-byte UTF-8 sequence
    // make 6.
    EXPECT_EQ(b.Connect_Data.ClientID.Len, 6);
    EXPECT_EQ(b.Connect_Data.KeepAliveInterval, 3);
    EXPECT_EQ(b.Connect_Data.WillFlag, 1);
    EXPECT_EQ(b.Connect_Data.Will.TopicName.CString, "sim/will");
    EXPECT_EQ(b.Connect_Data.Will.WillMessage.CString, "gone");
    EXPECT_EQ(b.Connect_Data.Will.Retained, 1);
    EXPECT_EQ(b.Connect_Data.Will.QoS, 2);
    EXPECT_EQ(b.Connect_Data.Username.CString, "user");
    EXPECT_EQ(b.Connect_Data.Password.CString, "secret");
    EXPECT_EQ(b.onconnectFlag, 1);
    EXPECT_EQ(b.onconnect.topicName.CString, "sim/up");
    EXPECT_EQ(b.onconnect.conn_message.CString, "hello");

    ASSERT_EQ(b.Publish_Data.size(), 2u);
    const TMQTT_Publish_Data& a = b.Publish_Data[0];
    EXPECT_EQ(a.Publish_Topic.CString, "sim/a");
    EXPECT_EQ(a.Output_Template, "{\"v\":$VALUE$}");
    EXPECT_EQ(a.Description, "first");
    EXPECT_EQ(a.Retained, 1);
    EXPECT_EQ(a.QoS, 1);
    EXPECT_EQ(a.Type_Data, 1);
    EXPECT_EQ(a.Length, 2);
    // sim/a was given on-change and no timer, and sim/b a 250 ms timer, hence Option_OnTimer for
    // the second row.
    EXPECT_EQ(a.Options, TMQTT_Publish_Data::Option_OnChange);
    const TMQTT_Publish_Data& f = b.Publish_Data[1];
    EXPECT_EQ(f.Position, 4u);
    EXPECT_EQ(f.Timer, 250u);
    EXPECT_EQ(f.Options, TMQTT_Publish_Data::Option_OnTimer);
    EXPECT_EQ(f.QoS, 2);

    ASSERT_EQ(b.Subscribe_Data.size(), 1u);
    EXPECT_EQ(b.Topic_Filters[0].CString, "sim/set/+");
    EXPECT_EQ(b.Topic_Filter_QoS[0], 1);
    EXPECT_EQ(b.Subscribe_Data[0].Input_Template, "x$VALUE$");
    EXPECT_EQ(b.Subscribe_Data[0].Position, 20u);
    EXPECT_EQ(b.Subscribe_Data[0].Length, 6u);
    EXPECT_EQ(b.Subscribe_Data[0].Type_SubData, 3u);

    // All process data rows land on one channel, numbered from 1.
    ASSERT_EQ(banks.channels.size(), 1u);
    const BankDump::Channel& channel = banks.channels[0];
    EXPECT_EQ(channel.entry.channelNumber, 1);
    ASSERT_EQ(channel.lists.List_ProDataIn.size(), 2u);
    EXPECT_EQ(channel.lists.List_ProDataIn[0].gradient, 0.5f);
    EXPECT_EQ(channel.lists.List_ProDataIn[0].offset, -3);
    EXPECT_EQ(channel.lists.List_ProDataIn[0].bit_length, 16u);
    EXPECT_EQ(channel.lists.List_ProDataIn[1].Position, 2);
    EXPECT_EQ(channel.lists.List_ProDataIn[1].Bit, 5);
    ASSERT_EQ(channel.lists.List_ProDataOut.size(), 1u);
    EXPECT_EQ(channel.lists.List_ProDataOut[0].Position, 20);

    // The connect data as the client library takes them: the keep-alive is raised.
    const ConnectPlan plan = ConnectPlan::make(b, QString(), texts);
    EXPECT_FALSE(plan.refusal);
    EXPECT_EQ(plan.host, "10.1.2.3");
    EXPECT_EQ(plan.port, 1884);
    EXPECT_EQ(plan.keepAlive, ConnectPlan::Shortest_Keep_Alive);
    // The raised keep-alive is the only warning this configuration produces, and its text is
    // matched whole.
    ASSERT_EQ(plan.warnings.size(), 1);
    EXPECT_EQ(plan.warnings[0].text.toStdString(),
              "Warning!! A keep-alive of 3 s is too short for the MQTT client: 5 s are used");
}

TEST_F(SimBanksTest, ABankThatDoesNotVerifyIsRefusedWithItsCheck)
{
    // The banks are compiled once, and each case corrupts only its own copy, so one corruption
    // never carries into the next.
    const std::array<QByteArray, 3> good = SimTest::compile(SimTest::write(dir, configuration()));
    struct Corruption {
        int bank;
        int offset;
        QByteArray bytes;
        const char* check; // part of the refusal
    };
    // Each case overwrites bytes at an offset of one bank and names the check the refusal must
    // cite. The bank number counts from 1.
    const std::vector<Corruption> cases{
        {1, 0x28, "\x0B", "bank1.bin does not verify: checksum"},
        {3, 117, QByteArray("\x00\x00\x0F\x00", 4), "bank3.bin does not verify: publication_table"},
        {3, 8, QByteArray("\xFF\xFF\x0A\x00", 4),
         "bank3.bin does not verify: server_address points"},
        {2, 24, QByteArray("\x00\x00\x09\x00", 4), "bank2.bin does not verify: channel 1"},
    };
    for (const Corruption& c : cases) {
        std::array<QByteArray, 3> banks = good;
        // replace with as many bytes as it removes keeps the bank's size, so only its content
        // changes.
        banks[std::size_t(c.bank - 1)].replace(c.offset, c.bytes.size(), c.bytes);
        const SimBanks decoded = SimBanks::decode(banks, texts);
        // The ASSERT ends the test when a corruption goes unnoticed, before the refusal is
        // dereferenced on the next line.
        ASSERT_TRUE(decoded.refusal) << c.check;
        EXPECT_TRUE(decoded.refusal->text.contains(QString::fromUtf8(c.check)))
            << decoded.refusal->text.toStdString();
    }
}

TEST_F(SimBanksTest, ConnectDataTheBrokerWouldRefuse)
{
    struct PlanCase {
        const char* name;
        void (*change)(TMQTT&);
        QString broker;
        const char* refusal; // nullptr: accepted
    };
    // Each case changes a copy of the decoded broker record, or passes a broker override text, and
    // expects either no refusal or one containing the given words. The base configuration has
    // clean session 0 and the will flag set, which is why clearing only the client id, or only the
    // will topic, is refused.
    const std::vector<PlanCase> cases{
        {"no client id, no clean session",
         [](TMQTT& b) { b.Connect_Data.ClientID = {}; },
         {},
         "a client without identifier needs a clean session"},
        {"no client id, clean session",
         [](TMQTT& b) {
             b.Connect_Data.ClientID = {};
             b.Connect_Data.CleanSession = 1;
         },
         {},
         nullptr},
        {"will without topic",
         [](TMQTT& b) { b.Connect_Data.Will.TopicName = {}; },
         {},
         "The will is enabled but has no topic"},
        {"TLS without certificate",
         [](TMQTT& b) { b.TLS_Flag = 1; },
         {},
         "does not connect without TLS"},
        {"TLS client without key",
         [](TMQTT& b) {
             // Client authentication is given a certificate but no key. The server certificate is
             // set so that the missing key is the only cause left.
             b.TLS_Flag = 1;
             b.TLS_Server_Cert = "CA";
             b.TLS_Client_Authentication = 1;
             b.TLS_Client_Cert = "CERT";
         },
         {},
         "client certificate or its key is missing"},
        {"broker without port", [](TMQTT&) {}, QStringLiteral("127.0.0.1"), "HOST:PORT"},
        {"broker port 0", [](TMQTT&) {}, QStringLiteral("127.0.0.1:0"), "HOST:PORT"},
        {"broker given", [](TMQTT&) {}, QStringLiteral("127.0.0.1:18830"), nullptr},
    };
    const SimBanks banks =
        SimBanks::decode(SimTest::compile(SimTest::write(dir, configuration())), texts);
    for (const PlanCase& c : cases) {
        // A fresh copy per case, so each change starts from the decoded banks and not from the
        // previous case.
        TMQTT broker = banks.broker;
        c.change(broker);
        // An empty override keeps the bank's address. A given one must read as HOST:PORT with a
        // nonzero port.
        const ConnectPlan plan = ConnectPlan::make(broker, c.broker, texts);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(plan.refusal) << c.name;
        } else {
            ASSERT_TRUE(plan.refusal) << c.name;
            EXPECT_TRUE(plan.refusal->text.contains(QString::fromUtf8(c.refusal)))
                << c.name << ": " << plan.refusal->text.toStdString();
        }
    }
    const ConnectPlan given =
        ConnectPlan::make(banks.broker, QStringLiteral("127.0.0.1:18830"), texts);
    EXPECT_EQ(given.host, "127.0.0.1");
    EXPECT_EQ(given.port, 18830);
    // An IPv6 address is given in brackets: the plan keeps the host without them, and brokerText
    // puts them back.
    const ConnectPlan ipv6 = ConnectPlan::make(banks.broker, QStringLiteral("[::1]:18830"), texts);
    EXPECT_EQ(ipv6.host, "::1");
    EXPECT_EQ(ipv6.port, 18830);
    EXPECT_EQ(ipv6.brokerText(), QStringLiteral("[::1]:18830"));
}

} // namespace
