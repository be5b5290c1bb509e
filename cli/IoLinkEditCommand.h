#pragma once

#include "CliCommand.h"

class IoLinkConfiguration;

// The editing commands of the IO-Link step: CONFIG_DIR CHANNEL and the edit's own arguments.
// The configuration is saved only when the IO-Link check passes, like the window's OK;
// otherwise the check's messages are printed and nothing is written.
class IoLinkEditCommand : public CliCommand {
public:
    int run(const QStringList& given, Context& context) const final;

protected:
    virtual QStringList argumentNames() const = 0; // after CONFIG_DIR CHANNEL
    // Applies the edit to the channel (from 1); a text says why it cannot (bad usage or input).
    virtual QString apply(IoLinkConfiguration& configuration, int channel,
                          const QStringList& arguments) const = 0;

    QString editUsage() const;
};
