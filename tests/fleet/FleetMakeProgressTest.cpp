// FleetMake tells its progress after each unit and stops between units when asked, and makes
// a new fleet's units side by side.

#include "FleetTemplate.h"
#include "fleet/FleetMake.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

TEST(FleetMakeProgress, IsToldAfterEachUnitAndStopsBetweenUnits)
{
    const struct {
        const char* name;
        int stopAfter; // the count at which the progress asks to stop; 0: never
        int made;
        bool cancelled;
    } cases[] = {
        {"never stopped", 0, 3, false},
        {"stopped after the first", 1, 1, true},
        {"stopped after the second", 2, 2, true},
        {"stopped after the last: nothing left out", 3, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString app = dir.filePath(u"app"_s);
        const FleetFolder fleet(dir.filePath(u"fleet"_s));
        FleetTemplate::prepare(app + u"/IOLink_StaDef"_s, fleet.path());
        TestSupport::writeFile(fleet.sheet(), "Unit;Ethernet_IP4\r\nP1;21\r\nP2;22\r\nP3;23\r\n");

        QList<std::pair<int, int>> told;
        // One unit at a time: on several threads, the units begun before the stop are made too.
        FleetMake make(fleet, app);
        make.setThreads(1);
        const FleetMake::Result result =
            make.run(false, TestSupport::defaultTexts(), u'.', [&](int done, int total) {
                told.append({done, total});
                return done != c.stopAfter;
            });
        EXPECT_EQ(result.units.size(), c.made);
        EXPECT_EQ(told.size(), c.made);
        EXPECT_EQ(told.constLast(), std::make_pair(c.made, 3));
        EXPECT_EQ(result.cancelled, c.cancelled);
        EXPECT_EQ(result.passed(), !c.cancelled);
        EXPECT_EQ(QFileInfo(fleet.unitFolder(u"P3"_s)).isDir(), !c.cancelled);
    }
}

// The units' threads all make folders in the units folder at once: on Windows a folder made by
// one of them while another made its own path failed that other unit.
TEST(FleetMakeProgress, AFirstMakeOnSeveralThreadsMakesEveryUnit)
{
    QByteArray sheet = "Unit;Ethernet_IP4\r\n";
    for (int unit = 1; unit <= 12; ++unit)
        sheet += "P" + QByteArray::number(unit) + ';' + QByteArray::number(20 + unit) + "\r\n";
    for (int attempt = 0; attempt < 8; ++attempt) {
        SCOPED_TRACE(attempt);
        QTemporaryDir dir;
        const QString app = dir.filePath(u"app"_s);
        const FleetFolder fleet(dir.filePath(u"fleet"_s));
        FleetTemplate::prepare(app + u"/IOLink_StaDef"_s, fleet.path());
        TestSupport::writeFile(fleet.sheet(), sheet);
        FleetMake make(fleet, app);
        make.setThreads(12);
        const FleetMake::Result result = make.run(false, TestSupport::defaultTexts(), u'.');
        ASSERT_EQ(result.units.size(), 12);
        for (const FleetMake::Unit& unit : result.units)
            EXPECT_TRUE(unit.made && !unit.refusal) << unit.name.toStdString();
    }
}

} // namespace
