#pragma once

#include "IoLinkEditCommand.h"

// kt40512-cli insert CONFIG_DIR CHANNEL NAME: insert the catalog file NAME into the channel.
class InsertCommand final : public IoLinkEditCommand {
public:
    QString name() const override { return QStringLiteral("insert"); }
    int summary() const override { return 3795; }
    QString usage() const override { return editUsage(); }

protected:
    QStringList argumentNames() const override { return {QStringLiteral("NAME")}; }
    QString apply(IoLinkConfiguration& configuration, int channel,
                  const QStringList& arguments) const override;
};
