#pragma once

#include "CliCommand.h"

// kt40512-cli watch CONFIG_DIR [--seconds N] [--json] [--save FILE]: the live check. Connects to
// the configured broker as the broker test does (a client id of its own, clean session, no Will,
// QoS 0), subscribes to the configuration's topics, publishes nothing, and after N seconds (60
// without --seconds) prints one line per configured topic with what it saw and flagged, or the
// same as JSON; --save writes that JSON for `report --watch`. Exit status 0 when nothing is
// flagged, 1 when something is or the configuration cannot be watched or the connection failed
// (said why), 2 on bad usage, an unreadable folder or a result that could not be saved.
class WatchCommand final : public CliCommand {
public:
    static constexpr int Default_Seconds = 60;
    static constexpr int Most_Seconds = 86400;
    // How long connecting may take.
    static constexpr int Connect_Seconds = 10;

    QString name() const override { return QStringLiteral("watch"); }
    int summary() const override;
    QString usage() const override
    {
        return QStringLiteral("CONFIG_DIR [--seconds N] [--json] [--save FILE]");
    }
    int run(const QStringList& arguments, Context& context) const override;
};
