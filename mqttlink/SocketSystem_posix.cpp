/*
 * POSIX sockets need no setup; errors are errno values, described by the C library and the
 * resolver.
 */
#include "SocketSystem.h"

#include <netdb.h>

#include <cerrno>
#include <cstring>

namespace SocketSystem {

void prepare() {}

QString lookupErrorText(int code)
{
    // EAI_SYSTEM puts the real cause in errno, which gai_strerror would not name.
    if (code == EAI_SYSTEM)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromLocal8Bit(gai_strerror(code));
}

int lastError()
{
    return errno;
}

QString errorText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

bool nothingListening(int code)
{
    return code == ECONNREFUSED || code == EHOSTUNREACH || code == ENETUNREACH;
}

} // namespace SocketSystem
