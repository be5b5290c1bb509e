#include "parameters/CertificateInfo.h"
#include "parameters/ParGenFile.h"
#include "support/TestCertificates.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace Qt::StringLiterals;

// GoogleTest names a validity by this (found beside the enum, so not in the anonymous namespace).
static void PrintTo(CertificateInfo::Validity validity, std::ostream* out)
{
    constexpr const char* names[] = {"Valid", "NotYetValid", "ExpiresSoon", "Expired"};
    *out << names[int(validity)];
}

namespace {

using Validity = CertificateInfo::Validity;

QDateTime utc(const char* iso)
{
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// valid.pem and ca.pem run to 2040-01-01T00:00:00Z.
const QDateTime midLife = utc("2030-06-01T12:00:00Z");

// The certificate's fields as openssl read them from the same file.
void expectFields(const CertificateInfo& read, const QString& name)
{
    using TestCertificates::expected;
    EXPECT_EQ(read.subject, expected(name, u"subject"_s)) << name.toStdString();
    EXPECT_EQ(read.issuer, expected(name, u"issuer"_s)) << name.toStdString();
    EXPECT_EQ(read.notBefore, utc(expected(name, u"notBefore"_s).toLatin1().constData()));
    EXPECT_EQ(read.notAfter, utc(expected(name, u"notAfter"_s).toLatin1().constData()));
    EXPECT_EQ(read.notBefore.timeSpec(), Qt::UTC);
    EXPECT_EQ(read.notAfter.timeSpec(), Qt::UTC);
    EXPECT_EQ(read.sha256, expected(name, u"sha256"_s)) << name.toStdString();
}

// The base64 lines of a PEM file, without its armour.
QString body(const QString& pem)
{
    QStringList lines = pem.split(u'\n', Qt::SkipEmptyParts);
    return lines.mid(1, lines.size() - 2).join(u'\n') + u'\n';
}

QString withLineEnds(const QString& text, const QString& end)
{
    return QString(text).replace(u'\n', end);
}

QString indented(const QString& text)
{
    QStringList lines = text.split(u'\n');
    for (QString& line : lines)
        line = u"  \t"_s + line + u"  "_s;
    return lines.join(u'\n');
}

struct Expected {
    const char* name; // in expected.txt
    Validity validity;
};

struct ReadCase {
    const char* title;
    QString text; // {ca}, {valid}, {expired}, {chain}: that file's text; {valid-body}: its base64
    QDateTime now;
    std::vector<Expected> certificates;
    bool unreadable;
    QString (*shape)(const QString&) = nullptr;
};

void PrintTo(const ReadCase& c, std::ostream* out)
{
    *out << c.title;
}

QString filled(QString text)
{
    for (const char* name : {"ca", "valid", "expired", "chain"}) {
        const QString file = TestCertificates::text(QString::fromLatin1(name));
        text.replace(u'{' + QString::fromLatin1(name) + u'}', file);
        text.replace(u'{' + QString::fromLatin1(name) + u"-body}"_s, body(file));
    }
    return text;
}

class CertificateReading : public testing::TestWithParam<ReadCase> {};

TEST_P(CertificateReading, ListsEachCertificateAndTellsWhatIsNot)
{
    KT_REQUIRE_TEST_CERTIFICATES();
    const ReadCase& c = GetParam();
    QString text = filled(c.text);
    if (c.shape)
        text = c.shape(text);

    const CertificateReader::Reading reading = CertificateReader::read(text, c.now);

    EXPECT_EQ(reading.unreadable, c.unreadable);
    ASSERT_EQ(size_t(reading.certificates.size()), c.certificates.size());
    for (size_t i = 0; i < c.certificates.size(); ++i) {
        const QString name = QString::fromLatin1(c.certificates[i].name);
        expectFields(reading.certificates[qsizetype(i)], name);
        EXPECT_EQ(reading.certificates[qsizetype(i)].validity, c.certificates[i].validity)
            << name.toStdString();
    }
}

const QString brokenBlock =
    u"-----BEGIN CERTIFICATE-----\nMIIBwzCCAWmgAwIBAgIUI06Zx2QRWhtq\n-----END CERTIFICATE-----\n"_s;

INSTANTIATE_TEST_SUITE_P(
    Texts, CertificateReading,
    testing::Values(
        ReadCase{"Empty", u""_s, midLife, {}, false},
        ReadCase{"Blank", u"  \r\n\t\n "_s, midLife, {}, false},
        ReadCase{"OneValid", u"{valid}"_s, midLife, {{"valid", Validity::Valid}}, false},
        ReadCase{"Expired", u"{expired}"_s, midLife, {{"expired", Validity::Expired}}, false},
        ReadCase{"NotYetValid",
                 u"{valid}"_s,
                 utc("2019-12-31T23:59:59Z"),
                 {{"valid", Validity::NotYetValid}},
                 false},
        // notBefore and notAfter are both moments of validity.
        ReadCase{"FromItsFirstSecond",
                 u"{valid}"_s,
                 utc("2020-01-01T00:00:00Z"),
                 {{"valid", Validity::Valid}},
                 false},
        ReadCase{"UpToItsLastSecond",
                 u"{valid}"_s,
                 utc("2040-01-01T00:00:00Z"),
                 {{"valid", Validity::ExpiresSoon}},
                 false},
        ReadCase{"ExpiredASecondAfter",
                 u"{valid}"_s,
                 utc("2040-01-01T00:00:01Z"),
                 {{"valid", Validity::Expired}},
                 false},
        ReadCase{"TenDaysLeft",
                 u"{valid}"_s,
                 utc("2039-12-22T00:00:00Z"),
                 {{"valid", Validity::ExpiresSoon}},
                 false},
        ReadCase{"ThirtyDaysLeftWarns",
                 u"{valid}"_s,
                 utc("2039-12-02T00:00:00Z"),
                 {{"valid", Validity::ExpiresSoon}},
                 false},
        ReadCase{"ASecondMoreDoesNot",
                 u"{valid}"_s,
                 utc("2039-12-01T23:59:59Z"),
                 {{"valid", Validity::Valid}},
                 false},
        ReadCase{"ThirtyOneDaysLeft",
                 u"{valid}"_s,
                 utc("2039-12-01T00:00:00Z"),
                 {{"valid", Validity::Valid}},
                 false},
        // The same moment as ThirtyDaysLeftWarns on another clock: moments are compared.
        ReadCase{"NowInAnotherZone",
                 u"{valid}"_s,
                 QDateTime(QDate(2039, 12, 2), QTime(1, 0), QTimeZone(3600)),
                 {{"valid", Validity::ExpiresSoon}},
                 false},
        ReadCase{"Chain",
                 u"{chain}"_s,
                 midLife,
                 {{"valid", Validity::Valid}, {"ca", Validity::Valid}},
                 false},
        ReadCase{"ChainOfMixedValidity",
                 u"{expired}\n{ca}"_s,
                 midLife,
                 {{"expired", Validity::Expired}, {"ca", Validity::Valid}},
                 false},
        ReadCase{"Garbage", u"paste the certificate here"_s, midLife, {}, true},
        ReadCase{"GoodBlockAndBrokenBlock",
                 u"{valid}"_s + brokenBlock,
                 midLife,
                 {{"valid", Validity::Valid}},
                 true},
        ReadCase{"BrokenBlockBeforeGoodBlock",
                 brokenBlock + u"{valid}"_s,
                 midLife,
                 {{"valid", Validity::Valid}},
                 true},
        ReadCase{"CrlfLineEnds",
                 u"{chain}"_s,
                 midLife,
                 {{"valid", Validity::Valid}, {"ca", Validity::Valid}},
                 false,
                 [](const QString& text) { return withLineEnds(text, u"\r\n"_s); }},
        ReadCase{"CrLineEnds",
                 u"{chain}"_s,
                 midLife,
                 {{"valid", Validity::Valid}, {"ca", Validity::Valid}},
                 false,
                 [](const QString& text) { return withLineEnds(text, u"\r"_s); }},
        ReadCase{"BlanksAroundTheText",
                 u"  \n\t {valid}  \n  "_s,
                 midLife,
                 {{"valid", Validity::Valid}},
                 false},
        ReadCase{"BlanksAroundEachLine",
                 u"{chain}"_s,
                 midLife,
                 {{"valid", Validity::Valid}, {"ca", Validity::Valid}},
                 false,
                 indented},
        ReadCase{"OnOneLine",
                 u"{valid}"_s,
                 midLife,
                 {{"valid", Validity::Valid}},
                 false,
                 [](const QString& text) { return QString(text).remove(u'\n'); }},
        // As "openssl x509 -text" or a browser's export writes it: text around the blocks.
        ReadCase{
            "ExplanatoryText",
            u"subject=CN=broker.test\nissuer=CN=KT40512 Test CA\n{valid}Bag Attributes\n{ca}"_s,
            midLife,
            {{"valid", Validity::Valid}, {"ca", Validity::Valid}},
            false},
        ReadCase{"PrivateKeyBlock",
                 u"{valid}-----BEGIN PRIVATE KEY-----\n{ca-body}-----END PRIVATE KEY-----\n"_s,
                 midLife,
                 {{"valid", Validity::Valid}},
                 true},
        ReadCase{"NoEndLine",
                 u"{valid}-----BEGIN CERTIFICATE-----\n{ca-body}"_s,
                 midLife,
                 {{"valid", Validity::Valid}},
                 true},
        ReadCase{"BeginInsideABlock",
                 u"-----BEGIN CERTIFICATE-----\n{expired-body}{valid}"_s,
                 midLife,
                 {{"valid", Validity::Valid}},
                 true},
        ReadCase{"NoBeginLine",
                 u"{valid}{ca-body}-----END CERTIFICATE-----\n"_s,
                 midLife,
                 {{"valid", Validity::Valid}},
                 true},
        ReadCase{"EndOfAnotherLabel",
                 u"-----BEGIN CERTIFICATE-----\n{valid-body}-----END X509 CRL-----\n"_s,
                 midLife,
                 {},
                 true},
        ReadCase{"Base64WithoutArmour", u"{valid-body}"_s, midLife, {}, true},
        ReadCase{"NotBase64",
                 u"-----BEGIN CERTIFICATE-----\n{valid-body}\u00e9\n"
                 u"-----END CERTIFICATE-----\n"_s,
                 midLife,
                 {},
                 true}),
    [](const auto& info) { return std::string(info.param.title); });

// One armour around two certificates: each decodes, but the block is not one certificate.
TEST(CertificateReader, TwoCertificatesInOneBlockAreUnreadable)
{
    KT_REQUIRE_TEST_CERTIFICATES();
    const QByteArray both =
        QByteArray::fromBase64(body(TestCertificates::text(u"valid"_s)).toLatin1()) +
        QByteArray::fromBase64(body(TestCertificates::text(u"ca"_s)).toLatin1());
    const QString text = u"-----BEGIN CERTIFICATE-----\n"_s + QString::fromLatin1(both.toBase64()) +
                         u"\n-----END CERTIFICATE-----\n"_s;

    const CertificateReader::Reading reading = CertificateReader::read(text, midLife);

    EXPECT_TRUE(reading.unreadable);
    EXPECT_TRUE(reading.certificates.isEmpty());
}

// The texts as ParGen.xml gives them back: line breaks stored as they were typed, or as
// character references.
TEST(CertificateReader, ReadsTheTextsParGenXmlHolds)
{
    KT_REQUIRE_TEST_CERTIFICATES();
    const QString chain = TestCertificates::text(u"chain"_s);
    QString referenced = TestCertificates::text(u"expired"_s);
    referenced.replace(u'\n', u"&#13;&#10;"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"ParGen.xml"_s);
    TestSupport::writeFile(path, "<Par_Gen>\r\n  <TLS_Server_Auth_Certificate>\r\n" +
                                     withLineEnds(chain, u"\r\n"_s).toUtf8() +
                                     "  </TLS_Server_Auth_Certificate>\r\n"
                                     "  <TLS_Client_Auth_Certificate>" +
                                     referenced.toUtf8() +
                                     "</TLS_Client_Auth_Certificate>\r\n</Par_Gen>\r\n");
    const ParameterSet parameters = ParGenFile::read(path);

    const CertificateReader::Reading server = CertificateReader::read(
        parameters.value(ParameterKey::TLS_Server_Auth_Certificate), midLife);
    EXPECT_FALSE(server.unreadable);
    ASSERT_EQ(server.certificates.size(), 2);
    expectFields(server.certificates[0], u"valid"_s);
    expectFields(server.certificates[1], u"ca"_s);

    const CertificateReader::Reading client = CertificateReader::read(
        parameters.value(ParameterKey::TLS_Client_Auth_Certificate), midLife);
    EXPECT_FALSE(client.unreadable);
    ASSERT_EQ(client.certificates.size(), 1);
    expectFields(client.certificates[0], u"expired"_s);
    EXPECT_EQ(client.certificates[0].validity, Validity::Expired);
}

} // namespace
