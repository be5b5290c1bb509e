#pragma once

#include "configuration/ConfigurationChange.h"

#include <QList>

class IoLinkConfiguration;
class TextTable;

// What differs between the channels of two IO-Link configurations, named as the IO-Link window
// names it: a device inserted, removed or replaced (vendor, device, IODD file and version), the
// channel's and its pins' settings, and, while the channel keeps its device, the condition and
// each variable, process-data item and event whose settings changed. A channel only one side's
// converter has is compared with a fresh one.
namespace ChannelChanges {

QList<ConfigurationChange> between(const IoLinkConfiguration& before,
                                   const IoLinkConfiguration& after, const TextTable& texts);

} // namespace ChannelChanges
