// kt40512-cli diff CONFIG_DIR --flashed [ADDRESS]: the configuration against the last set
// flashed from it.

#include "support/TestConfigurations.h"

#include "compiler/BankCompiler.h"
#include "configuration/ConfigurationFolder.h"
#include "configuration/FlashRecord.h"
#include "iolink/CliTestSupport.h"
#include "parameters/ParameterKey.h"

#include <QDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using IoLinkTest::CliRun;
using IoLinkTest::runCli;
using TestConfigurations::Configurations;

namespace {

const QDateTime Flash_Time(QDate(2026, 12, 13), QTime(23, 15, 0), QTimeZone::utc());

// "after" flashed to 10.0.0.7, as an update records it.
QString recordFlash(const Configurations& folders)
{
    BankCompiler compiler;
    compiler.Compile_Banks(ConfigurationFolder(folders.after(), folders.app()).sources());
    compiler.Save_Banks(folders.after());
    return FlashRecord::write(folders.after(), folders.after(),
                              {u"10.0.0.7"_s, Flash_Time, 0, u"done"_s});
}

struct FlashedCase {
    const char* name;
    bool recorded;
    bool editedSince;
    QStringList more; // after --flashed
    int status;
    QByteArray err; // %1 the configuration
};

class CliFlashedDiff : public testing::TestWithParam<FlashedCase> {};

TEST_P(CliFlashedDiff, ComparesWithTheLastFlash)
{
    const FlashedCase& c = GetParam();
    const Configurations folders;
    const QString record = c.recorded ? recordFlash(folders) : QString();
    if (c.editedSince) {
        folders.editParameters([](ParameterSet& parameters) {
            parameters.setValue(ParameterKey::MQTT_Server_Port, u"1884"_s);
        });
    }
    const QString html = folders.app() + u"/diff.html"_s;
    QStringList more = c.more;
    more.replaceInStrings(u"HTML"_s, html);
    const CliRun run =
        runCli(QStringList{u"diff"_s, folders.after(), u"--flashed"_s} + more, folders.app());
    EXPECT_EQ(run.status, c.status) << run.err.constData();
    EXPECT_EQ(QString::fromUtf8(run.err),
              QString::fromUtf8(c.err).arg(QDir::toNativeSeparators(folders.after())));
    if (c.status == 2) {
        EXPECT_TRUE(run.out.isEmpty()) << run.out.constData();
        return;
    }
    const QList<QByteArray> lines = run.out.split('\n');
    EXPECT_EQ(lines[0], "Changes from " + record.toUtf8() + " to " + folders.after().toUtf8());
    EXPECT_EQ(run.out.contains(R"(  MQTT | Server Port | changed | "18830" -> "1884")"),
              c.editedSince);
    EXPECT_EQ(QFile::exists(html), more.contains(html));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CliFlashedDiff,
    testing::Values(FlashedCase{"Same", true, false, {}, 0, {}},
                    FlashedCase{"SameToTheAddress", true, false, {u"10.0.0.7"_s}, 0, {}},
                    FlashedCase{"Differ", true, true, {}, 1, {}},
                    FlashedCase{
                        "DifferAsHtml", true, true, {u"10.0.0.7"_s, u"--html"_s, u"HTML"_s}, 1, {}},
                    FlashedCase{"NoneRecorded",
                                false,
                                false,
                                {},
                                2,
                                "kt40512-cli diff: No flash is recorded in \"%1\"\n"},
                    FlashedCase{"NoneToTheAddress",
                                true,
                                false,
                                {u"10.0.0.8"_s},
                                2,
                                "kt40512-cli diff: No flash to 10.0.0.8 is recorded in \"%1\"\n"}),
    [](const testing::TestParamInfo<FlashedCase>& info) { return info.param.name; });

} // namespace
