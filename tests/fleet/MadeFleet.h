#pragma once

// A fleet made as fleet make makes it, whose template is the example configuration, with an
// application folder beside it (the standard definitions the check reads).

#include "FleetTemplate.h"
#include "fleet/FleetMake.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

class MadeFleet : public testing::Test {
protected:
    // Three units, each on an address, a client id and topics of its own; P2 keeps the
    // template's values, so it differs from the template in nothing.
    static constexpr char ThreeUnits[] = "Unit;Ethernet_IP4;MQTT_Client_ID;TopicPrefix\r\n"
                                         "P1;21;press1;line1\r\n"
                                         "P2;7;simdemo;demo\r\n"
                                         "P3;23;press3;line3\r\n";

    MadeFleet()
    {
        FleetTemplate::prepare(app() + QStringLiteral("/IOLink_StaDef"), fleet());
        make(ThreeUnits);
    }

    QString app() const { return m_folder.filePath(QStringLiteral("app")); }
    QString fleet() const { return m_folder.filePath(QStringLiteral("fleet")); }
    QString unit(const QString& name) const { return fleet() + QStringLiteral("/units/") + name; }
    // A file beside the fleet.
    QString beside(const QString& name) const { return m_folder.filePath(name); }

    // The sheet written and the units made from it.
    void make(const QByteArray& sheet) const
    {
        TestSupport::writeFile(fleet() + QStringLiteral("/units.csv"), sheet);
        const FleetMake::Result made =
            FleetMake(FleetFolder(fleet()), app()).run(false, TestSupport::defaultTexts(), u'.');
        EXPECT_TRUE(made.passed());
    }

private:
    QTemporaryDir m_folder;
};
