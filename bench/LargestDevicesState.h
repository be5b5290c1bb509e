#pragma once

// The application state the IO-Link window benchmarks open: a new configuration in a temporary
// folder whose eight channels hold the eight largest real IODD files, which are its catalog.
// Made once for the program.

#include "BenchSupport.h"
#include "LargestDevices.h"
#include "state/AppState.h"

#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace BenchSupport {

struct LargestDevicesState {
    QTemporaryDir dir;
    AppState state;
    std::unique_ptr<LargestDevices> devices;
};

inline LargestDevicesState& largestDevicesState()
{
    static LargestDevicesState f;
    static const bool ready = [] {
        if (!openNewConfiguration(f.state, f.dir.path()))
            return false;
        const IoLinkConfiguration::Folders folders = LargestDevices::folders(f.state.Conf_Folder);
        f.state.IODD_Catalog_Folder = folders.IODD_Catalog_Folder;
        f.state.IOLink_StaDef_Folder = folders.IOLink_StaDef_Folder;
        f.devices = std::make_unique<LargestDevices>(f.state.Conf_Folder);
        return true;
    }();
    if (!ready)
        std::abort();
    return f;
}

} // namespace BenchSupport
