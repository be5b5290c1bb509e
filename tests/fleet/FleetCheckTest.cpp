// The check of a fleet: each unit's own check, and the rules across units, each shown on a small
// fleet made from the example configuration with its fault planted in the sheet.

#include "fleet/FleetCheck.h"
#include "FleetTemplate.h"
#include "common/KtError.h"
#include "fleet/FleetMake.h"
#include "mqtt/TopicFile.h"
#include "parameters/CertificateInfo.h"
#include "support/TestCertificates.h"
#include "support/TestConfigurations.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A fixed time for the certificate checks, so that expiry findings do not depend on the clock.
const QDateTime Now(QDate(2030, 6, 1), QTime(12, 0), Qt::UTC);

// A finding as one line: its kind, the units it names, its text.
QString line(const FleetCheck::Finding& finding)
{
    // For example, an error naming P1 and P3 becomes "error [P1 P3] Units P1, P3 ...", the form
    // the expected lists below are written in.
    return (finding.note ? u"note ["_s : u"error ["_s) + finding.units.join(u' ') + u"] "_s +
           finding.message.text;
}

QStringList lines(const FleetCheck::Result& result)
{
    QStringList found;
    for (const FleetCheck::Finding& finding : result.findings)
        found.append(line(finding));
    return found;
}

// The rows of a sheet, a cell in quotes when it holds a line break (a certificate).
QByteArray sheet(const QList<QStringList>& rows)
{
    QStringList written;
    for (const QStringList& row : rows) {
        QStringList cells;
        for (const QString& cell : row)
            cells.append(cell.contains(u'\n') ? u'"' + cell + u'"' : cell);
        written.append(cells.join(u';'));
    }
    // Rows are joined by CRLF and the last row also ends with one, like the other sheets in these
    // tests.
    return (written.join(u"\r\n"_s) + u"\r\n"_s).toUtf8();
}

class FleetCheckTest : public testing::Test {
protected:
    // The template comes from app/IOLink_StaDef, and the fleet is prepared beside it in the same
    // temporary folder.
    FleetCheckTest() { FleetTemplate::prepare(app() + u"/IOLink_StaDef"_s, fleet()); }

    QString app() const { return m_folder.filePath(u"app"_s); }
    QString fleet() const { return m_folder.filePath(u"fleet"_s); }
    QString unitFile(const QString& unit, const QString& file) const
    {
        return fleet() + u"/units/"_s + unit + u'/' + file;
    }

    void writeSheet(const QByteArray& bytes) const
    {
        TestSupport::writeFile(fleet() + u"/units.csv"_s, bytes);
    }

    // The units of the sheet, made as `fleet make` makes them.
    void make(const QByteArray& bytes) const
    {
        writeSheet(bytes);
        const FleetMake::Result made =
            FleetMake(FleetFolder(fleet()), app()).run(false, TestSupport::defaultTexts(), u'.');
        // A refused sheet or an unmade unit stops the test here, so every check below runs on
        // units that were all made; gtest evaluates the streamed text only on failure.
        ASSERT_FALSE(made.sheetRefusal) << made.sheetRefusal->text.toStdString();
        for (const FleetMake::Unit& unit : made.units)
            ASSERT_TRUE(unit.made) << unit.name.toStdString();
    }

    // The default progress is an empty FleetProgress; the cancel test passes a callable instead,
    // and stops the check by returning false.
    FleetCheck::Result check(const QDateTime& now = Now, const FleetProgress& progress = {}) const
    {
        return FleetCheck(FleetFolder(fleet()), app())
            .run(TestSupport::defaultTexts(), progress, now);
    }

private:
    QTemporaryDir m_folder;
};

// A sheet with its fault planted, and the finding lines the check must give, where %1 stands for
// the broker.
struct FindingCase {
    const char* name;
    QByteArray sheet;
    QStringList findings;
};

void PrintTo(const FindingCase& c, std::ostream* os)
{
    *os << c.name;
}

// The broker that units made from the template report when their row sets no server URL or port;
// EachUnitHasItsOwnCheck expects it for P2, P1 and A3.
const char* const Broker = "127.0.0.1:18830";

// Covered here: an address used twice, where 021 counts as 21 and units on DHCP are left out (P2
// and P4 share 22); a gateway outside the subnet, where a mask of 0 in SM3, DHCP, or a
// switched-off gateway exempts the unit; client ids matched by case while host names are not; a
// host name and an address on one port kept apart and only noted; and topics published twice, the
// will topic among them, unless it is not sent.
const FindingCase findingCases[] = {
    {"ACleanFleetPasses",
     "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\n"
     "P1;21;press1;line1\r\n"
     "P2;22;press2;line2\r\n",
     {}},
    {"OneAddressTwiceUnitsOnDhcpLeftOut",
     "Unit;Ethernet_IP4;Eth_Conn_DHCP_Cable;MQTT_Client_ID;TopicPrefix\r\n"
     "P1;21;;press1;line1\r\n"
     "P2;22;1;press2;line2\r\n"
     "P3;021;0;press3;line3\r\n"
     "P4;22;1;press4;line4\r\n",
     {u"error [P1 P3] Units P1, P3 have one IP address, 10.0.0.21."_s}},
    {"AGatewayOutsideTheSubnetOfItsAddressAndMask",
     "Unit;Ethernet_IP4;Ethernet_SM3;Ethernet_EN_GAT;Ethernet_GAT1;Ethernet_GAT2;Ethernet_GAT3;"
     "Ethernet_GAT4;Eth_Conn_DHCP_Cable;MQTT_Client_ID;TopicPrefix\r\n"
     "P1;21;;1;10;0;1;1;;press1;line1\r\n"
     "P2;22;0;1;10;0;1;1;;press2;line2\r\n" // a wider mask takes the gateway in
     "P3;23;;1;10;0;0;1;;press3;line3\r\n"  // in the subnet
     "P4;24;;1;10;0;1;1;1;press4;line4\r\n" // on DHCP
     "P5;25;;0;10;0;1;1;;press5;line5\r\n", // the gateway switched off
     {u"error [P1] Unit P1: the gateway 10.0.1.1 is outside the subnet of its address "
      "10.0.0.21 with the mask 255.255.255.0 (10.0.0.0 to 10.0.0.255)."_s}},
    {"OneClientIdTwiceOnOneBrokerWhateverTheCaseOfItsName",
     "Unit;Ethernet_IP4;MQTT_Server_URL;MQTT_Server_Port;MQTT_Client_ID;TopicPrefix\r\n"
     "P1;21;Broker.Plant;1883;press;line1\r\n"
     "P2;22;broker.plant;1883;press;line2\r\n"
     "P3;23;broker.plant;1884;press;line3\r\n"  // another port: another broker
     "P4;24;broker.plant;1883;Press;line4\r\n", // client ids are told apart by case
     {u"error [P1 P2] Units P1, P2 connect to the broker Broker.Plant:1883 with one client id, "
      "\"press\": the broker drops the one connected whenever another connects."_s}},
    {"AHostNameAndAnAddressAreTwoBrokersAndTheNoteSaysSo",
     "Unit;Ethernet_IP4;MQTT_Server_URL;MQTT_Server_Port;MQTT_Client_ID;TopicPrefix\r\n"
     "P1;21;broker.plant;1883;press;line1\r\n"
     "P2;22;10.0.0.5;1883;press;line2\r\n"
     "P3;23;10.0.0.5;1884;press;line3\r\n",
     {u"note [P1 P2] Note: on port 1883 the units name brokers by host name (broker.plant) and "
      "by address (10.0.0.5). Names are not resolved, so each counts as a broker of its own: "
      "client ids and topics are compared only among units that name their broker alike."_s}},
    {"TwoUnitsPublishingToOneTopicOnOneBroker",
     "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix;MQTT_Server_Port\r\n"
     "P1;21;press1;line1;\r\n"
     "P2;22;press2;line1;\r\n"
     "P3;23;press3;line1;18831\r\n",
     {u"error [P1 P2] Units P1, P2 publish to one topic, \"line1/level\", on the broker %1."_s,
      u"error [P1 P2] Units P1, P2 publish to one topic, \"line1/raw\", on the broker %1."_s,
      u"error [P1 P2] Units P1, P2 publish to one topic, \"line1/status\", on the broker %1."_s}},
    {"TheWillTopicIsAPublication",
     "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix;MQTT_Will_Topic_Name;"
     "MQTT_PublishTopicConnection\r\n"
     "P1;21;press1;line1;;\r\n"
     "P2;22;press2;;line1/status;0\r\n",
     {u"error [P1 P2] Units P1, P2 publish to one topic, \"line1/status\", on the broker %1."_s}},
    {"TopicsNotSentAreNoPublications",
     "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix;MQTT_WillFlag;MQTT_Will_Topic_Name;"
     "MQTT_PublishTopicConnection;MQTT_Connection_Topic_Name\r\n"
     "P1;21;press1;line1;;;;\r\n"
     "P2;22;press2;;0;line1/status;0;line1/status\r\n",
     {}},
};

class FleetFinding : public FleetCheckTest, public testing::WithParamInterface<FindingCase> {};

TEST_P(FleetFinding, NamesTheUnitsAndTheValues)
{
    const FindingCase& c = GetParam();
    make(c.sheet);
    const FleetCheck::Result result = check();
    QStringList expected;
    for (const QString& finding : c.findings)
        expected.append(QString(finding).replace(u"%1"_s, QString::fromLatin1(Broker)));
    EXPECT_EQ(lines(result), expected);
    // No unit in these cases may be refused by its own check, so every finding comes from the
    // rules across units.
    for (const FleetCheck::Unit& unit : result.units)
        EXPECT_FALSE(unit.refusal)
            << unit.name.toStdString() << ": " << unit.refusal->text.toStdString();
    // Notes fail nothing.
    const bool failed =
        std::any_of(c.findings.begin(), c.findings.end(),
                    [](const QString& finding) { return finding.startsWith(u'e'); });
    // The result passes only when no expected line is an error; error lines are the ones starting
    // with 'e', and note lines start with 'n'.
    EXPECT_EQ(result.passed(), !failed);
}

// The name generator gives each instance its case's name instead of an index.
INSTANTIATE_TEST_SUITE_P(FleetCheck, FleetFinding, testing::ValuesIn(findingCases),
                         [](const testing::TestParamInfo<FindingCase>& info) {
                             return std::string(info.param.name);
                         });

// The sheet sets no subscriptions, so two are written into P1's topic file: row 0 subscribes to
// +/level and row 1 to line3/#, with row 1's remaining columns copied from row 0.
TEST_F(FleetCheckTest, ASubscriptionReceivingAnotherUnitsPublicationsIsANote)
{
    make("Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\n"
         "P1;21;press1;line1\r\n"
         "P2;22;press2;line2\r\n"
         "P3;23;press3;line3\r\n");
    // Planted by hand in a unit: the sheet sets no subscriptions.
    const QString topicFile = unitFile(u"P1"_s, TestConfigurations::TopicName);
    TopicFile::Content topics = TopicFile::read(topicFile);
    topics.subscribe.setCell(0, TopicColumns::Topic, u"+/level"_s);
    topics.subscribe.setCell(1, TopicColumns::Topic, u"line3/#"_s);
    for (int column = TopicColumns::Topic + 1; column < topics.subscribe.columns().size(); ++column)
        topics.subscribe.setCell(1, column, topics.subscribe.cell(0, column));
    TopicFile::write(topics.publish, topics.subscribe, topicFile);

    const FleetCheck::Result result = check();
    const QString broker = QString::fromLatin1(Broker);
    // +/level matches P2's line2/level and P3's line3/level but not P1's own line1/level, and
    // line3/# matches all three of P3's topics; both findings are notes, so the fleet still
    // passes.
    EXPECT_EQ(
        lines(result),
        (QStringList{
            u"note [P1 P2 P3] Note: unit P1 subscribes to \"+/level\" on the broker "_s + broker +
                u", and so receives what other units publish there: "
                "P2 (line2/level), P3 (line3/level)."_s,
            u"note [P1 P3] Note: unit P1 subscribes to \"line3/#\" on the broker "_s + broker +
                u", and so receives what other units publish there: "
                "P3 (line3/level, line3/raw, line3/status)."_s}));
    EXPECT_TRUE(result.passed());
}

struct CertificateCase {
    const char* name;
    QDateTime now;
    // "UNIT FILE FIELD expires|expired" for each certificate found, in the order of the findings.
    QStringList certificates;
};

void PrintTo(const CertificateCase& c, std::ostream* os)
{
    *os << c.name;
}

class FleetCertificates : public FleetCheckTest,
                          public testing::WithParamInterface<CertificateCase> {};

// P1 and P2 check one broker against different CAs; P3 is on another port; P2 sends no client
// certificate and P4 no TLS at all, so their expired certificates are none of the converter's.
TEST_P(FleetCertificates, ExpiringOrExpiredAndDifferentCasOnOneBroker)
{
    KT_REQUIRE_TEST_CERTIFICATES();
    using TestCertificates::expected;
    using TestCertificates::text;
    const CertificateCase& c = GetParam();
    make(sheet({
        {u"Unit"_s, u"Ethernet_IP4"_s, u"MQTT_Client_ID"_s, u"TopicPrefix"_s, u"MQTT_Server_Port"_s,
         u"TLS_Enable"_s, u"TLS_En_Server_Auth"_s, u"TLS_Server_Auth_Certificate"_s,
         u"TLS_En_Client_Auth"_s, u"TLS_Client_Auth_Certificate"_s},
        {u"P1"_s,
         u"21"_s,
         u"press1"_s,
         u"line1"_s,
         {},
         u"1"_s,
         u"1"_s,
         text(u"ca"_s),
         u"1"_s,
         text(u"expired"_s)},
        {u"P2"_s,
         u"22"_s,
         u"press2"_s,
         u"line2"_s,
         {},
         u"1"_s,
         u"1"_s,
         text(u"valid"_s),
         u"0"_s,
         text(u"expired"_s)},
        {u"P3"_s,
         u"23"_s,
         u"press3"_s,
         u"line3"_s,
         u"18831"_s,
         u"1"_s,
         u"1"_s,
         text(u"ca"_s),
         {},
         {}},
        {u"P4"_s,
         u"24"_s,
         u"press4"_s,
         u"line4"_s,
         {},
         u"0"_s,
         u"1"_s,
         text(u"expired"_s),
         u"1"_s,
         text(u"expired"_s)},
    }));
    // Describes a unit's CA by the subject and SHA-256 fingerprint that TestCertificates expects
    // for the named certificate.
    const auto ca = [&](const QString& unit, const QString& name) {
        return unit + u" against "_s + expected(name, u"subject"_s) + u" (SHA-256 "_s +
               expected(name, u"sha256"_s) + u')';
    };
    // The CA mismatch between P1 and P2 on the default broker is expected in every case; P3 also
    // uses ca, but on port 18831, so it is not compared with them.
    QStringList wanted{u"error [P1 P2] The units of the broker "_s + QString::fromLatin1(Broker) +
                       u" check it against different CAs: "_s + ca(u"P1"_s, u"ca"_s) + u"; "_s +
                       ca(u"P2"_s, u"valid"_s) + u'.'};
    // An entry such as "P1 expired TLS_Client_Auth_Certificate expired" splits into unit,
    // certificate, field and state; "expires" adds the thirty-day wording, while "expired" ends
    // with a full stop.
    for (const QString& certificate : c.certificates) {
        const QStringList part = certificate.split(u' ');
        const QString& unit = part[0];
        const QString& name = part[1];
        // The end date goes through CertificateReader::dateText, so the expected text uses the
        // same format as the check.
        const QString notAfter = CertificateReader::dateText(
            QDateTime::fromString(expected(name, u"notAfter"_s), Qt::ISODate));
        wanted.append(u"error ["_s + unit + u"] Unit "_s + unit + u": the certificate \""_s +
                      expected(name, u"subject"_s) + u"\" of "_s + part[2] + u' ' + part[3] +
                      u" on "_s + notAfter +
                      (part[3] == u"expires"_s ? u", within 30 days."_s : u"."_s));
    }
    const FleetCheck::Result result = check(c.now);
    EXPECT_EQ(lines(result), wanted);
    // Both cases include the CA mismatch, which is an error, so the fleet never passes.
    EXPECT_FALSE(result.passed());
}

// At Now only P1's expired client certificate counts; on 2039-12-02, 30 days before ca and valid
// end, the server certificates of P1, P2 and P3 are listed as expiring too, while P2's and P4's
// unused expired certificates are still left out.
const CertificateCase certificateCases[] = {
    {"LongBeforeTheirEnd", Now, {u"P1 expired TLS_Client_Auth_Certificate expired"_s}},
    // ca and valid end at 2040-01-01 00:00 UTC.
    {"WithinThirtyDaysOfTheirEnd",
     QDateTime(QDate(2039, 12, 2), QTime(0, 0), Qt::UTC),
     {u"P1 ca TLS_Server_Auth_Certificate expires"_s,
      u"P1 expired TLS_Client_Auth_Certificate expired"_s,
      u"P2 valid TLS_Server_Auth_Certificate expires"_s,
      u"P3 ca TLS_Server_Auth_Certificate expires"_s}},
};

INSTANTIATE_TEST_SUITE_P(FleetCheck, FleetCertificates, testing::ValuesIn(certificateCases),
                         [](const testing::TestParamInfo<CertificateCase>& info) {
                             return std::string(info.param.name);
                         });

// Units come in the sheet's order first (P2, P1, P4, P5), then the folders that have no row (A3);
// P4 with broken XML and P5 with no folder are refused and carry no facts, and P1 on DHCP has no
// address.
TEST_F(FleetCheckTest, EachUnitHasItsOwnCheckAndItsFactsInTheSheetsOrder)
{
    make("Unit;Ethernet_IP4;Eth_Conn_DHCP_Cable;MQTT_Client_ID;TopicPrefix\r\n"
         "P2;22;;press2;line2\r\n"
         "P1;21;1;press1;line1\r\n"
         "A3;23;;press3;line3\r\n"
         "P4;24;;press4;line4\r\n");
    // A3 loses its row, P5 is not made yet, and P4's parameters are no longer XML.
    writeSheet("Unit;Ethernet_IP4;Eth_Conn_DHCP_Cable;MQTT_Client_ID;TopicPrefix\r\n"
               "P2;22;;press2;line2\r\n"
               "P1;21;1;press1;line1\r\n"
               "P4;24;;press4;line4\r\n"
               "P5;25;;press5;line5\r\n");
    TestSupport::writeFile(unitFile(u"P4"_s, TestConfigurations::ParGenName), "<Par_Gen>");

    const FleetCheck::Result result = check();
    // Five units: the four rows plus A3's kept folder.
    ASSERT_EQ(result.units.size(), 5);
    const QString broker = QString::fromLatin1(Broker);
    struct Seen {
        QString name;
        QString address;
        QString clientId;
        QString broker;
        bool refused;
    };
    const Seen seen[] = {
        {u"P2"_s, u"10.0.0.22"_s, u"press2"_s, broker, false},
        {u"P1"_s, {}, u"press1"_s, broker, false}, // on DHCP
        {u"P4"_s, {}, {}, {}, true},
        {u"P5"_s, {}, {}, {}, true},
        {u"A3"_s, u"10.0.0.23"_s, u"press3"_s, broker, false},
    };
    for (int i = 0; i < 5; ++i) {
        const FleetCheck::Unit& unit = result.units[i];
        EXPECT_EQ(unit.name, seen[i].name);
        EXPECT_EQ(unit.address, seen[i].address) << i;
        EXPECT_EQ(unit.clientId, seen[i].clientId) << i;
        EXPECT_EQ(unit.broker, seen[i].broker) << i;
        EXPECT_EQ(unit.refusal.has_value(), seen[i].refused) << i;
    }
    // P4's refusal names the file that no longer parses.
    EXPECT_TRUE(result.units[2].refusal->text.contains(u"ParGen.xml"_s))
        << result.units[2].refusal->text.toStdString();
    EXPECT_EQ(result.units[3].refusal->text,
              u"the unit has not been made yet (no folder "_s +
                  QDir::toNativeSeparators(fleet() + u"/units/P5"_s) + u")."_s);
    EXPECT_FALSE(result.passed());

    const FleetCheck fleetCheck(FleetFolder(fleet()), app());
    const QList<Message> messages = fleetCheck.messages(result, TestSupport::defaultTexts());
    // One message per unit plus a summary: six for five units, with P4's at index 2.
    ASSERT_EQ(messages.size(), 6);
    EXPECT_EQ(messages[0], Message::information(u"Unit P2: passed its check."_s));
    EXPECT_EQ(messages[2].kind, Message::Kind::Error);
    EXPECT_TRUE(messages[2].text.startsWith(u"Unit P4: refused by its check: "_s));
    EXPECT_EQ(messages[5], Message::information(u"5 units: 3 passed their check, 2 refused; 0 "
                                                "findings across the units, 0 notes."_s));
}

TEST_F(FleetCheckTest, ACancelledCheckKeepsTheUnitsCheckedAndComparesNone)
{
    // All three units share an address, a client id and a prefix, so comparing them would produce
    // findings; the cancel must prevent every comparison.
    make("Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\n"
         "P1;21;press;line1\r\n"
         "P2;21;press;line1\r\n"
         "P3;21;press;line1\r\n");
    QList<std::pair<int, int>> told;
    // One unit after another, so that the stop falls between the second unit and the third.
    FleetCheck oneByOne(FleetFolder(fleet()), app());
    // With a single thread, progress is reported after each unit in turn, so the calls come as 1
    // of 3, then 2 of 3.
    oneByOne.setThreads(1);
    const FleetCheck::Result result = oneByOne.run(
        TestSupport::defaultTexts(),
        [&](int done, int total) {
            told.append({done, total});
            // Returning false at done == 2 stops the check: the third unit is never checked and no
            // progress is reported for it.
            return done < 2;
        },
        Now);
    EXPECT_EQ(told, (QList<std::pair<int, int>>{{1, 3}, {2, 3}}));
    // A cancelled check does not pass, even though it has no findings.
    EXPECT_TRUE(result.cancelled);
    EXPECT_EQ(result.units.size(), 2);
    EXPECT_TRUE(result.findings.isEmpty());
    EXPECT_FALSE(result.passed());
    const QList<Message> messages =
        FleetCheck(FleetFolder(fleet()), app()).messages(result, TestSupport::defaultTexts());
    // The warning follows the two units' lines and reports how many units were checked.
    EXPECT_EQ(messages.value(2),
              Message::warning(u"The check was cancelled after 2 units: the others, and the units "
                               "across each other, were not checked."_s));
}

TEST_F(FleetCheckTest, AFleetWithoutUnitsIsRefused)
{
    // A sheet alone, with no units made, makes the check throw a KtError instead of returning a
    // result.
    writeSheet("Unit;Ethernet_IP4\r\nP1;21\r\n");
    try {
        check();
        FAIL() << "a fleet without units was checked";
    } catch (const KtError& error) {
        EXPECT_EQ(error.text(), u"The fleet folder "_s + QDir::toNativeSeparators(fleet()) +
                                    u" holds no units yet; a make makes them from its sheet."_s);
    }
}

} // namespace
