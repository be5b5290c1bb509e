#include "BrokerAddresses.h"

#include "SocketSystem.h"

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace BrokerAddresses {

namespace {
std::atomic<bool> restricted = false;

// The test's stand-in, guarded: a worker thread may resolve while a test installs it.
std::mutex resolverGuard;
Resolver& standIn()
{
    static Resolver resolver;
    return resolver;
}

bool isLoopback(const QByteArray& address)
{
    return address == "127.0.0.1" || address == "::1";
}
} // namespace

void restrictToLoopback()
{
    restricted = true;
}

bool loopbackOnly()
{
    return restricted || qEnvironmentVariableIntValue(Loopback_Only_Variable) == 1;
}

Resolution resolve(const QByteArray& host)
{
    // A numeric host is never looked up; a name goes to the stand-in when a test installed one
    // (it asks no one), else to the system's resolver unless the process is limited to loopback.
    Resolution resolution = SocketSystem::resolve(host, true);
    if (resolution.addresses.isEmpty()) {
        Resolver resolver;
        {
            const std::lock_guard lock(resolverGuard);
            resolver = standIn();
        }
        if (resolver)
            resolution = resolver(host);
        else if (loopbackOnly())
            return {{}, {}, true};
        else
            resolution = SocketSystem::resolve(host, false);
    }
    if (loopbackOnly() && !resolution.addresses.isEmpty() &&
        !std::all_of(resolution.addresses.cbegin(), resolution.addresses.cend(), isLoopback))
        return {{}, {}, true};
    return resolution;
}

void setResolver(Resolver resolver)
{
    const std::lock_guard lock(resolverGuard);
    standIn() = std::move(resolver);
}

} // namespace BrokerAddresses
