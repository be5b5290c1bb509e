/*
 * Sends one ICMP echo request on POSIX systems and waits for its reply. echo opens a datagram ICMP
 * socket, falling back to a raw one, builds the request with echoRequest and checksum, and sends
 * it. It then polls in steps of at most PollMs until the timeout, passing each received packet to
 * replyData. replyData accepts only an echo reply with our identifier and sequence 0. Socket
 * closes the descriptor on every way out of echo, a throw included.
 */
#include "update/IcmpEchoClient.h"

#include "common/KtError.h"

#include <QElapsedTimer>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int HeaderBytes = 8; // type, code, checksum, identifier, sequence
constexpr quint8 EchoRequest = 8;
constexpr quint8 EchoReply = 0;

class Socket final {
public:
    enum class Kind { Datagram, Raw };

    Socket(int fd, Kind kind)
        : m_fd(fd)
        , m_kind(kind)
    {}
    ~Socket() { ::close(m_fd); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return m_fd; }
    Kind kind() const { return m_kind; }

private:
    int m_fd;
    Kind m_kind;
};

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Internet checksum: sums the bytes as big-endian 16-bit words, pads an odd last byte with a zero
// low byte, folds the carries into the low 16 bits and returns the complement. For example, the
// words 0x0800 and 0x0001 sum to 0x0801, giving 0xF7FE.
quint16 checksum(const QByteArray& bytes)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        sum += quint32(quint8(bytes[i])) << 8 | quint8(bytes[i + 1]);
    if (bytes.size() % 2)
        sum += quint32(quint8(bytes.back())) << 8;
    // A fold can carry again: 0x1FFFF folds to 0x10000, then to 0x0001, so it repeats until
    // nothing is left above bit 15.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return quint16(~sum);
}

QByteArray echoRequest(quint16 identifier, const QByteArray& data)
{
    // The checksum bytes 2 and 3 stay zero while the sum is computed over the whole packet, data
    // included, and only then receive it.
    QByteArray packet(HeaderBytes, '\0');
    packet[0] = char(EchoRequest);
    packet[4] = char(identifier >> 8);
    packet[5] = char(identifier & 0xFF);
    // Sequence 0 in bytes 6 and 7.
    packet += data;
    const quint16 sum = checksum(packet);
    packet[2] = char(sum >> 8);
    packet[3] = char(sum & 0xFF);
    return packet;
}

// The data bytes of the packet when it is the reply to our request, nothing otherwise (another
// program's packet, or on a raw socket our own request).
std::optional<int> replyData(const quint8* packet, qsizetype size, Socket::Kind kind,
                             quint16 identifier)
{
    if (kind == Socket::Kind::Raw) {
        if (size < 1)
            return std::nullopt;
        // A raw socket delivers the IPv4 header too. Its length is the low four bits of the first
        // byte in 32-bit words: 0x45 gives 20 bytes. A packet shorter than that leaves a size
        // below HeaderBytes, which the next check rejects.
        const qsizetype ipHeader = (packet[0] & 0x0F) * 4;
        packet += ipHeader;
        size -= ipHeader;
    }
    // Only type 0, code 0 counts as a reply; an ICMP error or our own request seen on loopback is
    // skipped.
    if (size < HeaderBytes || packet[0] != EchoReply || packet[1] != 0)
        return std::nullopt;
    const quint16 replyIdentifier = quint16(packet[4] << 8 | packet[5]);
    const quint16 sequence = quint16(packet[6] << 8 | packet[7]);
    if (replyIdentifier != identifier || sequence != 0)
        return std::nullopt;
    // The count leaves out the 8-byte ICMP header; the IP header is already gone on a raw socket.
    return int(size - HeaderBytes);
}

} // namespace

int IcmpEchoClient::echo(const std::array<quint8, 4>& address, const QByteArray& data,
                         int timeoutMs, const std::function<void()>& idle)
{
    std::optional<Socket> socket;
    if (const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP); fd >= 0) {
        socket.emplace(fd, Socket::Kind::Datagram);
    } else {
        const int datagramError = errno;
        const int raw = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (raw < 0) {
            const QString cause = QStringLiteral("datagram socket: %1; raw socket: %2")
                                      .arg(errnoText(datagramError), errnoText(errno));
            throw unavailable(cause);
        }
        socket.emplace(raw, Socket::Kind::Raw);
    }

    // The counter changes the identifier from one raw request to the next within a process. On a
    // datagram socket it is replaced after sending.
    quint16 identifier = quint16(::getpid() ^ ++m_requests);
    const QByteArray packet = echoRequest(identifier, data);
    sockaddr_in target{};
    target.sin_family = AF_INET;
    std::memcpy(&target.sin_addr, address.data(), address.size()); // in network order
    QElapsedTimer clock;
    clock.start();
    // A request that cannot leave (no route, for instance) is a request without a reply.
    const bool sent = ::sendto(socket->fd(), packet.constData(), size_t(packet.size()), 0,
                               reinterpret_cast<const sockaddr*>(&target), sizeof target) >= 0;
    if (sent && socket->kind() == Socket::Kind::Datagram) {
        // The kernel replaced our identifier with the socket's port.
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::getsockname(socket->fd(), reinterpret_cast<sockaddr*>(&local), &length) == 0)
            identifier = ntohs(local.sin_port);
    }

    std::array<quint8, 65536> buffer{};
    // left is recomputed from the clock, so time spent in poll and idle counts toward the timeout.
    // A timeoutMs of zero or less returns 0 without waiting.
    for (qint64 left = timeoutMs; left > 0; left = timeoutMs - clock.elapsed()) {
        // Without a request out, poll only waits (a negative descriptor is ignored).
        pollfd ready{sent ? socket->fd() : -1, POLLIN, 0};
        if (::poll(&ready, 1, int(std::min<qint64>(left, PollMs))) > 0) {
            // MSG_DONTWAIT keeps recv from blocking. A packet that is not our reply is dropped and
            // the wait goes on with the time that is left.
            const ssize_t size = ::recv(socket->fd(), buffer.data(), buffer.size(), MSG_DONTWAIT);
            if (size > 0) {
                if (const std::optional<int> bytes =
                        replyData(buffer.data(), size, socket->kind(), identifier))
                    return *bytes;
            }
        }
        // Called after every poll step, so about every PollMs while a reply is awaited, and also
        // after a packet that was not ours.
        if (idle)
            idle();
    }
    return 0;
}
