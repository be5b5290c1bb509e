#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Where a commissioning client (broker test, live check) may connect. A process may be limited
// to loopback: then any name lookup and any address but 127.0.0.1 and ::1 is refused before a
// packet leaves. Test programs limit themselves at start, and a program started with
// KT40512_LOOPBACK_ONLY=1 in its environment is limited too (the CLI and the configurator as
// tests start them). The limit can only be set, never lifted.
namespace BrokerAddresses {

inline constexpr char Loopback_Only_Variable[] = "KT40512_LOOPBACK_ONLY";

void restrictToLoopback();
bool loopbackOnly(); // set by restrictToLoopback() or the environment

// The numeric addresses a host names, or an empty list with `error` (the system's words).
struct Resolution {
    QList<QByteArray> addresses; // numeric, "127.0.0.1", "::1"
    QString error;
    bool refused = false; // refused by the loopback limit, not by the resolver
};
using Resolver = std::function<Resolution(const QByteArray& host)>;

// A numeric host is taken as it is; a name goes to the resolver (the system's by default; a
// test installs a stub). Under the loopback limit a name is refused without asking anyone.
Resolution resolve(const QByteArray& host);
// Tests only: a stand-in for the system's resolver; an empty function restores it.
void setResolver(Resolver resolver);

} // namespace BrokerAddresses
