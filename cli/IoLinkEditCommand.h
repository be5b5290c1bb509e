#pragma once

#include "CliCommand.h"

class IoLinkConfiguration;
class TextTable;

// The editing commands of the IO-Link step: CONFIG_DIR, CHANNEL when the edit names one, and the
// edit's own arguments.
// The configuration is saved only when the IO-Link check passes, like the window's OK;
// otherwise the check's messages are printed and nothing is written.
class IoLinkEditCommand : public CliCommand {
public:
    int run(const QStringList& given, Context& context) const final;

protected:
    virtual bool namesChannel() const { return true; }
    virtual QStringList argumentNames() const = 0; // after CONFIG_DIR (and CHANNEL)
    // Applies the edit to the channel (from 1; 0 when the edit names none); a text says why it
    // cannot (bad usage or input).
    virtual QString apply(IoLinkConfiguration& configuration, int channel,
                          const QStringList& arguments) const = 0;
    // Says so when the edit would leave the configuration as it is: then nothing is written,
    // so that a file stays byte for byte as it was.
    virtual QString unchanged(const IoLinkConfiguration&, int, const QStringList&,
                              const TextTable&) const
    {
        return {};
    }
    // What standard output says once the configuration is saved: by default the channel's
    // mode and device, then the file written.
    virtual void reportSaved(const IoLinkConfiguration& configuration, int channel,
                             const TextTable& texts, const QString& savedFile,
                             QTextStream& out) const;

    QString editUsage() const;
};
