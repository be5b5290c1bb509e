#pragma once

#include "iodd/IoddEnumerations.h"
#include "iodd/TSimpleDataType.h"

#include <QString>

#include <memory>

class TRecordItem final {
public:
    int SubIndex = 0;
    int BitOffset = 0;
    TAccessRights AccessRightRestriction = arRO;
    bool AccessRightResPresent = false;
    QString Name;        // text id
    QString Description; // text id
    // Never null in an item the reader kept: items without a usable type are dropped.
    std::unique_ptr<TSimpleDataType> SimpleTD;

    QString GetAccessRightRestrictionStr() const;
};
