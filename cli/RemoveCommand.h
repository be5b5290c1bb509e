/*
 * Declares remove as an IoLinkEditCommand that takes no arguments besides the channel. Only apply
 * is overridden, with no unchanged check, so an empty channel is refused by apply itself.
 */
#pragma once

#include "IoLinkEditCommand.h"

// kt40512-cli remove CONFIG_DIR CHANNEL: remove the channel's device.
class RemoveCommand final : public IoLinkEditCommand {
public:
    QString name() const override { return QStringLiteral("remove"); }
    int summary() const override { return 3800; }
    QString usage() const override { return editUsage(); }

protected:
    QStringList argumentNames() const override { return {}; }
    QString apply(IoLinkConfiguration& configuration, int channel,
                  const QStringList& arguments) const override;
};
