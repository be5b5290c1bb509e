/*
 * Groups the device's identity and function. Both are created with the body, and the const
 * pointers cannot be reset, so they are never null.
 */
#pragma once

#include "iodd/TDeviceFunction.h"
#include "iodd/TDeviceIdentity.h"

#include <memory>

class TProfileBody final {
public:
    const std::unique_ptr<TDeviceIdentity> DeviceIdentity = std::make_unique<TDeviceIdentity>();
    const std::unique_ptr<TDeviceFunction> DeviceFunction = std::make_unique<TDeviceFunction>();
};
