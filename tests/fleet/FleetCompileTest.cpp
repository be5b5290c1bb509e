// A fleet compiled in parallel: each unit's banks as a single kt40512-cli compile gives them,
// whatever the number of threads; a refused unit named and the others compiled; a stopped run
// that leaves every unit with its old banks or its new ones; the pool that runs the units; and
// kt40512-cli fleet compile with its progress and exit codes.

#include "fleet/FleetCompile.h"
#include "FleetTemplate.h"
#include "ProgressLine.h"
#include "common/KtError.h"
#include "compiler/BankCompiler.h"
#include "configuration/UpdateGate.h"
#include "fleet/FleetMake.h"
#include "fleet/UnitPool.h"
#include "iolink/CliTestSupport.h"
#include "support/TestConfigurations.h"
#include "support/TestSupport.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;

namespace {

using Banks = std::array<QByteArray, BankCompiler::Bank_Count>;

// Eight units, each with an address, client id and topic prefix of its own; the first row is
// "Unit" and its cells follow the sheet's columns.
QByteArray sheet(const QByteArray& clientPrefix = "press", int refusedUnit = 0)
{
    // The header names the four columns that each row fills in order: the unit's name, its address
    // cell, its client id and its topic prefix. Every line ends in CRLF.
    QByteArray bytes = "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\n";
    for (int i = 1; i <= 8; ++i) {
        const QByteArray n = QByteArray::number(i);
        // Only the row whose number equals refusedUnit gets "300" in Ethernet_IP4, and the compile
        // refuses that value (see the 0–255 message below). The other rows get 21 to 28. The
        // default 0 matches no row because i starts at 1, so sheet() alone refuses no unit.
        const QByteArray address = i == refusedUnit ? "300" : QByteArray::number(20 + i);
        // Example: with i = 2 and the default prefix this gives "P2;22;press2;line2\r\n".
        // clientPrefix changes only the client ids, so sheet("plant") keeps every name and address
        // but changes what each unit compiles to.
        bytes += "P" + n + ';' + address + ';' + clientPrefix + n + ";line" + n + "\r\n";
    }
    return bytes;
}

// These are the names in the order of sheet()'s rows. Results are compared against this list to
// check both the membership and the order of the units.
QStringList unitNames()
{
    QStringList names;
    for (int i = 1; i <= 8; ++i)
        names.append(u"P"_s + QString::number(i));
    return names;
}

class FleetCompileRun : public testing::Test {
protected:
    // Each test gets its own temporary folder with the template prepared under app and fleet. No
    // unit exists until a test calls make().
    FleetCompileRun() { FleetTemplate::prepare(app() + u"/IOLink_StaDef"_s, fleet()); }

    QString app() const { return m_folder.filePath(u"app"_s); }
    QString fleet() const { return m_folder.filePath(u"fleet"_s); }
    QString unit(const QString& name) const { return fleet() + u"/units/"_s + name; }

    void make(const QByteArray& sheetBytes) const
    {
        // The sheet is written before FleetMake runs, because FleetMake reads it. Calling make()
        // again with another sheet remakes the units that already exist, which the stopped-run
        // test relies on.
        TestSupport::writeFile(fleet() + u"/units.csv"_s, sheetBytes);
        FleetMake(FleetFolder(fleet()), app()).run(false, TestSupport::defaultTexts(), u'.');
    }

    FleetCompile::Result compile(int threads, const FleetProgress& progress = {}) const
    {
        FleetCompile fleetCompile(FleetFolder(fleet()), app());
        // The thread count is set before run(). An empty progress is passed when a test does not
        // watch the run.
        fleetCompile.setThreads(threads);
        return fleetCompile.run(TestSupport::defaultTexts(), progress);
    }

    Banks saved(const QString& folder) const
    {
        // Slot i holds bank file number i + 1. A missing file leaves its slot as an empty
        // QByteArray, so a folder without banks compares equal to a default Banks.
        Banks banks;
        for (int i = 0; i < BankCompiler::Bank_Count; ++i) {
            const QString path = BankCompiler::bankPath(folder, i + 1);
            if (QFile::exists(path))
                banks[std::size_t(i)] = TestSupport::readFile(path);
        }
        return banks;
    }

    // The unit's banks as a single kt40512-cli compile of a copy of it writes them.
    Banks compiledAlone(const QString& name) const
    {
        // The copy under alone/ is compiled instead of the unit itself. The fleet's unit folders
        // therefore stay as make() left them, and the fleet compile starts from the same inputs
        // this reference came from.
        const QString copy = m_folder.filePath(u"alone/"_s + name);
        TestConfigurations::copyFolder(unit(name), copy);
        const CliRun run = runCli({u"compile"_s, copy}, app());
        // The CLI's error output is streamed on failure, so a unit refused here shows why.
        EXPECT_EQ(run.status, 0) << run.err.constData();
        return saved(copy);
    }

    CliRun cli(const QStringList& arguments) const
    {
        // Every call is prefixed with "fleet compile", so callers pass only the folder and any
        // options.
        return runCli(QStringList{u"fleet"_s, u"compile"_s} + arguments, app());
    }

private:
    QTemporaryDir m_folder;
};

QStringList namesOf(const FleetCompile::Result& result)
{
    QStringList names;
    // The names are kept in the result's order, so a comparison checks order as well as
    // membership.
    for (const FleetCompile::Unit& unit : result.units)
        names.append(unit.name);
    return names;
}

TEST_F(FleetCompileRun, EachUnitGetsTheBanksOfASingleCompileOnOneThreadOrMany)
{
    make(sheet());
    // The reference banks are computed once, before the loop. Every thread count is then compared
    // with the same single-compile output.
    std::map<QString, Banks> alone;
    for (const QString& name : unitNames())
        alone[name] = compiledAlone(name);
    for (const int threads : {1, 4, 8}) {
        SCOPED_TRACE(threads);
        // Each unit's bin folder is removed before every thread count, so each run starts from the
        // same state and cannot pass on files left by the previous count.
        for (const QString& name : unitNames())
            QDir(unit(name) + u"/bin"_s).removeRecursively();
        const FleetCompile::Result result = compile(threads);
        EXPECT_TRUE(result.passed());
        EXPECT_EQ(namesOf(result), unitNames());
        for (const QString& name : unitNames()) {
            EXPECT_EQ(saved(unit(name)), alone[name]) << name.toStdString();
            // This guards against a hollow pass where both sides read no files and two empty Banks
            // compare equal.
            EXPECT_FALSE(alone[name][0].isEmpty());
        }
    }
    // The units differ in their parameters and topics, so equal banks prove no unit took
    // another's.
    EXPECT_NE(alone[u"P1"_s], alone[u"P2"_s]);
}

TEST_F(FleetCompileRun, ARefusedUnitIsNamedAndTheOthersAreCompiledInTheSheetsOrder)
{
    // Only P3 gets the address 300, so it is the only row the compile refuses.
    make(sheet("press", 3));
    QDir().mkpath(unit(u"Spare"_s)); // a folder without a row comes last, refused as empty
    // The run uses four threads with one refused unit. The refusal must neither stop nor reorder
    // the others.
    const FleetCompile::Result result = compile(4);
    EXPECT_FALSE(result.passed());
    EXPECT_FALSE(result.cancelled);
    // The sheet's rows come first in sheet order, and the Spare folder without a row is appended
    // after them: nine units in all.
    EXPECT_EQ(namesOf(result), unitNames() << u"Spare"_s);
    for (const FleetCompile::Unit& compiled : result.units) {
        const bool refused = compiled.name == u"P3" || compiled.name == u"Spare";
        EXPECT_EQ(compiled.refusal.has_value(), refused) << compiled.name.toStdString();
        // Only units that were compiled have a bank 1 file after the run. A refused unit has none.
        EXPECT_EQ(QFile::exists(BankCompiler::bankPath(unit(compiled.name), 1)), !refused);
    }
    // Index 2 is P3, because the result lists units in sheet order.
    EXPECT_EQ(result.units[2].refusal->text,
              u"Error Ethernet!! IP Address 4 must be between 0 and 255"_s);
    // messages() turns the result into one message per unit, in the result's order, followed by a
    // summary that counts units, compiled and refused: here 9, 7 and 2.
    const QList<Message> messages =
        FleetCompile(FleetFolder(fleet()), app()).messages(result, TestSupport::defaultTexts());
    // A refusal becomes an error message: the unit's name and "not compiled:" put before the
    // refusal's text.
    EXPECT_EQ(messages[2], Message::error(u"Unit P3: not compiled: Error Ethernet!! IP Address 4 "
                                          u"must be between 0 and 255"_s));
    EXPECT_EQ(messages[0], Message::information(u"Unit P1: compiled."_s));
    EXPECT_EQ(messages.last(), Message::information(u"9 units: 7 compiled, 2 refused."_s));
}

TEST_F(FleetCompileRun, AStoppedRunLeavesEachUnitWithItsOldBanksOrItsNewOnes)
{
    make(sheet("press"));
    // The first compile, with client ids press1 to press8, gives each unit its old banks.
    ASSERT_TRUE(compile(2).passed());
    std::map<QString, Banks> old;
    for (const QString& name : unitNames())
        old[name] = saved(unit(name));
    // Remaking with "plant" changes every client id. The loop below reads each unit's expected new
    // banks from the BankCompiler that UpdateGate fills, not from disk.
    make(sheet("plant"));
    std::map<QString, Banks> fresh;
    for (const QString& name : unitNames()) {
        BankCompiler compiler;
        ASSERT_FALSE(
            UpdateGate::refusal(unit(name), app(), TestSupport::defaultTexts(), u'.', &compiler));
        for (int i = 0; i < BankCompiler::Bank_Count; ++i)
            fresh[name][std::size_t(i)] = compiler.bank(i + 1);
        ASSERT_NE(fresh[name], old[name]);
    }

    // The progress answers false once done reaches stopAfter. With stopAfter 3 it answers true at
    // 1 and 2 and false at 3. The asserts below require only that at least stopAfter units are
    // listed.
    for (const int stopAfter : {1, 3}) {
        SCOPED_TRACE(stopAfter);
        // The old banks are written back before each run. A unit the run did not begin must still
        // hold exactly these, and a mixed set of files would match neither expectation.
        for (const QString& name : unitNames()) {
            for (int i = 0; i < BankCompiler::Bank_Count; ++i)
                TestSupport::writeFile(BankCompiler::bankPath(unit(name), i + 1),
                                       old[name][std::size_t(i)]);
        }
        const FleetCompile::Result result =
            compile(2, [&](int done, int) { return done < stopAfter; });
        // The units begun are finished and listed; they are the first ones of the sheet.
        ASSERT_GE(result.units.size(), stopAfter);
        // cancelled must hold exactly when fewer units are listed than the sheet has rows.
        EXPECT_EQ(result.cancelled, result.units.size() < unitNames().size());
        // The units begun are a leading run of the sheet: the first result.units.size() names in
        // order.
        EXPECT_EQ(namesOf(result), unitNames().first(result.units.size()));
        for (const QString& name : unitNames()) {
            const bool begun = namesOf(result).contains(name);
            // The whole Banks array is compared, so a unit holding some new files and some old
            // ones fails here.
            EXPECT_EQ(saved(unit(name)), begun ? fresh[name] : old[name]) << name.toStdString();
        }
    }
}

TEST(FleetFolderUnits, TheRowsInTheirOrderInTheFoldersTheyHaveThenTheFoldersWithoutRow)
{
    QTemporaryDir dir;
    const FleetFolder fleet(dir.path());
    // The folder "p2" differs from the sheet's P2 only in letter case, and "Old" has no row.
    for (const QString& name : {u"p2"_s, u"Old"_s, u"P9"_s})
        QDir().mkpath(fleet.unitsFolder() + u'/' + name);
    // The rows are in the order P9, P1, P2, which differs from any sorted order of the folders, so
    // the expected list shows whose order units() keeps.
    TestSupport::writeFile(fleet.sheet(), "Unit;MQTT_Client_ID\r\nP9;a\r\nP1;b\r\nP2;c\r\n");
    QStringList seen;
    for (const FleetFolder::Unit& unit : fleet.units(TestSupport::defaultTexts()))
        seen.append(unit.name + u'=' + QDir(fleet.unitsFolder()).relativeFilePath(unit.folder));
    // A folder in another letter case is the unit's, as on Windows; P1 is not made yet.
    EXPECT_EQ(seen, (QStringList{u"P9=P9"_s, u"P1=P1"_s, u"P2=p2"_s, u"Old=Old"_s}));
}

TEST_F(FleetCompileRun, AFleetWithoutUnitsFolderIsAnError)
{
    // make() is never called, so the fleet has no units folder. The compile throws a KtError
    // rather than returning a Result.
    EXPECT_THROW(compile(2), KtError);
}

struct PoolCase {
    // This is the number of jobs; the job indices are 0 to count - 1.
    int count;
    // This is the thread count the pool is built with.
    int threads;
    int stopAfter; // the progress answers false at this count done; 0: never
};

class UnitPoolRun : public testing::TestWithParam<PoolCase> {};

TEST_P(UnitPoolRun, BeginsTheFirstUnitsOnceAndTellsTheCallingThreadAsTheyEnd)
{
    const PoolCase c = GetParam();
    // There is one counter per index, made atomic because the jobs run on the pool's threads. A
    // begun index must end at 1 and every other index at 0.
    std::vector<std::atomic<int>> calls(std::size_t(c.count));
    // The units after the stop wait for it, so the threads cannot all run ahead of the progress.
    // A mutex and a condition rather than std::atomic::wait, which hung under MinGW's runtime.
    std::mutex mutex;
    std::condition_variable stopChanged;
    bool stopped = false;
    // The progress is checked against this id, so it must be called on the thread that called
    // run().
    const std::thread::id caller = std::this_thread::get_id();
    QList<int> told;
    // run() returns how many jobs were begun.
    const int begun = UnitPool(c.threads).run(
        c.count,
        [&](int index) {
            ++calls[std::size_t(index)];
            // Jobs at index stopAfter or later block until the progress has seen done ==
            // stopAfter. Example: with stopAfter 5 and 3 threads, indices 0 to 4 run freely, while
            // 5 to 7 may begin and wait.
            if (c.stopAfter > 0 && index >= c.stopAfter) {
                std::unique_lock lock(mutex);
                stopChanged.wait(lock, [&] { return stopped; });
            }
        },
        [&](int done, int total) {
            EXPECT_EQ(std::this_thread::get_id(), caller);
            EXPECT_EQ(total, c.count);
            told.append(done);
            // The blocked jobs are released in the same call that answers false. Without this they
            // would never end and run() would not return.
            if (done == c.stopAfter) {
                const std::lock_guard lock(mutex);
                stopped = true;
                stopChanged.notify_all();
            }
            // With stopAfter 0 the progress always answers true. Otherwise it answers false from
            // the stop onward.
            return c.stopAfter == 0 || done < c.stopAfter;
        });
    if (c.stopAfter == 0) {
        EXPECT_EQ(begun, c.count);
    } else { // each thread may be within one unit past the stop
        // Example: with stopAfter 5 and 3 threads, begun must lie between 5 and 8, because each
        // thread may start one more job before it sees the stop.
        EXPECT_GE(begun, c.stopAfter);
        EXPECT_LE(begun, c.stopAfter + c.threads);
    }
    for (int i = 0; i < c.count; ++i)
        EXPECT_EQ(calls[std::size_t(i)], i < begun ? 1 : 0) << i;
    QList<int> expected;
    for (int done = 1; done <= begun; ++done)
        expected.append(done);
    // done is told once per begun job, counting up from 1 without gaps. This holds even after the
    // progress has answered false.
    EXPECT_EQ(told, expected);
}

// The cases cover no jobs, fewer jobs than threads, one thread and three threads, unstopped runs,
// and stops at 1 and at 5.
INSTANTIATE_TEST_SUITE_P(Cases, UnitPoolRun,
                         testing::Values(PoolCase{0, 4, 0}, PoolCase{1, 4, 0}, PoolCase{50, 1, 0},
                                         PoolCase{50, 3, 0}, PoolCase{50, 1, 5}, PoolCase{50, 3, 5},
                                         PoolCase{50, 3, 1}));

TEST(UnitPool, AJobsExceptionIsThrownToTheCallerAfterTheOtherThreadsEnded)
{
    // running counts the jobs that are inside the body at a given moment.
    std::atomic<int> running = 0;
    try {
        // With 1000 jobs on 3 threads, the other threads still have work when index 3 throws. The
        // progress is left empty.
        UnitPool(3).run(1000,
                        [&](int index) {
                            ++running;
                            // The counter is decremented before the throw, so a job that throws
                            // does not leave running raised.
                            const bool fails = index == 3;
                            --running;
                            if (fails)
                                throw std::runtime_error("unit 3");
                        },
                        {});
        // This is reached only if run() returned without rethrowing the job's exception.
        ADD_FAILURE() << "nothing thrown";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "unit 3");
    }
    // running is checked only after the exception has reached this thread. It is zero when no
    // other thread is still inside a job body.
    EXPECT_EQ(running, 0);
}

struct LineCase {
    // This name becomes the instantiated test's name, through the generator passed below.
    const char* name;
    // This selects rewriting one line in place when true, and writing whole lines to a log when
    // false.
    bool terminal;
    int total;
    QString printed;
};

class ProgressLines : public testing::TestWithParam<LineCase> {};

TEST_P(ProgressLines, ATerminalsLineIsRewrittenALogGetsOneLineATenth)
{
    const LineCase c = GetParam();
    QString printed;
    QTextStream err(&printed);
    // The two %d in the format are filled with done and total.
    ProgressLine line(err, u"Compiled %d of %d units"_s, c.terminal);
    for (int done = 1; done <= c.total; ++done)
        EXPECT_TRUE(line(done, c.total));
    EXPECT_EQ(printed, c.printed);
}

// On a terminal each step starts with \r to overwrite the previous one, and only the last ends
// with \n. In a log a line is printed at the first count that reaches each tenth. For 25 units the
// tenths fall at 2.5, 5, 7.5 and so on, which gives the counts 3, 5, 8, 10, 13, 15, 18, 20, 23 and
// 25. For 3 units every count crosses a tenth.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressLines,
    testing::Values(
        LineCase{"Terminal", true, 3,
                 u"\rCompiled 1 of 3 units\rCompiled 2 of 3 units\rCompiled 3 of 3 units\n"_s},
        LineCase{"LogOfThree", false, 3,
                 u"Compiled 1 of 3 units\nCompiled 2 of 3 units\nCompiled 3 of 3 units\n"_s},
        LineCase{"LogOfTwentyFive", false, 25,
                 u"Compiled 3 of 25 units\nCompiled 5 of 25 units\nCompiled 8 of 25 units\n"
                 u"Compiled 10 of 25 units\nCompiled 13 of 25 units\nCompiled 15 of 25 units\n"
                 u"Compiled 18 of 25 units\nCompiled 20 of 25 units\nCompiled 23 of 25 units\n"
                 u"Compiled 25 of 25 units\n"_s}),
    [](const testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST_F(FleetCompileRun, TheCommandPrintsItsProgressAndEndsWithTheExitCodes)
{
    // The sheet is cut at the newline before P4's row, so the units made are P1, P2 and P3.
    make(sheet().first(sheet().indexOf("\nP4;") + 1));
    // The summary goes to the output stream and the progress to the error stream.
    CliRun run = cli({fleet()});
    EXPECT_EQ(run.status, 0) << run.err.constData();
    EXPECT_EQ(run.out, "Unit P1: compiled.\nUnit P2: compiled.\nUnit P3: compiled.\n"
                       "3 units: 3 compiled, 0 refused.\n");
    // Not a terminal: one line per tenth, here one per unit.
    EXPECT_EQ(run.err, "Compiled 1 of 3 units\nCompiled 2 of 3 units\nCompiled 3 of 3 units\n");

    // This sheet gives P2 the out-of-range address.
    make(sheet("press", 2).first(sheet().indexOf("\nP4;") + 1));
    run = cli({fleet()});
    // A run with any refused unit exits with 1.
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.endsWith(
        "Unit P2: not compiled: Error Ethernet!! IP Address 4 must be between 0 and 255\n"))
        << run.err.constData();

    // Each of these uses of the command must exit with 2 and print the text given next to it.
    const struct {
        QStringList arguments;
        QByteArray said;
    } usage[] = {
        {{}, "usage: kt40512-cli fleet"},
        {{fleet(), u"--force"_s}, "unexpected argument \"--force\""},
        {{fleet() + u"/none"_s}, "does not exist"},
        {{fleet() + u"/units/P1"_s}, "holds no units"},
    };
    // Each case is run against the same fleet, which make() set up above.
    for (const auto& [arguments, said] : usage) {
        run = cli(arguments);
        EXPECT_EQ(run.status, 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(said)) << run.err.constData();
    }
    // Rows whose unit was not made are refused; no row and no unit folder: nothing to compile.
    for (const QString& name : {u"P1"_s, u"P2"_s, u"P3"_s})
        QDir(unit(name)).removeRecursively();
    run = cli({fleet()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(
        run.err.contains("Unit P1: not compiled: the unit has not been made yet (no folder " +
                         QDir::toNativeSeparators(unit(u"P1"_s)).toUtf8() + ").\n"))
        << run.err.constData();
    // With no sheet and no unit folders left, there is nothing to compile, and the exit code is 2.
    QFile::remove(fleet() + u"/units.csv"_s);
    run = cli({fleet()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains("holds no units yet")) << run.err.constData();
}

} // namespace
