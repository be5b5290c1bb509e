/*
 * Groups a device's features, data types, variables, process data, events and user interface, each
 * created empty along with the object.
 */
#pragma once

#include "iodd/TDataTypeCollection.h"
#include "iodd/TEventCollection.h"
#include "iodd/TFeatures.h"
#include "iodd/TProcessDataCollection.h"
#include "iodd/TUserInterface.h"
#include "iodd/TVariableCollection.h"

#include <memory>

class TDeviceFunction final {
public:
    /* The pointers are const, so each part stays the same object for the owner's whole life and
       references to it stay valid, while its contents may still change. */
    const std::unique_ptr<TFeatures> Features = std::make_unique<TFeatures>();
    const std::unique_ptr<TDataTypeCollection> DataTypeCollection =
        std::make_unique<TDataTypeCollection>();
    const std::unique_ptr<TVariableCollection> VariableCollection =
        std::make_unique<TVariableCollection>();
    const std::unique_ptr<TProcessDataCollection> ProcessDataCollection =
        std::make_unique<TProcessDataCollection>();
    const std::unique_ptr<TEventCollection> EventCollection = std::make_unique<TEventCollection>();
    const std::unique_ptr<TUserInterface> UserInterface = std::make_unique<TUserInterface>();
};
