#pragma once

#include "iodd/TEventData.h"

#include <memory>
#include <vector>

class TEventCollection final {
public:
    // The standard events the device refers to: the very objects of the standard definitions'
    // Event_List, which owns them and lives as long as the TIODD.
    std::vector<const TEventData*> StdEventRef_List;
    std::vector<std::unique_ptr<TEventData>> Event_List;
};
