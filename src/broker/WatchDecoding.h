#pragma once

#include "broker/WatchPlan.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

// A message's payload read back by its row with the simulator's own code: the template
// (TopicTemplate) and the area value (AreaValue) for a publish row, the fixed text for the Will
// and connection messages.
namespace WatchDecoding {

struct Decoded {
    bool decodes = false;
    QByteArray value;          // as the simulator writes it
    std::optional<double> raw; // the placed item's value in the row's bytes
    QByteArray scaled;         // raw x gradient + offset
    bool outOfRange = false;   // raw outside the IODD's range
};

Decoded decode(const WatchTopic& topic, QByteArrayView payload);

// A number in the shortest text that reads back to it ("." as separator).
QByteArray numberText(double value);

} // namespace WatchDecoding
