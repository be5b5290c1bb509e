#pragma once

class IoLinkConfiguration;

// Fresh compact places for every channel's process data, pin levels and events, in channel
// order, as inserting the channels' devices one after another from channel 1 gives them. The
// process-data condition, the choices, the scaling and the variables' own places stay.
namespace PlacePacker {

// Channels without a readable device keep their items (none, or those of a copy that could not
// be read) and get their pin levels in the byte reserved for their pins. In "DOut" mode pin 4
// takes bit 0 of the output byte reserved for it.
void pack(IoLinkConfiguration& configuration);

} // namespace PlacePacker
