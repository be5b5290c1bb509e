// Where an item lies: its bits, its whole bytes, and whether its bits stay within them.

#include "iolink/ItemPlace.h"

#include <QString>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// One place and the values it must give. firstBit is position * 8 + bit, endBit adds the length,
// and the byte count follows from the length alone, never from the bit. For example,
// NibbleAcrossItsByte gives 12 * 8 + 5 = 101 and ends at 105 in one byte; that byte ends at bit
// 104, so the item does not lie in its bytes.
struct PlaceCase {
    const char* name;
    qint64 position;
    int bit;
    qint64 bitLength;
    qint64 firstBit;
    qint64 endBit;
    qint64 bytes;
    int lastBit;
    bool inItsBytes;
};

class ItemPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(ItemPlaces, CoverTheirBitsWithinTheirWholeBytes)
{
    const PlaceCase& c = GetParam();
    // The bit is not limited to 0..7. NegativeBit starts at 3 * 8 - 1 = 23, before its byte's
    // first bit 24, and so fails liesInItsBytes, as bit 8 does past the byte's end.
    const ItemPlace place(c.position, c.bit, c.bitLength);
    EXPECT_EQ(place.firstBit(), c.firstBit);
    EXPECT_EQ(place.endBit(), c.endBit);
    EXPECT_EQ(place.byteCount(), c.bytes);
    // The whole bytes always start at the item's position, so endByte is position plus byteCount,
    // whatever the bit.
    EXPECT_EQ(place.endByte(), c.position + c.bytes);
    EXPECT_EQ(place.lastBit(), c.lastBit);
    EXPECT_EQ(place.liesInItsBytes(), c.inItsBytes);
}

// A length of zero or below still takes one byte and ends where it starts. In HugeLength, 2^62
// bits end at bit 2^32, which is 2^29 bytes.
INSTANTIATE_TEST_SUITE_P(
    ItemPlace, ItemPlaces,
    testing::Values(PlaceCase{"OneBitAtBitZero", 3, 0, 1, 24, 25, 1, 7, true},
                    PlaceCase{"OneBitAtBitSeven", 3, 7, 1, 31, 32, 1, 7, true},
                    PlaceCase{"OneBitPastItsByte", 3, 8, 1, 32, 33, 1, 7, false},
                    PlaceCase{"NegativeBit", 3, -1, 1, 23, 24, 1, 7, false},
                    PlaceCase{"NibbleLow", 12, 0, 4, 96, 100, 1, 4, true},
                    PlaceCase{"NibbleHigh", 12, 4, 4, 100, 104, 1, 4, true},
                    PlaceCase{"NibbleAcrossItsByte", 12, 5, 4, 101, 105, 1, 4, false},
                    PlaceCase{"NibbleAtSix", 10, 6, 4, 86, 90, 1, 4, false},
                    PlaceCase{"WordAligned", 20, 0, 16, 160, 176, 2, 0, true},
                    PlaceCase{"WordOffItsByte", 20, 3, 16, 163, 179, 2, 0, false},
                    PlaceCase{"TwelveBitsAtFour", 4, 4, 12, 36, 48, 2, 4, true},
                    PlaceCase{"TwelveBitsAtFive", 4, 5, 12, 37, 49, 2, 4, false},
                    PlaceCase{"ThreeBytes", 7, 0, 24, 56, 80, 3, 0, true},
                    PlaceCase{"SixtyBitsAtFour", 0, 4, 60, 4, 64, 8, 4, true},
                    // A place names its byte even for an item of no bits.
                    PlaceCase{"NoBits", 5, 7, 0, 47, 47, 1, 7, true},
                    PlaceCase{"NegativeLength", 5, 0, -8, 40, 40, 1, 7, true},
                    // A hostile length is bounded, not overflowed.
                    PlaceCase{"HugeLength", 0, 0, qint64(1) << 62, 0, qint64(1) << 32,
                              qint64(1) << 29, 0, true}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return std::string(info.param.name); });

// Only a whole number is taken as the length, so "0" gives zero bits while empty or other text
// gives one.
TEST(ItemPlaceLength, ATextThatIsNoWholeNumberIsOneBit)
{
    EXPECT_EQ(ItemPlace::readBitLength(u"12"_s), 12);
    EXPECT_EQ(ItemPlace::readBitLength(u"abc"_s), 1);
    EXPECT_EQ(ItemPlace::readBitLength(u""_s), 1);
    EXPECT_EQ(ItemPlace::readBitLength(u"0"_s), 0);
}

} // namespace
