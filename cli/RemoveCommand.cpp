/*
 * Removes a channel's device, refusing with a message that names the channel when removeDevice
 * reports failure.
 */
#include "RemoveCommand.h"

#include "iolink/IoLinkConfiguration.h"

QString RemoveCommand::apply(IoLinkConfiguration& configuration, int channel,
                             const QStringList&) const
{
    if (!configuration.removeDevice(channel))
        return QStringLiteral("channel %1 has no device").arg(channel);
    return {};
}
