#include "update/IpAddress.h"

#include <gtest/gtest.h>

namespace {

using namespace Qt::Literals::StringLiterals;

struct SplitCase {
    const char* text;
    std::optional<std::array<QString, 4>> parts;
};

void PrintTo(const SplitCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"';
}

class SplitIpAddress : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitIpAddress, GivesThePartsOfAValidTextOnly)
{
    const SplitCase& c = GetParam();
    EXPECT_EQ(IpAddress::Split_IP_Address(QString::fromUtf8(c.text)), c.parts) << c.text;
}

using Parts = std::array<QString, 4>;

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitIpAddress,
    testing::Values(SplitCase{"192.168.2.205", Parts{u"192"_s, u"168"_s, u"2"_s, u"205"_s}},
                    SplitCase{"  10 . 0 . 0 . 1  ", Parts{u"10"_s, u"0"_s, u"0"_s, u"1"_s}},
                    SplitCase{"192.168.2", std::nullopt},
                    SplitCase{"1.2.3.4.5", std::nullopt}, // fourth part "4.5"
                    SplitCase{"1.2.3.256", std::nullopt}, // out of range
                    SplitCase{"1..2.3", std::nullopt},    // empty second part
                    SplitCase{"", std::nullopt},          // no dot
                    SplitCase{"192168", std::nullopt},    // no dot
                    SplitCase{"1.2.3.", std::nullopt},    // empty fourth part
                    SplitCase{"0.0.0.0", Parts{u"0"_s, u"0"_s, u"0"_s, u"0"_s}},
                    SplitCase{"255.255.255.255", Parts{u"255"_s, u"255"_s, u"255"_s, u"255"_s}},
                    SplitCase{"-1.2.3.4", std::nullopt}, // below the range
                    SplitCase{"a.b.c.d", std::nullopt},  // no numbers
                    SplitCase{"localhost", std::nullopt},
                    SplitCase{"010.2.3.4", Parts{u"010"_s, u"2"_s, u"3"_s, u"4"_s}}, // as typed
                    SplitCase{"1.2.3.99999999999", std::nullopt}, // beyond every integer
                    SplitCase{"1.2.3.0x1", std::nullopt},         // decimal only
                    SplitCase{"\t1.2.3.4\n", Parts{u"1"_s, u"2"_s, u"3"_s, u"4"_s}}));

TEST(DottedQuad, WritesEachPartAsTheNumberItIs)
{
    const struct {
        const char* text;
        std::optional<QString> address;
    } cases[] = {
        {"192.168.002.205", u"192.168.2.205"_s},
        {" 127 . 000 . 000 . 001 ", u"127.0.0.1"_s},
        {"010.0.00.255", u"10.0.0.255"_s},
        {"127.0.0.1", u"127.0.0.1"_s},
        {"127.0..1", std::nullopt},
        {"1.2.3.0256", std::nullopt},
        {"localhost", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IpAddress::dottedQuad(QString::fromUtf8(c.text)), c.address) << c.text;
}

// The only host text an echo request goes to, on every system: what the system's strict
// parser (inet_pton) takes, and its bytes in the order they are sent.
TEST(StrictDottedQuad, TakesFourPlainDecimalBytesOnly)
{
    using Bytes = std::array<quint8, 4>;
    const struct {
        const char* host;
        std::optional<Bytes> bytes;
    } cases[] = {
        {"127.0.0.1", Bytes{127, 0, 0, 1}},
        {"192.168.2.205", Bytes{192, 168, 2, 205}},
        {"0.0.0.0", Bytes{0, 0, 0, 0}},
        {"255.255.255.255", Bytes{255, 255, 255, 255}},
        {"10.20.30.40", Bytes{10, 20, 30, 40}},
        {"127.0.0.01", std::nullopt}, // a leading zero: octal to some parsers
        {"00.0.0.0", std::nullopt},
        {"127.0.0.256", std::nullopt},
        {"127.0.0.1000", std::nullopt},
        {"127.1", std::nullopt},
        {"127.0.0", std::nullopt},
        {"127.0.0.1.", std::nullopt},
        {".127.0.0.1", std::nullopt},
        {"127..0.1", std::nullopt},
        {"0x7f.0.0.1", std::nullopt},
        {" 127.0.0.1", std::nullopt},
        {"127.0.0.1 ", std::nullopt},
        {"127.0.0.+1", std::nullopt},
        {"127.0.0.-1", std::nullopt},
        {"localhost", std::nullopt},
        {"", std::nullopt},
        {"::1", std::nullopt},
        {"\xd9\xa1.0.0.1", std::nullopt}, // an Arabic-Indic digit one
    };
    for (const auto& c : cases)
        EXPECT_EQ(IpAddress::strictDottedQuad(QString::fromUtf8(c.host)), c.bytes) << c.host;
    // A text that goes on after a zero character is no address either.
    EXPECT_EQ(IpAddress::strictDottedQuad(u"127.0.0.1"_s + QChar(0)), std::nullopt);
}

} // namespace
