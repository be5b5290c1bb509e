#pragma once

/* Device feature flags, each false until something sets it. */
class TFeatures final {
public:
    bool FBlockParameter = false;
    bool FDataStorage = false;
    bool FSAL_LocalUserInterface = false;
    bool FSAL_DataStorage = false;
    bool FSAL_Parameter = false;
    bool FSAL_LocalParameterization = false;
};
