// What the commissioning report says of a configuration, read from the document both forms draw.

#include "support/TestCertificates.h"
#include "support/TestConfigurations.h"

#include "compiler/BankCompiler.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/FlashRecord.h"
#include "iodd/IoddReader.h"
#include "report/CommissioningReport.h"
#include "texts/TextTable.h"

#include <QCryptographicHash>
#include <QTimeZone>

#include <optional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using TestConfigurations::Configurations;

namespace {

const QDateTime ReportTime(QDate(2026, 12, 1), QTime(9, 30), Qt::UTC);

const TextTable& englishTexts()
{
    static const TextTable texts = [] {
        TextTable table;
        table.Fill_Default_Texts();
        return table;
    }();
    return texts;
}

ReportDocument reportOf(const QString& folder, const QString& app,
                        const QDateTime& now = ReportTime)
{
    return CommissioningReport::document(folder, app, englishTexts(), now, [](const DataMap&) {
        return ReportDocument::Picture{"<svg/>", "image/svg+xml", {1, 1}, u"map"_s};
    });
}

// Every text of the document, block by block, cell by cell.
QStringList allTexts(const ReportDocument& document)
{
    QStringList texts{document.title, document.footer};
    for (const ReportDocument::Block& block : document.blocks) {
        if (const auto* heading = std::get_if<ReportDocument::Heading>(&block))
            texts.append(heading->text);
        else if (const auto* paragraph = std::get_if<ReportDocument::Paragraph>(&block))
            texts.append(paragraph->text);
        else if (const auto* table = std::get_if<ReportDocument::Table>(&block)) {
            texts += table->header;
            for (const ReportDocument::Row& row : table->rows)
                texts += row.cells;
        } else if (const auto* picture = std::get_if<ReportDocument::Picture>(&block))
            texts.append(picture->caption);
    }
    return texts;
}

QStringList headings(const ReportDocument& document, int level)
{
    QStringList texts;
    for (const ReportDocument::Block& block : document.blocks) {
        if (const auto* heading = std::get_if<ReportDocument::Heading>(&block);
            heading && heading->level == level)
            texts.append(heading->text);
    }
    return texts;
}

// The blocks after a heading, up to the next heading of its level or above.
QList<ReportDocument::Block> sectionOf(const ReportDocument& document, const QString& title)
{
    QList<ReportDocument::Block> section;
    int level = 0;
    for (const ReportDocument::Block& block : document.blocks) {
        const auto* heading = std::get_if<ReportDocument::Heading>(&block);
        if (level > 0 && heading && heading->level <= level)
            break;
        if (level > 0)
            section.append(block);
        else if (heading && heading->text == title)
            level = heading->level;
    }
    return section;
}

// A copy: the blocks are often a section's, which lives only as long as the expression.
std::optional<ReportDocument::Table> firstTable(const QList<ReportDocument::Block>& blocks)
{
    for (const ReportDocument::Block& block : blocks) {
        if (const auto* table = std::get_if<ReportDocument::Table>(&block))
            return *table;
    }
    return std::nullopt;
}

QList<ReportDocument::Paragraph> paragraphs(const QList<ReportDocument::Block>& blocks)
{
    QList<ReportDocument::Paragraph> found;
    for (const ReportDocument::Block& block : blocks) {
        if (const auto* paragraph = std::get_if<ReportDocument::Paragraph>(&block))
            found.append(*paragraph);
    }
    return found;
}

// The value of a label and value row.
QString valueOf(const ReportDocument::Table& table, const QString& label)
{
    for (const ReportDocument::Row& row : table.rows) {
        if (row.cells.size() == 2 && row.cells[0] == label)
            return row.cells[1];
    }
    return u"(no row)"_s;
}

void compile(const QString& folder, const QString& app)
{
    const ConfigurationFolder::Check check =
        ConfigurationFolder(folder, app).check(englishTexts(), u'.');
    ASSERT_TRUE(check.passed()) << (check.refusal() ? check.refusal()->text.toStdString() : "");
    check.banks.Save_Banks(folder);
}

TEST(CommissioningReport, HoldsEverySectionOfAConfigurationThatPasses)
{
    const Configurations folders;
    const ReportDocument report = reportOf(folders.after(), folders.app());
    EXPECT_EQ(report.title, u"Commissioning report of After"_s);
    EXPECT_EQ(report.footer, u"After"_s);
    EXPECT_EQ(report.pageNumbers, u"Page %1 of %2"_s);
    EXPECT_EQ(headings(report, 2),
              (QStringList{u"Checks"_s, u"Communication parameters"_s, u"Channels"_s, u"Devices"_s,
                           u"Data Map"_s, u"Topics"_s, u"Bank files"_s}));

    const std::optional<ReportDocument::Table> head = firstTable(report.blocks);
    ASSERT_TRUE(head);
    EXPECT_EQ(valueOf(*head, u"Report made on"_s), u"2026-12-01 09:30"_s);
    EXPECT_TRUE(valueOf(*head, u"Converter"_s).contains(u"class A ports"_s));
    EXPECT_EQ(valueOf(*head, u"Configurator version"_s), u"KT40512 1.004"_s);

    const std::optional<ReportDocument::Table> checks = firstTable(sectionOf(report, u"Checks"_s));
    ASSERT_TRUE(checks);
    ASSERT_EQ(checks->rows.size(), 5);
    for (const ReportDocument::Row& row : checks->rows)
        EXPECT_EQ(row.cells[1], u"passed"_s) << row.cells[0].toStdString();

    // Three devices, each with its identity, its lists and, where it has none, "None".
    const QStringList devices = headings(report, 3).filter(u"Channel #0"_s);
    ASSERT_EQ(devices.size(), 3) << devices.join(u" | "_s).toStdString();
    const QList<ReportDocument::Block> first = sectionOf(report, devices[0]);
    const std::optional<ReportDocument::Table> identity = firstTable(first);
    ASSERT_TRUE(identity);
    EXPECT_EQ(valueOf(*identity, u"FileName"_s), u"Word16InThreeEvents.xml"_s);
    // A condition only for the device that offers more than one.
    EXPECT_EQ(valueOf(*identity, u"Condition"_s), u"(no row)"_s);
    const std::optional<ReportDocument::Table> third = firstTable(sectionOf(report, devices[2]));
    ASSERT_TRUE(third);
    EXPECT_NE(valueOf(*third, u"Condition"_s), u"(no row)"_s);
    const QStringList firstTitles = headings(report, 4);
    for (const char* list : {"Device Function - Variables", "Process Data In", "Process Data Out",
                             "I/O Options", "Events"})
        EXPECT_TRUE(firstTitles.contains(QString::fromLatin1(list))) << list;

    const std::optional<ReportDocument::Table> channels =
        firstTable(sectionOf(report, u"Channels"_s));
    ASSERT_TRUE(channels);
    EXPECT_EQ(channels->header.mid(0, 3),
              (QStringList{u"Channels"_s, u"Class"_s, u"Pin 4 Mode"_s}));
    EXPECT_EQ(channels->rows[0].cells[6], u"Word16InThreeEvents.xml"_s);

    // The publish list as the converter uses it: the rows before the first without a topic.
    const TopicFile::Content topics =
        TopicFile::read(folders.afterFile(TestConfigurations::TopicName));
    const std::optional<ReportDocument::Table> publish =
        firstTable(sectionOf(report, u"MQTT Publish"_s));
    ASSERT_TRUE(publish);
    EXPECT_EQ(publish->rows.size(), topics.publish.usedRows());
    EXPECT_TRUE(publish->header.contains(u"Topic"_s) || !publish->header.isEmpty());
    EXPECT_FALSE(paragraphs(sectionOf(report, u"Topics"_s)).isEmpty());
    EXPECT_TRUE(paragraphs(sectionOf(report, u"Topics"_s)).last().text.startsWith(u"Bank 3: "_s));
}

struct LastFlashCase {
    const char* name;
    QStringList addresses; // flashed in this order, a minute apart
    QString shown;
};

class CommissioningReportLastFlash : public testing::TestWithParam<LastFlashCase> {};

TEST_P(CommissioningReportLastFlash, IsNamedInTheHead)
{
    const Configurations folders;
    compile(folders.after(), folders.app());
    QDateTime time(QDate(2026, 12, 13), QTime(23, 15, 0), QTimeZone::utc());
    for (const QString& address : GetParam().addresses) {
        FlashRecord::write(folders.after(), folders.after(),
                           {address, time, 0, u"The updater finished without an error."_s});
        time = time.addSecs(60);
    }
    const std::optional<ReportDocument::Table> head =
        firstTable(reportOf(folders.after(), folders.app()).blocks);
    ASSERT_TRUE(head);
    EXPECT_EQ(valueOf(*head, u"Last flash"_s), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Records, CommissioningReportLastFlash,
    testing::Values(
        LastFlashCase{"Never", {}, u"Never flashed from here"_s},
        LastFlashCase{"Once",
                      {u"10.0.0.7"_s},
                      u"to 10.0.0.7 on 2026-12-13 23:15 UTC: The updater finished without an "
                      u"error."_s},
        LastFlashCase{"TheLastOfTwo",
                      {u"10.0.0.7"_s, u"10.0.0.8"_s},
                      u"to 10.0.0.8 on 2026-12-13 23:16 UTC: The updater finished without an "
                      u"error."_s}),
    [](const testing::TestParamInfo<LastFlashCase>& info) { return info.param.name; });

TEST(CommissioningReport, SecretsAreOnlySaidToBeSet)
{
    const Configurations folders;
    folders.editParameters([](ParameterSet& parameters) {
        parameters.setValue(ParameterKey::MQTT_Password, u"hunter2-secret"_s);
        parameters.setValue(ParameterKey::WebServer_Password, QString());
    });
    const ReportDocument report = reportOf(folders.after(), folders.app());
    const QStringList texts = allTexts(report);
    EXPECT_FALSE(texts.join(u'\n').contains(u"hunter2"_s));
    const std::optional<ReportDocument::Table> mqtt = firstTable(sectionOf(report, u"MQTT"_s));
    ASSERT_TRUE(mqtt);
    bool sawSet = false;
    for (const ReportDocument::Row& row : mqtt->rows)
        sawSet = sawSet || row.cells[1] == u"set";
    EXPECT_TRUE(sawSet);
}

struct CertificateCase {
    const char* name;
    const char* server; // certificate files joined, or a text
    const char* client;
    QDateTime now;
    QList<QStringList> rows; // certificate, subject, until, status
    QStringList unreadable;
};

QString certificateText(const char* given)
{
    QString text;
    for (const QString& part : QString::fromLatin1(given).split(u'+', Qt::SkipEmptyParts))
        text += part.startsWith(u'!') ? part.mid(1) : TestCertificates::text(part);
    return text;
}

void PrintTo(const CertificateCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommissioningReportCertificates : public testing::TestWithParam<CertificateCase> {};

TEST_P(CommissioningReportCertificates, AreListedWithTheirDatesAndMarkedWhenNearTheirEnd)
{
    KT_REQUIRE_TEST_CERTIFICATES();
    const CertificateCase& c = GetParam();
    const Configurations folders;
    folders.editParameters([&](ParameterSet& parameters) {
        parameters.setValue(ParameterKey::TLS_Server_Auth_Certificate, certificateText(c.server));
        parameters.setValue(ParameterKey::TLS_Client_Auth_Certificate, certificateText(c.client));
    });
    const ReportDocument report = reportOf(folders.after(), folders.app(), c.now);
    const QList<ReportDocument::Block> section = sectionOf(report, u"Certificates"_s);
    const std::optional<ReportDocument::Table> table = firstTable(section);
    QList<QStringList> rows;
    QList<bool> warnings;
    if (table) {
        EXPECT_EQ(table->header,
                  (QStringList{u"Certificate"_s, u"Subject"_s, u"Issuer"_s, u"Valid from"_s,
                               u"Valid until"_s, u"SHA-256 fingerprint"_s, u"Status"_s}));
        for (const ReportDocument::Row& row : table->rows) {
            rows.append({row.cells[0], row.cells[1], row.cells[4], row.cells[6]});
            warnings.append(row.warning);
            EXPECT_EQ(row.cells[5].size(), 95) << row.cells[5].toStdString();
        }
    }
    EXPECT_EQ(rows, c.rows);
    for (qsizetype i = 0; i < warnings.size(); ++i)
        EXPECT_EQ(warnings[i], c.rows[i][3] != u"valid") << i;
    QStringList unreadable;
    for (const ReportDocument::Paragraph& paragraph : paragraphs(section)) {
        EXPECT_TRUE(paragraph.warning);
        unreadable.append(paragraph.text);
    }
    EXPECT_EQ(unreadable, c.unreadable);
}

const QString Server = u"Server Certificate"_s;
const QString Client = u"Client Certificate"_s;
const QString Broker = u"CN=broker.test, OU=Commissioning, O=Fabricor Test\\, Lab, C=IT"_s;
const QString ClientName = u"CN=client.test, O=Fabricor Test, C=IT"_s;
const QString Ca = u"CN=KT40512 Test CA, O=Fabricor Test, C=IT"_s;

INSTANTIATE_TEST_SUITE_P(
    Texts, CommissioningReportCertificates,
    testing::Values(
        CertificateCase{"NoneSet", "", "", ReportTime, {}, {}},
        CertificateCase{"ValidAndExpired",
                        "valid",
                        "expired",
                        ReportTime,
                        {{Server, Broker, u"2040-01-01 00:00 UTC"_s, u"valid"_s},
                         {Client, ClientName, u"2021-01-01 00:00 UTC"_s, u"EXPIRED"_s}},
                        {}},
        CertificateCase{
            "ExpiringChain",
            "chain",
            "",
            QDateTime(QDate(2039, 12, 20), QTime(0, 0), Qt::UTC),
            {{Server + u" (1)"_s, Broker, u"2040-01-01 00:00 UTC"_s, u"expires within 30 days"_s},
             {Server + u" (2)"_s, Ca, u"2040-01-01 00:00 UTC"_s, u"expires within 30 days"_s}},
            {}},
        CertificateCase{
            "NotYetValidAndUnreadable",
            "valid",
            "!-----BEGIN CERTIFICATE-----\nnot a certificate\n-----END CERTIFICATE-----\n",
            QDateTime(QDate(2019, 6, 1), QTime(0, 0), Qt::UTC),
            {{Server, Broker, u"2040-01-01 00:00 UTC"_s, u"not yet valid"_s}},
            {Client + u" holds text that cannot be read as a certificate"_s}}),
    [](const testing::TestParamInfo<CertificateCase>& info) { return info.param.name; });

struct BankCase {
    const char* name;
    std::function<void(const Configurations&)> after; // runs after a compile
    const char* verdict;
    bool warning;
};

void PrintTo(const BankCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommissioningReportBanks : public testing::TestWithParam<BankCase> {};

TEST_P(CommissioningReportBanks, TellWhetherTheBankFilesAreCurrent)
{
    const Configurations folders;
    compile(folders.after(), folders.app());
    GetParam().after(folders);
    const ReportDocument report = reportOf(folders.after(), folders.app());
    const QList<ReportDocument::Block> section = sectionOf(report, u"Bank files"_s);
    const QList<ReportDocument::Paragraph> lines = paragraphs(section);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().text, QString::fromUtf8(GetParam().verdict));
    EXPECT_EQ(lines.last().warning, GetParam().warning);
    if (const std::optional<ReportDocument::Table> files = firstTable(section)) {
        for (const ReportDocument::Row& row : files->rows) {
            const QByteArray bytes =
                TestSupport::readFile(folders.after() + u"/bin/"_s + row.cells[0]);
            EXPECT_EQ(row.cells[1], QString::number(bytes.size()));
            EXPECT_EQ(row.cells[2],
                      QString::fromLatin1(
                          QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommissioningReportBanks,
    testing::Values(
        BankCase{"Current", [](const Configurations&) {},
                 "The bank files are those the configuration compiles to now.", false},
        BankCase{"StaleAfterATopicEdit",
                 [](const Configurations& folders) {
                     folders.editTopics([](TopicFile::Content& topics) {
                         topics.publish.setCell(0, TopicColumns::Topic, u"edited/after/compile"_s);
                     });
                 },
                 "The bank files are stale: the configuration compiles to other banks now. "
                 "Compile it again before updating the converter.",
                 true},
        BankCase{"NotCompiled",
                 [](const Configurations& folders) {
                     QDir(folders.after() + u"/bin"_s).removeRecursively();
                 },
                 "The configuration has not been compiled yet: its bin folder holds no bank "
                 "files.",
                 true},
        // The checks refuse a Wi-Fi port the compiler never reads: the files are what the
        // configuration compiles to, but only past the checks.
        BankCase{"CompiledPastTheChecks",
                 [](const Configurations& folders) {
                     folders.editParameters([](ParameterSet& parameters) {
                         parameters.setValue(ParameterKey::WiFi_Port, u"10000"_s);
                     });
                 },
                 "The bank files are those the configuration compiles to, but compiled without "
                 "the checks, which refuse the configuration: correct it before updating the "
                 "converter.",
                 true},
        BankCase{"NotAWholeSet",
                 [](const Configurations& folders) {
                     QFile::remove(folders.after() + u"/bin/bank2.bin"_s);
                 },
                 "The bin folder lacks bank2.bin, so the bank files are not a whole set.", true}),
    [](const testing::TestParamInfo<BankCase>& info) { return info.param.name; });

// A 1 x 1 pixel PNG.
const QByteArray OnePixelPng = QByteArray::fromHex(
    "89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c4890000000d49444154789c63f8"
    "cfc0f01f00050001ff89993d1d0000000049454e44ae426082");

struct PictureCase {
    const char* name;
    // Puts IODD/tank.png in place; `outside` is a folder beside the configuration.
    std::function<void(const QString& picture, const QString& outside)> place;
    bool embedded;
};

void PrintTo(const PictureCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommissioningReportPictures : public testing::TestWithParam<PictureCase> {};

// The device symbol is embedded only when it is a picture file of its own; anything else a name
// can stand for is said to be missing and none of its bytes reach the report.
TEST_P(CommissioningReportPictures, AreEmbeddedOnlyWhenTheyArePictureFilesOfTheirOwn)
{
    const PictureCase& c = GetParam();
    const Configurations folders;
    folders.replaceIn(u"IODD/Word16InThreeEvents.xml"_s, "</DeviceIdentity>",
                      "<DeviceVariantCollection><DeviceVariant deviceSymbol=\"tank.png\"/>"
                      "</DeviceVariantCollection></DeviceIdentity>");
    const QString outside = folders.app() + u"/outside"_s;
    QDir().mkpath(outside);
    TestSupport::writeFile(outside + u"/secret.txt"_s, "TOP-SECRET-BYTES\n");
    c.place(folders.afterFile(u"IODD/tank.png"_s), outside);

    const ReportDocument report = reportOf(folders.after(), folders.app());
    const QString device = headings(report, 3).filter(u"Channel #01"_s).value(0);
    const QList<ReportDocument::Block> section = sectionOf(report, device);
    QList<ReportDocument::Picture> pictures;
    for (const ReportDocument::Block& block : section) {
        if (const auto* picture = std::get_if<ReportDocument::Picture>(&block))
            pictures.append(*picture);
    }
    const QStringList lines = [&] {
        QStringList texts;
        for (const ReportDocument::Paragraph& paragraph : paragraphs(section))
            texts.append(paragraph.text);
        return texts;
    }();
    if (c.embedded) {
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(pictures[0].data, OnePixelPng);
        EXPECT_EQ(pictures[0].mimeType, "image/png");
        EXPECT_FALSE(lines.contains(u"The picture tank.png is missing."_s));
    } else {
        EXPECT_TRUE(pictures.isEmpty());
        EXPECT_TRUE(lines.contains(u"The picture tank.png is missing."_s))
            << lines.join(u'|').toStdString();
    }
    for (const ReportDocument::Block& block : report.blocks) {
        if (const auto* picture = std::get_if<ReportDocument::Picture>(&block)) {
            EXPECT_FALSE(picture->data.contains("TOP-SECRET"));
        }
    }
    EXPECT_FALSE(allTexts(report).join(u'\n').contains(u"TOP-SECRET"_s));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommissioningReportPictures,
    testing::Values(
        PictureCase{"APictureFile",
                    [](const QString& picture, const QString&) {
                        TestSupport::writeFile(picture, OnePixelPng);
                    },
                    true},
        PictureCase{"ALinkToAFileOutside",
                    [](const QString& picture, const QString& outside) {
                        ASSERT_TRUE(QFile::link(outside + u"/secret.txt"_s, picture));
                    },
                    false},
        PictureCase{"ALinkToAPicture",
                    [](const QString& picture, const QString& outside) {
                        TestSupport::writeFile(outside + u"/real.png"_s, OnePixelPng);
                        ASSERT_TRUE(QFile::link(outside + u"/real.png"_s, picture));
                    },
                    false},
        PictureCase{"TextNamedAsAPicture",
                    [](const QString& picture, const QString&) {
                        TestSupport::writeFile(picture, "TOP-SECRET-BYTES\n");
                    },
                    false},
        PictureCase{"TwoLettersOfABitmapAlone",
                    [](const QString& picture, const QString&) {
                        TestSupport::writeFile(picture, "BM TOP-SECRET-BYTES\n");
                    },
                    false},
        PictureCase{"LargerThanAnIoddMayBe",
                    [](const QString& picture, const QString&) {
                        QByteArray large = OnePixelPng;
                        large.resize(IoddReader::MaxFileSize + 1, '\0');
                        TestSupport::writeFile(picture, large);
                    },
                    false},
        PictureCase{"AFolder",
                    [](const QString& picture, const QString&) { QDir().mkpath(picture); }, false},
        PictureCase{"Absent", [](const QString&, const QString&) {}, false}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

TEST(CommissioningReport, ReportsWhatCanBeReadAndNamesWhatCannot)
{
    const Configurations folders;
    compile(folders.after(), folders.app());
    TestSupport::writeFile(folders.afterFile(TestConfigurations::TopicName), "<not xml");
    QFile::remove(folders.afterFile(TestConfigurations::SetAccessName));
    const ReportDocument report = reportOf(folders.after(), folders.app());

    const QList<ReportDocument::Paragraph> unreadable =
        paragraphs(sectionOf(report, u"Files that could not be read"_s));
    ASSERT_EQ(unreadable.size(), 1);
    EXPECT_TRUE(unreadable[0].text.contains(TestConfigurations::TopicName))
        << unreadable[0].text.toStdString();
    const std::optional<ReportDocument::Table> checks = firstTable(sectionOf(report, u"Checks"_s));
    ASSERT_TRUE(checks);
    for (const ReportDocument::Row& row : checks->rows)
        EXPECT_EQ(row.cells[1], u"not run"_s) << row.cells[0].toStdString();
    // The parameters are read all the same; the channels are those of a fresh configuration.
    EXPECT_TRUE(firstTable(sectionOf(report, u"MQTT"_s)));
    EXPECT_EQ(paragraphs(sectionOf(report, u"Devices"_s)).first().text, u"None"_s);
    EXPECT_EQ(paragraphs(sectionOf(report, u"Topics"_s)).first().text, u"None"_s);
    EXPECT_TRUE(paragraphs(sectionOf(report, u"Bank files"_s))
                    .last()
                    .text.startsWith(u"Whether the bank files are current cannot be told: "_s));
}

TEST(CommissioningReport, ARefusedCheckShowsItsMessagesAndStopsTheLaterChecks)
{
    const Configurations folders;
    folders.editParameters([](ParameterSet& parameters) {
        parameters.setValue(ParameterKey::Ethernet_IP1, u"300"_s);
    });
    const ReportDocument report = reportOf(folders.after(), folders.app());
    const QList<ReportDocument::Block> section = sectionOf(report, u"Checks"_s);
    const std::optional<ReportDocument::Table> checks = firstTable(section);
    ASSERT_TRUE(checks);
    QStringList outcomes;
    for (const ReportDocument::Row& row : checks->rows)
        outcomes.append(row.cells[1]);
    EXPECT_EQ(outcomes,
              (QStringList{u"refused"_s, u"passed"_s, u"passed"_s, u"passed"_s, u"not run"_s}));
    EXPECT_TRUE(checks->rows[0].warning);
    const QList<ReportDocument::Paragraph> messages = paragraphs(section);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages[0].text.startsWith(u"Parameter check: "_s));
    EXPECT_TRUE(messages[0].warning);
}

TEST(CommissioningReport, OverlappingItemsAreListedByPlaceAndItem)
{
    const Configurations folders;
    folders.editChannels([](IoLinkConfiguration& configuration) {
        // Channel 2's first process datum in moved onto channel 1's.
        configuration.channel(2).ProcDataIn_List->front().position =
            configuration.channel(1).ProcDataIn_List->front().position;
        configuration.channel(2).ProcDataIn_List->front().bit =
            configuration.channel(1).ProcDataIn_List->front().bit;
    });
    const ReportDocument report = reportOf(folders.after(), folders.app());
    const QList<ReportDocument::Block> section = sectionOf(report, u"Data Map"_s);
    ASSERT_FALSE(section.isEmpty());
    EXPECT_TRUE(std::holds_alternative<ReportDocument::Picture>(section[0]));
    EXPECT_TRUE(paragraphs(section)[0].text.endsWith(u"overlapping pairs: 1"_s))
        << paragraphs(section)[0].text.toStdString();
    const std::optional<ReportDocument::Table> overlaps = firstTable(section);
    ASSERT_TRUE(overlaps);
    ASSERT_EQ(overlaps->rows.size(), 1);
    EXPECT_EQ(overlaps->rows[0].cells[0], u"Input area"_s);
    EXPECT_TRUE(overlaps->rows[0].cells[3].startsWith(u"Channel #01"_s));
    EXPECT_TRUE(overlaps->rows[0].cells[4].startsWith(u"Channel #02"_s));
    EXPECT_TRUE(overlaps->rows[0].warning);
}

} // namespace
