/*
 * Declares the pin4-mode edit, an IoLinkEditCommand with one extra argument named MODE. apply and
 * unchanged read that argument as arguments[0]; only unchanged also gets the texts, which it needs
 * to label the channel.
 */
#pragma once

#include "IoLinkEditCommand.h"

// kt40512-cli pin4-mode CONFIG_DIR CHANNEL MODE: Disable, IO-Link, DIn or DOut.
class Pin4ModeCommand final : public IoLinkEditCommand {
public:
    QString name() const override { return QStringLiteral("pin4-mode"); }
    int summary() const override { return 3799; }
    QString usage() const override { return editUsage(); }

protected:
    QStringList argumentNames() const override { return {QStringLiteral("MODE")}; }
    QString apply(IoLinkConfiguration& configuration, int channel,
                  const QStringList& arguments) const override;
    QString unchanged(const IoLinkConfiguration& configuration, int channel,
                      const QStringList& arguments, const TextTable& texts) const override;
};
