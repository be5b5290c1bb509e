/*
 * Owns the device's process-data entries, each with its own optional condition.
 */
#pragma once

#include "iodd/TProcessData.h"

#include <memory>
#include <vector>

class TProcessDataCollection final {
public:
    std::vector<std::unique_ptr<TProcessData>> ProcessData_List;
};
