#pragma once

#include "update/EchoClient.h"

#include <QtGlobal>

#include <array>

class KtError;
class TextTable;

// ICMP echo over IPv4, with the rights an ordinary user has where the system allows it.
// Linux: an unprivileged datagram ICMP socket first (the kernel then sets the identifier and
// passes us only our own replies), a raw socket when that is refused (root or cap_net_raw; it
// sees every ICMP packet of the machine, on loopback our own request too). Windows: the
// system's ICMP echo service (iphlpapi), which needs no right. When no request can be made, a
// KtError in the user's words (entry 1444) names the cause. A host text that is not a strict
// dotted quad is refused with entry 1437 before anything is opened.
class IcmpEchoClient final : public EchoClient {
public:
    explicit IcmpEchoClient(const TextTable& texts);

    int ping(const QString& host, const QByteArray& data, int timeoutMs,
             const std::function<void()>& idle) override;

private:
    // How often idle() is called while a reply is awaited.
    static constexpr int PollMs = 10;

    // The request itself, in each system's calls (IcmpEchoClient_posix.cpp, _win.cpp), to an
    // address already checked.
    int echo(const std::array<quint8, 4>& address, const QByteArray& data, int timeoutMs,
             const std::function<void()>& idle);
    // Entry 1444: no request can be made, and why.
    KtError unavailable(const QString& cause) const;

    const TextTable& m_texts;
#ifndef Q_OS_WIN
    quint16 m_requests = 0; // makes each raw request's identifier its own
#endif
};
