// The fleet's report on a small fleet made from the example configuration: a row per unit with
// what the check found and what its folder holds (bank hashes, changes from the template, the
// last flash), each unit's findings, and the report's forms as kt40512-cli writes them.

#include "MadeFleet.h"

#include "compiler/BankCompiler.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/FlashRecord.h"
#include "fleet/FleetReport.h"
#include "report/PdfTestSupport.h"
#include "report/ReportFiles.h"
#include "report/ReportPdf.h"
#include "support/TestSupport.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <variant>

using namespace Qt::StringLiterals;

namespace {

// This fixed time is passed to every document() call, so the head's "Report made on" fact is
// predictable.
const QDateTime madeOn(QDate(2026, 12, 14), QTime(9, 30));

// The columns of the units table.
enum Column { Name, Address, ClientId, Broker, State, Banks, Changes, LastFlash };

// Derives from MadeFleet, which provides the unit(), app(), fleet() and beside() used by these
// tests.
class FleetReportTest : public MadeFleet {
protected:
    // Runs the unit's own check and saves the banks it produced into the unit's folder, so the
    // report finds bank files. The check must pass.
    void compile(const QString& name) const
    {
        const ConfigurationFolder::Check check =
            ConfigurationFolder(unit(name), app()).check(TestSupport::defaultTexts(), u'.');
        ASSERT_TRUE(check.passed());
        check.banks.Save_Banks(unit(name));
    }

    // What a check could have found: P1 shares its client id with P3 and is told a note, P3 is
    // refused by its own check and warned, P2 is on DHCP and clean.
    FleetCheck::Result result() const
    {
        // The result is built by hand instead of by running a check. Each unit's positional fields
        // end with address, client id and broker, as the row test reads them back, and an empty
        // address is shown as DHCP.
        FleetCheck::Result result;
        result.units = {
            {u"P1"_s, unit(u"P1"_s), {}, {}, u"10.0.0.21"_s, u"press1"_s, u"127.0.0.1:18830"_s},
            {u"P2"_s, unit(u"P2"_s), {}, {}, QString(), u"simdemo"_s, u"127.0.0.1:18830"_s},
            {u"P3"_s,
             unit(u"P3"_s),
             Message::error(u"The port is out of range"_s),
             {Message::warning(u"The certificate expires in 12 days"_s)},
             u"10.0.0.23"_s,
             u"press1"_s,
             u"broker.plant:1883"_s}};
        // The first flag is false for the error about the shared client id, which is listed under
        // both P1 and P3. It is true for the P1 finding, which the report shows prefixed "Note: ".
        result.findings = {
            {false, {u"P1"_s, u"P3"_s}, Message::error(u"Client id press1 twice: P1, P3"_s)},
            {true, {u"P1"_s}, Message::information(u"P1 subscribes to line1/x"_s)}};
        return result;
    }

    ReportDocument document() const
    {
        // A new document is built from the folder on every call, so a file changed on disk between
        // calls shows in the next report.
        return FleetReport(FleetFolder(fleet()), app())
            .document(result(), TestSupport::defaultTexts(), madeOn);
    }
};

const ReportDocument::Table& unitTable(const ReportDocument& document)
{
    // Returns the first table whose header starts with "Unit". Other tables, such as the head's
    // facts, are skipped.
    for (const ReportDocument::Block& block : document.blocks) {
        const auto* table = std::get_if<ReportDocument::Table>(&block);
        if (table && !table->header.isEmpty() && table->header[0] == u"Unit")
            return *table;
    }
    // When no such table exists, the failure is recorded and an empty static table is returned, so
    // callers can go on without crashing.
    static const ReportDocument::Table none;
    ADD_FAILURE() << "no units table";
    return none;
}

ReportDocument::Row rowOf(const ReportDocument& document, const QString& name)
{
    for (const ReportDocument::Row& row : unitTable(document).rows) {
        // value() gives an empty string for a row that has no Name cell, so a short row simply
        // does not match.
        if (row.cells.value(Name) == name)
            return row;
    }
    ADD_FAILURE() << "no row of " << name.toStdString();
    return {};
}

// The blocks of a unit's own section, its heading left out.
QList<ReportDocument::Block> sectionOf(const ReportDocument& document, const QString& name)
{
    QList<ReportDocument::Block> blocks;
    bool inside = false;
    for (const ReportDocument::Block& block : document.blocks) {
        // Any heading of level 1 or 2 ends the current section. inside becomes true only at "Unit
        // <name>". Deeper headings stay within the section and are neither collected nor allowed
        // to end it.
        if (const auto* heading = std::get_if<ReportDocument::Heading>(&block);
            heading && heading->level <= 2) {
            inside = heading->text == u"Unit "_s + name;
            continue;
        }
        if (inside)
            blocks.append(block);
    }
    // An empty section counts as a failure here, so a caller's empty list cannot pass unnoticed.
    EXPECT_FALSE(blocks.isEmpty()) << "no section of " << name.toStdString();
    return blocks;
}

// The section's paragraphs, a warning's marked with "!".
QStringList paragraphsOf(const ReportDocument& document, const QString& name)
{
    QStringList texts;
    for (const ReportDocument::Block& block : sectionOf(document, name)) {
        if (const auto* paragraph = std::get_if<ReportDocument::Paragraph>(&block))
            texts.append((paragraph->warning ? u"!"_s : QString()) + paragraph->text);
    }
    return texts;
}

// Every cell of the section's tables, row by row.
QList<QStringList> tableRowsOf(const ReportDocument& document, const QString& name)
{
    QList<QStringList> rows;
    for (const ReportDocument::Block& block : sectionOf(document, name)) {
        if (const auto* table = std::get_if<ReportDocument::Table>(&block)) {
            for (const ReportDocument::Row& row : table->rows)
                rows.append(row.cells);
        }
    }
    return rows;
}

// Returns the file's SHA-256 as lowercase hex. The row shows its first 12 characters, and the
// section shows all of it.
QString sha256(const QString& path)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(TestSupport::readFile(path), QCryptographicHash::Sha256).toHex());
}

struct RowCase {
    const char* unit;
    QStringList cells; // name, address, client id, broker, state
    bool warning;
};

TEST_F(FleetReportTest, HoldsARowOfEachUnitWithWhatTheCheckFound)
{
    const ReportDocument report = document();
    EXPECT_EQ(report.title, u"Fleet report: fleet"_s);
    const RowCase cases[] = {
        {"P1",
         {u"P1"_s, u"10.0.0.21"_s, u"press1"_s, u"127.0.0.1:18830"_s, u"with findings"_s},
         true},
        {"P2", {u"P2"_s, u"DHCP"_s, u"simdemo"_s, u"127.0.0.1:18830"_s, u"passed"_s}, false},
        {"P3", {u"P3"_s, u"10.0.0.23"_s, u"press1"_s, u"broker.plant:1883"_s, u"refused"_s}, true},
    };
    // The table has one row per unit in the result, and no more.
    ASSERT_EQ(unitTable(report).rows.size(), 3);
    for (const RowCase& expected : cases) {
        const ReportDocument::Row row = rowOf(report, QString::fromLatin1(expected.unit));
        // The cells from Name to State are compared: name, address, client id, broker and state.
        // P2's empty address must read "DHCP".
        EXPECT_EQ(row.cells.mid(Name, State + 1), expected.cells) << expected.unit;
        EXPECT_EQ(row.warning, expected.warning) << expected.unit;
    }
    // The head counts them.
    const auto& head = std::get<ReportDocument::Table>(report.blocks.at(1));
    QList<QStringList> facts;
    for (const ReportDocument::Row& row : head.rows)
        facts.append(row.cells);
    // The counts follow the hand-built result: P2 passed, P1 has findings and P3 was refused.
    EXPECT_TRUE(facts.contains(
        QStringList{u"Units"_s, u"3 units: 1 passed, 1 with findings, 1 refused"_s}));
    EXPECT_TRUE(facts.contains(QStringList{u"Report made on"_s, u"2026-12-14 09:30"_s}));
}

TEST_F(FleetReportTest, NamesTheBankFilesOfACompiledUnitByTheirHashes)
{
    compile(u"P1"_s);
    QStringList shortLines;
    QStringList fullLines;
    // Bank numbers start at 1 and run to Bank_Count. Each line names the bank file followed by its
    // hash.
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number) {
        const QString name = BankCompiler::bankFileName(number);
        const QString hash = sha256(BankCompiler::bankPath(unit(u"P1"_s), number));
        shortLines.append(name + u' ' + hash.left(12));
        fullLines.append(name + u' ' + hash);
    }
    ReportDocument report = document();
    EXPECT_EQ(rowOf(report, u"P1"_s).cells[Banks], shortLines.join(u'\n'));
    EXPECT_TRUE(tableRowsOf(report, u"P1"_s)
                    .contains(QStringList{u"Bank files (SHA-256)"_s, fullLines.join(u'\n')}));
    // P2's folder holds no banks, so its cell says so instead of listing hashes.
    EXPECT_EQ(rowOf(report, u"P2"_s).cells[Banks], u"not compiled"_s);

    // A file the compile reads, written after the banks: they are stale, and the row says so.
    QFile parGen(unit(u"P1"_s) + u"/ParGen.xml"_s);
    // The file is opened without writing, and its modification time is set an hour ahead. It thus
    // becomes newer than the banks while its content stays the same.
    ASSERT_TRUE(parGen.open(QIODevice::ReadWrite));
    ASSERT_TRUE(parGen.setFileTime(QDateTime::currentDateTimeUtc().addSecs(3600),
                                   QFileDevice::FileModificationTime));
    parGen.close();
    report = document();
    EXPECT_EQ(rowOf(report, u"P1"_s).cells[Banks],
              shortLines.join(u'\n') + u"\nstale: files changed after the compile"_s);
}

TEST_F(FleetReportTest, SaysWhatAUnitChangesOfTheTemplate)
{
    const ReportDocument report = document();
    EXPECT_EQ(rowOf(report, u"P2"_s).cells[Changes], u"same as the template"_s);
    EXPECT_TRUE(paragraphsOf(report, u"P2"_s).contains(u"same as the template"_s));

    // The cell names the first changes and counts the others; the section lists each with its
    // values before and after.
    const QStringList cell = rowOf(report, u"P1"_s).cells[Changes].split(u'\n');
    // The cell has four lines: three changes, then a line counting the rest.
    ASSERT_EQ(cell.size(), 4) << cell.join(u'|').toStdString();
    EXPECT_TRUE(cell[3].startsWith(u"and "_s) && cell[3].endsWith(u" more"_s));
    // One of the changes listed in the cell is the address P1 was given.
    EXPECT_TRUE(std::ranges::any_of(cell, [](const QString& line) {
        return line.endsWith(u": 10.0.0.21"_s);
    })) << cell.join(u'|').toStdString();
    const QList<QStringList> rows = tableRowsOf(report, u"P1"_s);
    for (const auto& [before, after] :
         {std::pair{u"simdemo"_s, u"press1"_s}, std::pair{u"demo/level"_s, u"line1/level"_s}}) {
        const bool listed = std::ranges::any_of(rows, [&](const QStringList& row) {
            // In the section, a change row has five cells: the third says "changed", the fourth
            // holds the template's value and the fifth the unit's.
            return row.size() == 5 && row[2] == u"changed" && row[3] == before && row[4] == after;
        });
        EXPECT_TRUE(listed) << after.toStdString();
    }
}

TEST_F(FleetReportTest, NamesTheLastFlashOfAUnit)
{
    compile(u"P1"_s);
    // The record is written into P1's folder with a target address, a UTC time and a closing
    // message, and the report formats these into the row's cell.
    FlashRecord::write(unit(u"P1"_s), unit(u"P1"_s),
                       {u"10.0.0.7"_s, QDateTime(QDate(2026, 12, 13), QTime(23, 15), Qt::UTC), 0,
                        u"The update ended."_s});
    const ReportDocument report = document();
    EXPECT_EQ(rowOf(report, u"P1"_s).cells[LastFlash],
              u"to 10.0.0.7 on 2026-12-13 23:15 UTC: The update ended."_s);
    // A unit without a flash record gets this fixed text.
    EXPECT_EQ(rowOf(report, u"P2"_s).cells[LastFlash], u"Never flashed from here"_s);
    EXPECT_TRUE(
        tableRowsOf(report, u"P1"_s)
            .contains(QStringList{u"Last flash"_s,
                                  u"to 10.0.0.7 on 2026-12-13 23:15 UTC: The update ended."_s}));
}

struct FindingsCase {
    const char* unit;
    QStringList paragraphs; // a warning's marked with "!"
};

TEST_F(FleetReportTest, ListsEachUnitsFindings)
{
    const ReportDocument report = document();
    const FindingsCase cases[] = {
        {"P1", {u"!Client id press1 twice: P1, P3"_s, u"Note: P1 subscribes to line1/x"_s}},
        {"P2", {u"same as the template"_s, u"No findings"_s}},
        {"P3",
         {u"!Refused by its check: The port is out of range"_s,
          u"!The certificate expires in 12 days"_s, u"!Client id press1 twice: P1, P3"_s}},
    };
    for (const FindingsCase& expected : cases) {
        // Only the last paragraphs are compared, as many as the expectation lists, because the
        // findings end the section.
        QStringList paragraphs = paragraphsOf(report, QString::fromLatin1(expected.unit));
        // The findings come last; what precedes them is the changes' part.
        paragraphs = paragraphs.mid(paragraphs.size() - expected.paragraphs.size());
        EXPECT_EQ(paragraphs, expected.paragraphs) << expected.unit;
    }
}

TEST_F(FleetReportTest, TheHtmlAndThePdfCarryTheReport)
{
    compile(u"P1"_s);
    const QString html = beside(u"report.html"_s);
    const QString pdf = beside(u"report.pdf"_s);
    // Both forms are written from the same document, next to the fleet.
    ReportFiles::write(document(), html, pdf);
    // This is the 12-character prefix the units table shows for bank 1.
    const QString hash = sha256(BankCompiler::bankPath(unit(u"P1"_s), 1)).left(12);
    // Texts no narrow column breaks, from the head, the table and a unit's section.
    const QStringList expected = {u"Fleet report: fleet"_s, u"10.0.0.23"_s, hash,
                                  u"Client id press1 twice: P1, P3"_s, u"Unit P3"_s};
    const QString page = QString::fromUtf8(TestSupport::readFile(html));
    for (const QString& text : expected)
        EXPECT_TRUE(page.contains(text)) << text.toStdString();

    // The PDF part requires that ReportPdf draws text, and it needs the pdftotext tool to read the
    // file back.
    ASSERT_TRUE(ReportPdf::drawsText());
    KT_REQUIRE_TOOL("pdftotext");
    const QString text = PdfTest::runTool(
        u"pdftotext"_s, {u"-enc"_s, u"UTF-8"_s, TestSupport::hostFileName(pdf), u"-"_s});
    for (const QString& shown : expected)
        EXPECT_TRUE(text.contains(shown)) << shown.toStdString();
}

TEST_F(FleetReportTest, SaysWhenTheCheckWasCancelled)
{
    // P3 is dropped and the check is marked cancelled, as though it had stopped before P3.
    FleetCheck::Result cancelled = result();
    cancelled.units.removeLast();
    cancelled.cancelled = true;
    const ReportDocument report = FleetReport(FleetFolder(fleet()), app())
                                      .document(cancelled, TestSupport::defaultTexts(), madeOn);
    // Only the two units that remain get rows.
    EXPECT_EQ(unitTable(report).rows.size(), 2);
    const bool said = std::ranges::any_of(report.blocks, [](const ReportDocument::Block& block) {
        const auto* paragraph = std::get_if<ReportDocument::Paragraph>(&block);
        return paragraph && paragraph->warning &&
               paragraph->text ==
                   u"The check was cancelled: only the units checked before are listed, and they "
                   u"were not compared with each other."_s;
    });
    EXPECT_TRUE(said);
    // The uncancelled report must not carry the cancellation paragraph.
    EXPECT_FALSE(std::ranges::any_of(document().blocks, [](const ReportDocument::Block& block) {
        const auto* paragraph = std::get_if<ReportDocument::Paragraph>(&block);
        return paragraph && paragraph->text.startsWith(u"The check was cancelled"_s);
    }));
}

} // namespace
