// The report the command-line companion prints: what the reader understood, in stable keys.

#include "IoddTestSupport.h"

#include "iodd/IoddReport.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace IoddTest;

namespace {

// Decodes the DeviceRules.xml fixture against the cut-down standard definitions that decodeFixture
// passes by default, then checks the JSON report key by key, so renaming or moving a key breaks
// this test.
TEST(IoddReport, JsonOfAFixture)
{
    const auto iodd = decodeFixture(QStringLiteral("DeviceRules.xml"));
    const QJsonObject json = IoddReport::toJson(*iodd);
    EXPECT_EQ(json[u"identity"][u"vendorName"].toString(), QStringLiteral("Rules Maker"));
    EXPECT_EQ(json[u"physicalLayer"][u"bitRateCode"].toInt(), 1);
    EXPECT_EQ(json[u"standardDefinitions"][u"missing"].toBool(), false);

    // processData is an array. Entry 0 holds an "in" and an "out" object, and the input here is a
    // record whose "items" list gives each item's bit offset, data type and subindex.
    const QJsonObject in = json[u"processData"][0][u"in"].toObject();
    EXPECT_EQ(in[u"dataType"].toString(), QStringLiteral("RecordT"));
    const QJsonArray items = in[u"items"].toArray();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0][u"bitOffset"].toInt(), 16);
    EXPECT_EQ(items[1][u"dataType"].toString(), QStringLiteral("BooleanT"));
    EXPECT_EQ(items[1][u"subIndex"].toInt(), 1);
    const QJsonObject out = json[u"processData"][0][u"out"].toObject();
    // Gradient and unit code are reported as strings, not numbers, so both comparisons are
    // textual.
    EXPECT_EQ(out[u"gradient"].toString(), QStringLiteral("3"));
    EXPECT_EQ(out[u"unitCode"].toString(), QStringLiteral("1342"));

    // Standard-variable references first, described by the standard variable they name.
    const QJsonArray variables = json[u"variables"].toArray();
    ASSERT_EQ(variables.size(), 8);
    EXPECT_EQ(variables[0][u"name"].toString(), QStringLiteral("Vendor Name"));
    EXPECT_EQ(variables[0][u"length"].toString(), QStringLiteral("512"));
    // toBool(true) makes a missing key read as true, so this check passes only if "resolved" is
    // present and false.
    EXPECT_EQ(variables[2][u"resolved"].toBool(true), false);
    EXPECT_EQ(variables[4][u"accessRights"].toString(), QStringLiteral("Write Only"));

    const QJsonArray events = json[u"events"].toArray();
    ASSERT_EQ(events.size(), 3);
    // The first event is a standard one, and its "standard" flag must say so.
    EXPECT_EQ(events[0][u"name"].toString(), QStringLiteral("Component malfunction"));
    EXPECT_TRUE(events[0][u"standard"].toBool());
}

// Reads a real device file and the full standard definitions from the shared folder rather than a
// fixture, and checks only selected lines of the text report; other lines may change without
// failing it.
TEST(IoddReport, TextOfARealFile)
{
    KT_REQUIRE_SHARED("iodd/iodd/IO-Link-17-ComplexProcessDataDevice-20240824-IODD1.1.xml");
    KT_REQUIRE_SHARED("iodd/std");
    TIODD iodd;
    // The path carries the trailing separator that sharedStandardDefinitions appends, and it is
    // set before decoding, as decodeFixture does.
    iodd.FStandardDef_Path = sharedStandardDefinitions();
    iodd.Decode_IODD(TestSupport::sharedPath(QStringLiteral(
                         "iodd/iodd/IO-Link-17-ComplexProcessDataDevice-20240824-IODD1.1.xml")),
                     false);
    const QString text = IoddReport::toText(iodd);
    for (const char* line :
         {"Vendor: IO-Link Community (vendor id 65535)",
          "Physical layer: bit rate \"COM2\" (code 2), minimum cycle time \"2300\" (2300)",
          "subindex 1, bit offset 16: IntegerT 16 bits, \"Detection Value\", gradient 0.01, "
          "offset 0, unit \"1010\"",
          "code 20496 Error: \"Component malfunction\" (standard)"}) {
        // On failure this prints the missing line and the whole report, so the actual wording can
        // be compared.
        EXPECT_TRUE(text.contains(QString::fromUtf8(line))) << line << "\n" << text.toStdString();
    }
}

} // namespace
