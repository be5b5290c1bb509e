/*
 * Checks and applies a channel's Pin 4 mode for pin4-mode. apply refuses any MODE outside the four
 * TChannel_IOLink values with a message that lists them, and unchanged gives a message only when
 * the channel already holds that mode.
 */
#include "Pin4ModeCommand.h"

#include "iolink/IoLinkConfiguration.h"

QString Pin4ModeCommand::apply(IoLinkConfiguration& configuration, int channel,
                               const QStringList& arguments) const
{
    const QStringList modes{TChannel_IOLink::Disable, TChannel_IOLink::IOLink, TChannel_IOLink::DIn,
                            TChannel_IOLink::DOut};
    // The match is exact and case-sensitive, so a differently cased mode is refused.
    if (!modes.contains(arguments[0]))
        return QStringLiteral("MODE must be one of %1, not \"%2\"")
            .arg(modes.join(QStringLiteral(", ")), arguments[0]);
    configuration.setPin4Mode(channel, arguments[0]);
    return {};
}

QString Pin4ModeCommand::unchanged(const IoLinkConfiguration& configuration, int channel,
                                   const QStringList& arguments, const TextTable& texts) const
{
    // A differing mode gives an empty text.
    if (configuration.channel(channel).Pin4Mode != arguments[0])
        return {};
    return QStringLiteral("%1 is already in Pin 4 Mode %2")
        .arg(IoLinkConfiguration::channelLabel(texts, channel), arguments[0]);
}
