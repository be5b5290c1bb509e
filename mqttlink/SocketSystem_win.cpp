#include "SocketSystem.h"

#include <windows.h>
#include <winsock2.h>

#include <cerrno>
#include <cstring>

namespace SocketSystem {

namespace {
QString systemText(DWORD code)
{
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    QString text = length > 0 ? QString::fromWCharArray(buffer, int(length)).trimmed()
                              : QStringLiteral("error %1").arg(code);
    LocalFree(buffer);
    return text;
}

} // namespace

// getaddrinfo needs Winsock started; libmosquitto starts it too, but a lookup may come first.
void prepare()
{
    static const bool started = [] {
        WSADATA data;
        return WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    Q_UNUSED(started);
}

QString lookupErrorText(int code)
{
    // getaddrinfo's errors are Winsock errors, which gai_strerror would cut short.
    return systemText(DWORD(code));
}

int lastError()
{
    // libmosquitto copies WSAGetLastError() into errno; a socket call of ours leaves it in
    // Winsock only.
    return errno >= WSABASEERR ? errno : WSAGetLastError();
}

QString errorText(int code)
{
    if (code >= WSABASEERR)
        return systemText(DWORD(code));
    return QString::fromLocal8Bit(std::strerror(code));
}

bool nothingListening(int code)
{
    return code == WSAECONNREFUSED || code == WSAEHOSTUNREACH || code == WSAENETUNREACH;
}

} // namespace SocketSystem
