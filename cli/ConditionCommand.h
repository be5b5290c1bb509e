/*
 * Declares the condition command, which plugs into IoLinkEditCommand through its argument names
 * and its apply and unchanged hooks.
 */
#pragma once

#include "IoLinkEditCommand.h"

// kt40512-cli condition CONFIG_DIR CHANNEL INDEX: choose the process-data condition (from 0).
class ConditionCommand final : public IoLinkEditCommand {
public:
    QString name() const override { return QStringLiteral("condition"); }
    int summary() const override { return 3792; }
    QString usage() const override { return editUsage(); }

protected:
    // INDEX is the one argument after CONFIG_DIR and CHANNEL; apply and unchanged read it as
    // arguments[0].
    QStringList argumentNames() const override { return {QStringLiteral("INDEX")}; }
    QString apply(IoLinkConfiguration& configuration, int channel,
                  const QStringList& arguments) const override;
    QString unchanged(const IoLinkConfiguration& configuration, int channel,
                      const QStringList& arguments, const TextTable& texts) const override;
};
