/*
 * Resolves a broker host to its numeric addresses through the system's resolver, the same code on
 * every platform; each platform's file supplies the setup before a lookup and the words for a
 * resolver error. A failed lookup gives only an error; a successful one lists each distinct
 * address once, in the resolver's order.
 */
#include "SocketSystem.h"

#ifdef Q_OS_WIN
#include <winsock2.h>
#include <ws2tcpip.h>
#else
#include <netdb.h>
#include <sys/socket.h>
#endif

#include <QList>

namespace SocketSystem {

// Per platform: the resolver's words for its error, and what must run before the first lookup.
QString lookupErrorText(int code);
void prepare();

BrokerAddresses::Resolution resolve(const QByteArray& host, bool numericOnly)
{
    prepare();
    BrokerAddresses::Resolution resolution;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = numericOnly ? AI_NUMERICHOST : 0;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(host.constData(), nullptr, &hints, &found);
    if (result != 0) {
        resolution.error = lookupErrorText(result);
        return resolution;
    }
    // Each entry is written back as numeric text; an entry that cannot be converted is skipped,
    // and an address the resolver gives twice is kept once.
    for (const addrinfo* entry = found; entry; entry = entry->ai_next) {
        char text[NI_MAXHOST] = {};
        if (getnameinfo(entry->ai_addr, socklen_t(entry->ai_addrlen), text, sizeof text, nullptr, 0,
                        NI_NUMERICHOST) == 0 &&
            !resolution.addresses.contains(QByteArray(text)))
            resolution.addresses.append(QByteArray(text));
    }
    freeaddrinfo(found);
    return resolution;
}

} // namespace SocketSystem
