// Where a commissioning client may connect: numeric hosts taken as they are, names through the
// resolver, and under the loopback limit nothing but 127.0.0.1 and ::1.

#include "BrokerAddresses.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

using namespace Qt::StringLiterals;

// Every test program limits itself to loopback before its first test: this one here.
const bool limited = [] {
    BrokerAddresses::restrictToLoopback();
    return true;
}();

TEST(BrokerAddressesTest, TheLimitHoldsForTheWholeProgram)
{
    EXPECT_TRUE(limited);
    EXPECT_TRUE(BrokerAddresses::loopbackOnly());
}

TEST(BrokerAddressesTest, TakesLoopbackAndRefusesTheRestWithoutALookup)
{
    struct Case {
        QByteArray host;
        QList<QByteArray> addresses; // empty: refused
    };
    const Case cases[] = {
        {"127.0.0.1", {"127.0.0.1"}},
        {"::1", {"::1"}},
        {"0:0:0:0:0:0:0:1", {"::1"}},
        {"127.0.0.2", {}},
        {"10.1.2.3", {}},
        {"192.168.2.205", {}},
        {"broker.plant", {}},
        {"localhost", {}},
        {"", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.host.toStdString());
        const BrokerAddresses::Resolution resolution = BrokerAddresses::resolve(k.host);
        EXPECT_EQ(resolution.addresses, k.addresses);
        EXPECT_EQ(resolution.refused, k.addresses.isEmpty());
        EXPECT_TRUE(resolution.error.isEmpty());
    }
}

TEST(BrokerAddressesTest, AStubResolverAnswersForNamesWithinTheLimit)
{
    BrokerAddresses::setResolver([](const QByteArray& host) {
        BrokerAddresses::Resolution resolution;
        if (host == "here.test")
            resolution.addresses = {"127.0.0.1", "::1"};
        else if (host == "far.test")
            resolution.addresses = {"127.0.0.1", "10.1.2.3"};
        else
            resolution.error = u"unknown name"_s;
        return resolution;
    });
    struct Case {
        QByteArray host;
        QList<QByteArray> addresses;
        bool refused;
        QString error;
    };
    const Case cases[] = {
        {"here.test", {"127.0.0.1", "::1"}, false, {}},
        // One address beyond loopback refuses the name.
        {"far.test", {}, true, {}},
        {"nowhere.test", {}, false, u"unknown name"_s},
        // A numeric host never reaches the resolver.
        {"127.0.0.1", {"127.0.0.1"}, false, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.host.toStdString());
        const BrokerAddresses::Resolution resolution = BrokerAddresses::resolve(k.host);
        EXPECT_EQ(resolution.addresses, k.addresses);
        EXPECT_EQ(resolution.refused, k.refused);
        EXPECT_EQ(resolution.error, k.error);
    }
    BrokerAddresses::setResolver({});
    EXPECT_TRUE(BrokerAddresses::resolve("here.test").refused);
}

} // namespace
