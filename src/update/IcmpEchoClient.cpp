/*
 * Checks the host text before any socket or handle is opened, and builds the KtError that the
 * system-specific echo throws when no request can be made.
 */
#include "update/IcmpEchoClient.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "texts/TextTable.h"
#include "update/IpAddress.h"

#include <optional>

IcmpEchoClient::IcmpEchoClient(const TextTable& texts)
    : m_texts(texts)
{}

int IcmpEchoClient::ping(const QString& host, const QByteArray& data, int timeoutMs,
                         const std::function<void()>& idle)
{
    const std::optional<std::array<quint8, 4>> address = IpAddress::strictDottedQuad(host);
    if (!address)
        throw KtError(m_texts.text(1437));
    return echo(*address, data, timeoutMs, idle);
}

KtError IcmpEchoClient::unavailable(const QString& cause) const
{
    // The cause is substituted into the user's text of entry 1444.
    return KtError(TextFormat::printf(m_texts.text(1444), cause));
}
