// kt40512-cli fleet report, run as the user runs it: the fleet checked, then its report
// written; a failed check still writes the report and says so.

#include "MadeFleet.h"

#include "iolink/CliTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;

namespace {

// Runs the command line's fleet report on the fleet and application folder that MadeFleet
// provides.
class CliFleetReport : public MadeFleet {
protected:
    // Appends the given options after `fleet report FLEET_DIR`, so each test chooses only its
    // outputs.
    CliRun report(const QStringList& more) const
    {
        return runCli(QStringList{u"fleet"_s, u"report"_s, fleet()} + more, app());
    }
};

TEST_F(CliFleetReport, WritesTheReportOfACheckedFleet)
{
    const CliRun run =
        report({u"--html"_s, beside(u"fleet.html"_s), u"--pdf"_s, beside(u"fleet.pdf"_s)});
    // Status 0 means the check passed and every requested file was written.
    EXPECT_EQ(run.status, 0) << run.err.constData();
    const QByteArray page = TestSupport::readFile(beside(u"fleet.html"_s));
    for (const char* text : {"Fleet report: fleet", "3 units: 3 passed, 0 with findings, 0 refused",
                             "press3", "same as the template"})
        EXPECT_TRUE(page.contains(text)) << text;
    // The PDF is recognised by its header bytes alone; its pages are not read.
    EXPECT_TRUE(TestSupport::readFile(beside(u"fleet.pdf"_s)).startsWith("%PDF-"));
}

TEST_F(CliFleetReport, AFailedCheckStillWritesTheReportAndSaysSo)
{
    // Two units with one client id on one broker.
    make(QByteArray(ThreeUnits).replace("P3;23;press3;", "P3;23;press1;"));
    // Renaming press3's client id to press1 gives P1 and P3 one client id on one broker, so the
    // check fails with status 1; the page is still written and counts two units with findings.
    const CliRun run = report({u"--html"_s, beside(u"fleet.html"_s)});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.err.endsWith("The fleet check failed; the report names what it found and was "
                                 "written all the same.\n"))
        << run.err.constData();
    const QByteArray page = TestSupport::readFile(beside(u"fleet.html"_s));
    EXPECT_TRUE(page.contains("3 units: 1 passed, 2 with findings, 0 refused")) << page.constData();
}

TEST_F(CliFleetReport, BadUsageAndAFileNotWrittenEndWithTwo)
{
    // Each case is a usage the command rejects, with status 2 rather than the 1 of a failed check:
    // no --html output, --pdf alone, an unknown option, or an output folder that does not exist.
    const struct {
        const char* name;
        QStringList arguments;
    } cases[] = {
        {"no --html", {}},
        {"--pdf only", {u"--pdf"_s, beside(u"fleet.pdf"_s)}},
        {"an unknown option", {u"--html"_s, beside(u"fleet.html"_s), u"--json"_s}},
        {"a folder that does not exist", {u"--html"_s, beside(u"none/fleet.html"_s)}},
    };
    for (const auto& [name, arguments] : cases) {
        const CliRun run = report(arguments);
        EXPECT_EQ(run.status, 2) << name << ": " << run.err.constData();
    }
    // A fleet folder that does not exist is a usage error too.
    EXPECT_EQ(
        runCli({u"fleet"_s, u"report"_s, beside(u"none"_s), u"--html"_s, beside(u"fleet.html"_s)},
               app())
            .status,
        2);
    const CliRun help = runCli({u"--help"_s}, app());
    // The help text must show the report's syntax, with --html required and --pdf optional.
    EXPECT_TRUE(help.out.contains("report FLEET_DIR --html FILE [--pdf FILE]"))
        << help.out.constData();
}

} // namespace
