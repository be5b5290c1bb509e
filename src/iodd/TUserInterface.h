/*
 * Holds the menu collection, which is created with the interface and cannot be reset, since the
 * pointer is const.
 */
#pragma once

#include "iodd/TMenuCollection.h"

#include <memory>

class TUserInterface final {
public:
    const std::unique_ptr<TMenuCollection> MenuCollection = std::make_unique<TMenuCollection>();
};
