// The places file: what is kept comes back, and what cannot be a place is forgotten in silence.
#include "state/WindowPlaces.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The round trip keeps a place with a negative left edge and one marked maximised exactly as set.
// It also keeps a folder path with a backslash, an ampersand and angle brackets, all characters
// that XML must escape. A window or folder that was never stored gives no place and an empty
// string.
TEST(WindowPlaces, WhatIsKeptComesBack)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(WindowPlaces::FileName);
    WindowPlaces places;
    places.setPlace(u"FIO_Link_Set_Access"_s, {QRect(-1900, 20, 1270, 700), false});
    places.setPlace(u"FMQTT_Set_Topic"_s, {QRect(10, 30, 1100, 337), true});
    places.setFolder(u"Add IODD"_s, u"C:\\Users\\Ana & Bo\\<Downloads>"_s);
    places.save(file);

    WindowPlaces read;
    read.load(file);
    EXPECT_EQ(read.place(u"FIO_Link_Set_Access"_s),
              (WindowPlaces::Place{QRect(-1900, 20, 1270, 700), false}));
    EXPECT_EQ(read.place(u"FMQTT_Set_Topic"_s),
              (WindowPlaces::Place{QRect(10, 30, 1100, 337), true}));
    EXPECT_EQ(read.folder(u"Add IODD"_s), u"C:\\Users\\Ana & Bo\\<Downloads>"_s);
    EXPECT_FALSE(read.place(u"FParGen"_s));
    EXPECT_EQ(read.folder(u"Other"_s), QString());
}

// Each case writes the places file by hand, or writes none, and checks whether window W still has
// a place after loading. A width of 0, a negative height, an attribute that is not a number or is
// missing, and a height beyond the int range each drop the place without an error.
TEST(WindowPlaces, WhatCannotBeAPlaceIsForgotten)
{
    const struct {
        const char* name;
        QByteArray file;
        bool kept; // whether the window "W" has a place afterwards
    } cases[] = {
        {"a place", R"(<Places><Window Name="W" Left="1" Top="2" Width="3" Height="4"/></Places>)",
         true},
        {"no file", {}, false},
        {"not XML", "<Places><Window", false},
        {"a size of nothing",
         R"(<Places><Window Name="W" Left="1" Top="2" Width="0" Height="4"/></Places>)", false},
        {"a negative size",
         R"(<Places><Window Name="W" Left="1" Top="2" Width="3" Height="-4"/></Places>)", false},
        {"no number",
         R"(<Places><Window Name="W" Left="x" Top="2" Width="3" Height="4"/></Places>)", false},
        {"a missing value", R"(<Places><Window Name="W" Left="1" Top="2" Width="3"/></Places>)",
         false},
        {"beyond any screen",
         R"(<Places><Window Name="W" Left="1" Top="2" Width="3" Height="99999999999"/></Places>)",
         false},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString file = dir.filePath(WindowPlaces::FileName);
        // An empty file field means no file at all: nothing is written, so load finds the path
        // missing.
        if (!c.file.isEmpty())
            TestSupport::writeFile(file, c.file);
        WindowPlaces places;
        // In the cases that expect false, this place must be gone afterwards, even when no file
        // exists. So load replaces the whole table instead of merging into it.
        places.setPlace(u"W"_s, {QRect(5, 5, 5, 5), false}); // loading forgets what was before
        places.load(file);
        EXPECT_EQ(places.place(u"W"_s).has_value(), c.kept) << c.name;
    }
}

} // namespace
