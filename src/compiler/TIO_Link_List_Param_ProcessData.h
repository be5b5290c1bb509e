#pragma once

#include "compiler/TIO_Link_Event.h"
#include "compiler/TIO_Link_Parameter.h"
#include "compiler/TIO_Link_Process_Data.h"

#include <vector>

// The four lists of one channel, written after the channel entries.
struct TIO_Link_List_Param_ProcessData final {
    std::vector<TIO_Link_Parameter> List_Param;
    std::vector<TIO_Link_Process_Data> List_ProDataIn;
    std::vector<TIO_Link_Process_Data> List_ProDataOut;
    std::vector<TIO_Link_Event> List_Events;
};
