#include "update/IcmpEchoClient.h"

#include "common/KtError.h"

#include <QElapsedTimer>

#include <qt_windows.h>

#include <iphlpapi.h>
#include <winternl.h>

// After iphlpapi.h, whose types it uses without including it.
#include <icmpapi.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr int IcmpErrorBytes = 8; // room for an ICMP error message after the data

class OwnedHandle final {
public:
    using Close = BOOL(WINAPI*)(HANDLE);

    OwnedHandle(HANDLE handle, Close close)
        : m_handle(handle)
        , m_close(close)
    {}
    ~OwnedHandle()
    {
        if (isOpen())
            m_close(m_handle);
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    bool isOpen() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }

private:
    HANDLE m_handle;
    Close m_close;
};

// The data bytes of the reply to our request, nothing when the request ended otherwise (timed
// out, or an ICMP error such as an unreachable host came back).
std::optional<int> replyData(std::vector<char>& buffer)
{
    if (::IcmpParseReplies(buffer.data(), DWORD(buffer.size())) == 0)
        return std::nullopt;
    ICMP_ECHO_REPLY reply{};
    std::memcpy(&reply, buffer.data(), sizeof reply);
    if (reply.Status != IP_SUCCESS)
        return std::nullopt;
    return int(reply.DataSize);
}

} // namespace

int IcmpEchoClient::echo(const std::array<quint8, 4>& address, const QByteArray& data,
                         int timeoutMs, const std::function<void()>& idle)
{
    // The system writes the reply into this buffer until the request ends. The ICMP handle is
    // declared after it, so it is closed first, which ends a request still under way.
    std::vector<char> reply(sizeof(ICMP_ECHO_REPLY) + std::size_t(data.size()) + IcmpErrorBytes +
                            sizeof(IO_STATUS_BLOCK));
    // What could not be had, and the system's words for why.
    const auto lastError = [](const char* what) {
        return QString::fromLatin1(what) + QStringLiteral(": ") +
               qt_error_string(int(::GetLastError()));
    };
    const OwnedHandle done(::CreateEventW(nullptr, TRUE, FALSE, nullptr), ::CloseHandle);
    if (!done.isOpen())
        throw unavailable(lastError("event"));
    const OwnedHandle icmp(::IcmpCreateFile(), ::IcmpCloseHandle);
    if (!icmp.isOpen())
        throw unavailable(lastError("ICMP echo service"));

    IPAddr target = 0;
    std::memcpy(&target, address.data(), sizeof target); // in network order
    QElapsedTimer clock;
    clock.start();
    ::SetLastError(ERROR_SUCCESS);
    const DWORD replies = ::IcmpSendEcho2(
        icmp.get(), done.get(), nullptr, nullptr, target, const_cast<char*>(data.constData()),
        WORD(data.size()), nullptr, reply.data(), DWORD(reply.size()), DWORD(timeoutMs));
    // Under way as asked; some systems answer at once instead.
    bool pending = ::GetLastError() == ERROR_IO_PENDING;
    if (!pending && replies != 0) {
        if (const std::optional<int> bytes = replyData(reply))
            return *bytes;
    }
    // A request that cannot leave (no route, for instance) is a request without a reply: its
    // time passes all the same, as on the other systems.
    for (qint64 left = timeoutMs; left > 0; left = timeoutMs - clock.elapsed()) {
        const DWORD wait = DWORD(std::min<qint64>(left, PollMs));
        if (!pending) {
            ::Sleep(wait);
        } else if (::WaitForSingleObject(done.get(), wait) == WAIT_OBJECT_0) {
            pending = false;
            if (const std::optional<int> bytes = replyData(reply))
                return *bytes;
        }
        if (idle)
            idle();
    }
    return 0;
}
