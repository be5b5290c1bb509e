// kt40512-cli fleet make, run as the user runs it, on a fleet whose template is the example
// configuration: the units it makes, a refresh that writes only what changed, hand edits kept,
// a removed row, a unit refused by its check, a refused sheet; and kt40512-cli fleet check on
// the units made.

#include "FleetTemplate.h"
#include "fleet/FleetRecord.h"
#include "iolink/CliTestSupport.h"
#include "support/TestConfigurations.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;

namespace {

// Two units in the sheet's form: cells separated by semicolons, CRLF line ends, and a header that
// names the parameter each column sets, with Unit naming the folder.
const QByteArray twoUnits = "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\n"
                            "P1;21;press1;line1\r\n"
                            "P2;22;press2;line2\r\n";

// Every file of a folder with its bytes and modification time.
struct Seen {
    // Bytes and time are compared together, so a file rewritten with the same bytes still counts
    // as changed once its time moves.
    QByteArray bytes;
    QDateTime modified;
    friend bool operator==(const Seen&, const Seen&) = default;
};
using Snapshot = std::map<QString, Seen>;

// Gives each test a temporary folder holding an application folder `app` and a fleet prepared from
// it, with the two-unit sheet already written; the temporary folder is removed with the fixture.
class CliFleet : public testing::Test {
protected:
    CliFleet()
    {
        // The fleet's template is prepared from the configuration under app/IOLink_StaDef before
        // any sheet exists.
        FleetTemplate::prepare(m_folder.filePath(u"app/IOLink_StaDef"_s), fleet());
        writeSheet(twoUnits);
    }

    QString fleet() const { return m_folder.filePath(u"fleet"_s); }
    // Each row's unit is made under FLEET/units/NAME.
    QString unit(const QString& name) const { return fleet() + u"/units/"_s + name; }
    QString unitFile(const QString& name, const QString& file) const
    {
        return unit(name) + u'/' + file;
    }
    void writeSheet(const QByteArray& bytes) const
    {
        TestSupport::writeFile(fleet() + u"/units.csv"_s, bytes);
    }

    // Runs `fleet make` as a user would, with `app` as the application folder and any extra
    // options after the fleet folder.
    CliRun make(const QStringList& more = {}) const
    {
        return runCli(QStringList{u"fleet"_s, u"make"_s, fleet()} + more,
                      m_folder.filePath(u"app"_s));
    }

    // The files of the units folder, their times first set an hour back, so that any write
    // afterwards shows in the time whatever the clock's resolution.
    Snapshot agedSnapshot() const
    {
        const QDateTime past = QDateTime::currentDateTimeUtc().addSecs(-3600);
        QDirIterator files(fleet() + u"/units"_s, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            // setFileTime acts only on an open file, so each file is opened read-write first; a
            // failure on any file fails the test, because an un-aged file would hide a rewrite in
            // the same clock tick.
            EXPECT_TRUE(file.open(QIODevice::ReadWrite) &&
                        file.setFileTime(past, QFileDevice::FileModificationTime));
        }
        // The snapshot is taken after the times are set back, so it records the aged times that a
        // later write would change.
        return snapshot();
    }

    Snapshot snapshot() const
    {
        Snapshot seen;
        QDirIterator files(fleet() + u"/units"_s, QDir::Files | QDir::Hidden,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // Keys are paths relative to the fleet folder, such as units/P2/ParGen.xml, which is
            // the form the expected lists use.
            seen[QDir(fleet()).relativeFilePath(path)] = {TestSupport::readFile(path),
                                                          QFileInfo(path).lastModified()};
        }
        return seen;
    }

private:
    QTemporaryDir m_folder;
};

// Returns the files that were added or altered in `after`, then the files missing from it; each
// group follows std::map's key order, so an expected list must be sorted by path within each
// group.
QStringList changed(const Snapshot& before, const Snapshot& after)
{
    QStringList names;
    for (const auto& [name, seen] : after) {
        const auto old = before.find(name);
        // Only operator== is defaulted for Seen, hence the negation instead of !=.
        if (old == before.end() || !(old->second == seen))
            names.append(name);
    }
    for (const auto& [name, seen] : before) {
        if (!after.count(name))
            names.append(name);
    }
    return names;
}

TEST_F(CliFleet, MakesAndChecksOneConfigurationPerRow)
{
    // The first make writes both units, fills each row's cells into the unit's files, copies the
    // template's IODD file and records every file's hash.
    const CliRun run = make();
    EXPECT_EQ(run.status, 0) << run.err.constData();
    // The summary counts made and refreshed units in one figure.
    EXPECT_EQ(run.out, "Unit P1: made.\nUnit P2: made.\n"
                       "2 units: 2 made or refreshed, 0 unchanged, 0 refused.\n");
    EXPECT_TRUE(run.err.isEmpty()) << run.err.constData();
    // P2's row sets 22, press2 and line2; the prefix line2 shows up as line2/status for the will
    // topic and as line2/setpoint in the topic file.
    const QByteArray parGen = TestSupport::readFile(unitFile(u"P2"_s, u"ParGen.xml"_s));
    EXPECT_TRUE(parGen.contains("<Ethernet_IP4>22</Ethernet_IP4>"));
    EXPECT_TRUE(parGen.contains("<MQTT_Client_ID>press2</MQTT_Client_ID>"));
    EXPECT_TRUE(parGen.contains("<MQTT_Will_Topic_Name>line2/status</MQTT_Will_Topic_Name>"));
    EXPECT_TRUE(TestSupport::readFile(unitFile(u"P2"_s, u"MQTT_Set_Topic.xml"_s))
                    .contains("Topic=\"line2/setpoint\""));
    EXPECT_TRUE(QFileInfo::exists(unitFile(u"P1"_s, u"IODD/DemoTank.xml"_s)));

    // The record lists each file with its hash, as sha256sum does.
    const QByteArray record = TestSupport::readFile(FleetRecord::path(unit(u"P2"_s)));
    EXPECT_TRUE(record.contains(FleetRecord::hash(parGen) + "  ParGen.xml\n"))
        << record.constData();

    // The units pass the ordinary check, and diff finds a unit the same as its copy without the
    // record: both pass the record by.
    const QString app = fleet() + u"/../app"_s;
    const CliRun check = runCli({u"check"_s, unit(u"P1"_s)}, app);
    EXPECT_EQ(check.status, 0) << check.err.constData();
    const QString copy = fleet() + u"/copy"_s;
    TestConfigurations::copyFolder(unit(u"P1"_s), copy);
    ASSERT_FALSE(QFileInfo::exists(FleetRecord::path(copy))); // hidden files are not copied
    const CliRun diff = runCli({u"diff"_s, unit(u"P1"_s), copy}, app);
    EXPECT_EQ(diff.status, 0) << diff.out.constData() << diff.err.constData();
}

// A make over units that are already up to date must not write a single file; the aged times would
// reveal any rewrite, even one with the same bytes.
TEST_F(CliFleet, ASecondMakeWritesNothing)
{
    ASSERT_EQ(make().status, 0);
    const Snapshot before = agedSnapshot();
    const CliRun run = make();
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.out, "Unit P1: unchanged.\nUnit P2: unchanged.\n"
                       "2 units: 0 made or refreshed, 2 unchanged, 0 refused.\n");
    EXPECT_EQ(changed(before, snapshot()), QStringList());
}

// After P2's address is changed in the sheet and notes.txt is added to the template, P1 is
// refreshed only for notes.txt and P2 for both files, and the record of each refreshed unit is
// rewritten as well.
TEST_F(CliFleet, ARefreshRewritesOnlyWhatTheSheetOrTheTemplateChanged)
{
    ASSERT_EQ(make().status, 0);
    const Snapshot before = agedSnapshot();
    writeSheet(QByteArray(twoUnits).replace("P2;22;", "P2;23;"));
    TestSupport::writeFile(fleet() + u"/template/notes.txt"_s, "wiring: see cabinet 3\n");
    const CliRun run = make();
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.out, "Unit P1: refreshed: notes.txt\n"
                       "Unit P2: refreshed: ParGen.xml, notes.txt\n"
                       "2 units: 2 made or refreshed, 0 unchanged, 0 refused.\n");
    const QString record = QString::fromUtf16(FleetRecord::FileName);
    // The five paths are listed in key order, all of them written rather than removed.
    EXPECT_EQ(
        changed(before, snapshot()),
        (QStringList{u"units/P1/"_s + record, u"units/P1/notes.txt"_s, u"units/P2/"_s + record,
                     u"units/P2/ParGen.xml"_s, u"units/P2/notes.txt"_s}));

    // A file the template no longer holds leaves the units it was made into.
    QFile::remove(fleet() + u"/template/notes.txt"_s);
    // With notes.txt gone from the template, the next make deletes it from each unit it was made
    // into and says so.
    const CliRun again = make();
    EXPECT_EQ(again.status, 0) << again.err.constData();
    EXPECT_TRUE(
        again.out.contains("Unit P1: removed notes.txt, which the template no longer holds."))
        << again.out.constData();
    EXPECT_FALSE(QFileInfo::exists(unitFile(u"P1"_s, u"notes.txt"_s)));
}

// A hand edit in P1 stops the make from writing anything into P1, while P2 is still refreshed;
// with --overwrite-edits the made bytes come back, and the user's own notes.txt stays.
TEST_F(CliFleet, AUnitEditedByHandIsKeptUntilItsEditsAreToBeReplaced)
{
    ASSERT_EQ(make().status, 0);
    const QString edited = unitFile(u"P1"_s, u"ParGen.xml"_s);
    const QByteArray made = TestSupport::readFile(edited);
    const QByteArray byHand = QByteArray(made).replace("press1", "press1-test");
    TestSupport::writeFile(edited, byHand);
    // A file the user adds is theirs: no make counts or touches it.
    TestSupport::writeFile(unitFile(u"P1"_s, u"notes.txt"_s), "mine");
    writeSheet(QByteArray(twoUnits).replace("P2;22;", "P2;23;"));
    const Snapshot before = agedSnapshot();

    const CliRun kept = make();
    // One unit kept for its edits turns the status to 1, even though the other unit was written.
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err, "Unit P1: edited by hand since it was made (ParGen.xml); nothing was "
                        "written. --overwrite-edits replaces the edits.\n");
    EXPECT_EQ(kept.out, "Unit P2: refreshed: ParGen.xml\n"
                        "2 units: 1 made or refreshed, 0 unchanged, 1 refused.\n");
    const QStringList written = changed(before, snapshot());
    // The paths are joined into one string so that a single substring test covers every changed
    // path of P1.
    EXPECT_FALSE(written.join(u' ').contains(u"P1/"_s)) << written.join(u' ').toStdString();
    EXPECT_EQ(TestSupport::readFile(edited), byHand);

    const CliRun replaced = make({u"--overwrite-edits"_s});
    EXPECT_EQ(replaced.status, 0) << replaced.err.constData();
    EXPECT_EQ(replaced.err, "Unit P1: the edits by hand of ParGen.xml were replaced.\n");
    // P2 is unchanged in the second run because the first run already refreshed it.
    EXPECT_TRUE(replaced.out.startsWith("Unit P1: refreshed: ParGen.xml\nUnit P2: unchanged.\n"))
        << replaced.out.constData();
    EXPECT_EQ(TestSupport::readFile(edited), made);
    EXPECT_EQ(TestSupport::readFile(unitFile(u"P1"_s, u"notes.txt"_s)), "mine");
}

TEST_F(CliFleet, AFolderMadeByHandBeforeTheFirstMakeIsAnEditedUnit)
{
    // No record: whatever differs from what the make would write was not written by it.
    ASSERT_TRUE(QDir().mkpath(unit(u"p1"_s)));
    TestSupport::writeFile(unitFile(u"p1"_s, u"ParGen.xml"_s), "<Par_Gen/>\n");
    const CliRun run = make();
    EXPECT_EQ(run.status, 1);
    // Windows takes p1 for P1: the unit is that folder.
    EXPECT_EQ(run.err, "Unit P1: edited by hand since it was made (ParGen.xml); nothing was "
                       "written. --overwrite-edits replaces the edits.\n");
    // Nothing is written to a refused unit: its ParGen.xml keeps the hand-made bytes, and no other
    // file such as the topic file is added.
    EXPECT_EQ(TestSupport::readFile(unitFile(u"p1"_s, u"ParGen.xml"_s)), "<Par_Gen/>\n");
    EXPECT_FALSE(QFileInfo::exists(unitFile(u"p1"_s, u"MQTT_Set_Topic.xml"_s)));
}

// Removing P2's row leaves P2's folder untouched; the make reports it on stderr and still ends
// with status 0.
TEST_F(CliFleet, AUnitWhoseRowWasRemovedIsKeptAndSaidSo)
{
    ASSERT_EQ(make().status, 0);
    writeSheet("Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\nP1;21;press1;line1\r\n");
    const Snapshot before = agedSnapshot();
    const CliRun run = make();
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.err, "Unit P2: no row of the sheet names it any more; its folder is kept.\n");
    EXPECT_EQ(changed(before, snapshot()), QStringList());
}

TEST_F(CliFleet, ARecordEditedToLeadOutOfTheUnitRemovesNothingThere)
{
    ASSERT_EQ(make().status, 0);
    const QByteArray outside = "not the fleet's\n";
    TestSupport::writeFile(fleet() + u"/outside.txt"_s, outside);
    const QString record = FleetRecord::path(unit(u"P1"_s));
    // Two lines are appended to P1's record, each with outside.txt's real hash: one reaches it by
    // a relative path that leads out of the unit, the other by its absolute path; the make must
    // leave the file as it is.
    TestSupport::writeFile(record, TestSupport::readFile(record) + FleetRecord::hash(outside) +
                                       "  ../../outside.txt\n" + FleetRecord::hash(outside) + "  " +
                                       fleet().toUtf8() + "/outside.txt\n");
    const CliRun run = make();
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(TestSupport::readFile(fleet() + u"/outside.txt"_s), outside);
}

// An address cell of 300 makes P1's check refuse it; P1 is still printed as made, the summary
// counts it as refused, and P2 is made as usual.
TEST_F(CliFleet, AUnitRefusedByItsCheckIsToldAndTheOthersAreMade)
{
    writeSheet(QByteArray(twoUnits).replace("P1;21;", "P1;300;"));
    const CliRun run = make();
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.startsWith("Unit P1: refused by its check: ")) << run.err.constData();
    EXPECT_EQ(run.out, "Unit P1: made.\nUnit P2: made.\n"
                       "2 units: 1 made or refreshed, 0 unchanged, 1 refused.\n");
    EXPECT_TRUE(QFileInfo::exists(unitFile(u"P2"_s, u"ParGen.xml"_s)));
}

TEST_F(CliFleet, ARefusedSheetWritesNothing)
{
    // The added row has 2 cells against the header's 4, so the error points at row 4 (after the
    // header, P1 and P2) and column 3, the first missing cell; the whole sheet is refused and not
    // even the units folder is created.
    writeSheet(twoUnits + "P3;23\r\n");
    const CliRun run = make();
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, QDir::toNativeSeparators(fleet() + u"/units.csv"_s).toUtf8() +
                           ", row 4, column 3: the row has 2 cells, the header line 4.\n");
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(fleet() + u"/units"_s));
}

TEST_F(CliFleet, AWindows1252SheetIsSaidSo)
{
    // These bytes are not valid UTF-8, so the sheet is read as Windows-1252, with a note on stderr
    // and status 0; the unit's folder name and the client id in ParGen.xml come out in UTF-8.
    writeSheet("Unit;MQTT_Client_ID\r\nPresse-\xC4;p\xE4\r\n");
    const CliRun run = make();
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.err, (QDir::toNativeSeparators(fleet() + u"/units.csv"_s) +
                        u" is not UTF-8; it was read as Windows-1252.\n"_s)
                           .toUtf8());
    EXPECT_TRUE(TestSupport::readFile(unitFile(u"Presse-\u00C4"_s, u"ParGen.xml"_s))
                    .contains("<MQTT_Client_ID>p\xC3\xA4</MQTT_Client_ID>"));
}

TEST_F(CliFleet, CheckTellsEachUnitAndTheFindingsAndEndsWithItsStatus)
{
    const QString app = fleet() + u"/../app"_s;
    const auto check = [&](const QStringList& more = {}) {
        return runCli(QStringList{u"fleet"_s, u"check"_s, fleet()} + more, app);
    };
    // No unit made yet.
    const CliRun none = check();
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "kt40512-cli fleet: The fleet folder " +
                            QDir::toNativeSeparators(fleet()).toUtf8() +
                            " holds no units yet; a make makes them from its sheet.\n");

    ASSERT_EQ(make().status, 0);
    const CliRun passed = check();
    EXPECT_EQ(passed.status, 0) << passed.err.constData();
    EXPECT_EQ(passed.out, "Unit P1: passed its check.\nUnit P2: passed its check.\n"
                          "2 units: 2 passed their check, 0 refused; 0 findings across the "
                          "units, 0 notes.\n");
    EXPECT_TRUE(passed.err.isEmpty()) << passed.err.constData();

    // P3 repeats P1's address 21 and P4's 300 is refused by its check, so the make ends with 1;
    // the check then lists the three units that passed, P4's refusal, and the shared address as
    // the single finding.
    writeSheet(twoUnits + "P3;21;press3;line3\r\nP4;300;press4;line4\r\n");
    ASSERT_EQ(make().status, 1);
    const CliRun failed = check();
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.out, "Unit P1: passed its check.\nUnit P2: passed its check.\n"
                          "Unit P3: passed its check.\n"
                          "4 units: 3 passed their check, 1 refused; 1 findings across the "
                          "units, 0 notes.\n");
    EXPECT_TRUE(failed.err.startsWith("Unit P4: refused by its check: ")) << failed.err.constData();
    EXPECT_TRUE(failed.err.endsWith("\nUnits P1, P3 have one IP address, 10.0.0.21.\n"))
        << failed.err.constData();

    // --all is not an option of check, and a missing or absent fleet folder is a usage error as
    // well: each gives status 2.
    EXPECT_EQ(check({u"--all"_s}).status, 2);
    EXPECT_EQ(runCli({u"fleet"_s, u"check"_s}, app).status, 2);
    EXPECT_EQ(runCli({u"fleet"_s, u"check"_s, fleet() + u"/none"_s}, app).status, 2);
}

TEST_F(CliFleet, BadUsageAndAFleetWithoutTemplateEndWithTwo)
{
    const QString app = fleet() + u"/../app"_s;
    // A bare `fleet`, an unknown subcommand, an unknown option and a missing fleet folder all end
    // with 2, as does a fleet whose template folder has been removed.
    EXPECT_EQ(runCli({u"fleet"_s}, app).status, 2);
    EXPECT_EQ(runCli({u"fleet"_s, u"melt"_s, fleet()}, app).status, 2);
    EXPECT_EQ(runCli({u"fleet"_s, u"make"_s, fleet(), u"--force"_s}, app).status, 2);
    EXPECT_EQ(runCli({u"fleet"_s, u"make"_s, fleet() + u"/none"_s}, app).status, 2);
    QDir(fleet() + u"/template"_s).removeRecursively();
    const CliRun run = make();
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("holds no template folder")) << run.err.constData();
    const CliRun help = runCli({u"--help"_s}, app);
    EXPECT_TRUE(help.out.contains("kt40512-cli fleet make FLEET_DIR [--overwrite-edits]"));
    EXPECT_TRUE(help.out.contains("check FLEET_DIR"));
}

} // namespace
