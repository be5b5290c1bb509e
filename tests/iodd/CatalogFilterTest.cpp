// Narrowing a catalog listing to the entries that contain a text.

#include "iodd/CatalogFilter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

IoddCatalog::Entry entry(const QString& vendor, const QString& device, const QString& file)
{
    IoddCatalog::Entry entry;
    entry.VendorName = vendor;
    entry.DeviceName = device;
    entry.FileName = file;
    return entry;
}

TEST(CatalogFilterTest, KeepsTheEntriesWithTheTextInOneOfTheirNames)
{
    const CatalogFilter filter({
        entry(u"Acme"_s, u"Pressure Sensor"_s, u"p-100.xml"_s),
        entry(u"Bolt Works"_s, u"Temperature Probe"_s, u"t-200.xml"_s),
        entry(u"ÄRGER GmbH"_s, u"Straße 3"_s, u"x.xml"_s),
    });
    const struct {
        QString text;
        QList<int> kept;
    } cases[] = {
        {QString(), {0, 1, 2}},
        {u"acme"_s, {0}},         // vendor, other letter case
        {u"PROBE"_s, {1}},        // device name
        {u"00.X"_s, {0, 1}},      // file name, in order
        {u"ärger"_s, {2}},        // beyond ASCII
        {u" works"_s, {1}},       // blanks count
        {u"Acme Pressure"_s, {}}, // never across two names
        {u"works temperature"_s, {}},
        {u"zzz"_s, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(filter.matching(c.text), c.kept) << c.text.toStdString();
}

} // namespace
