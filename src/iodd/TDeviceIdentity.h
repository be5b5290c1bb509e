#pragma once

#include "iodd/TDeviceVariant.h"

#include <QString>

#include <memory>
#include <vector>

class TDeviceIdentity final {
public:
    // As the IODD states them: the vendor name is usually plain text, but is looked up as a text
    // id like the others when it is shown.
    QString FVendorId;
    QString FVendorName;
    QString FDeviceId;
    QString FVendorText;   // text id
    QString FVendorUrl;    // text id
    QString FVendorLogo;   // file name
    QString FDeviceName;   // text id
    QString FDeviceFamily; // text id
    std::vector<std::unique_ptr<TDeviceVariant>> DeviceVariant_List;
};
