#pragma once

#include "IoLinkEditCommand.h"

// kt40512-cli pack CONFIG_DIR: fresh compact places for every channel's process data, pin levels
// and events in channel order; saved when the IO-Link check passes, then the map's last line.
class PackCommand final : public IoLinkEditCommand {
public:
    QString name() const override { return QStringLiteral("pack"); }
    int summary() const override { return 3798; }
    QString usage() const override { return editUsage(); }

protected:
    bool namesChannel() const override { return false; }
    QStringList argumentNames() const override { return {}; }
    QString apply(IoLinkConfiguration& configuration, int channel,
                  const QStringList& arguments) const override;
    void reportSaved(const IoLinkConfiguration& configuration, int channel, const TextTable& texts,
                     const QString& savedFile, QTextStream& out) const override;
};
