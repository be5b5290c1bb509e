#pragma once

#include <QString>

class TDeviceVariant final {
public:
    QString FProductId;
    QString FDeviceSymbol;
    QString FDeviceIcon;
    QString FName;        // text id
    QString FDescription; // text id
};
