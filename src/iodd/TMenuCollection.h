/*
 * Owns the device's menus as one list, which the process-data scaling lookups walk in order.
 */
#pragma once

#include "iodd/TMenu.h"

#include <memory>
#include <vector>

class TMenuCollection final {
public:
    std::vector<std::unique_ptr<TMenu>> Menu_List;
};
