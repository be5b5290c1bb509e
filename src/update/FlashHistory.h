#pragma once

#include "common/Message.h"

#include <QString>

#include <optional>

struct DeviceUpdateOutcome;

// What the update window asks of the flashes made from a configuration. The records live with
// the configuration, which the update room does not know: the main window hands one in.
class FlashHistory {
public:
    FlashHistory() = default;
    virtual ~FlashHistory() = default;
    FlashHistory(const FlashHistory&) = delete;
    FlashHistory& operator=(const FlashHistory&) = delete;

    // One short line: how much changed since the last flash to `address`, or that none was made
    // from here.
    virtual QString sinceLastFlash(const QString& confFolder, const QString& address) const = 0;

    // Records an update the updater reported as successful, sent from sentFolder. The update is
    // done either way: what to tell the user when its record could not be written.
    virtual std::optional<Message> record(const QString& confFolder, const QString& sentFolder,
                                          const DeviceUpdateOutcome& outcome) const = 0;
};
