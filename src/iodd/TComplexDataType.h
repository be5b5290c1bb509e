#pragma once

#include "iodd/IoddEnumerations.h"
#include "iodd/TRecordItem.h"
#include "iodd/TSimpleDataType.h"

#include <QString>

#include <variant>
#include <vector>

class TComplexDataType final {
public:
    TActualComplexDataType ActualComplexDataType = acdtNONE;
    QString Id;
    bool SubIndexAccessSupPresent = false;
    bool SubIndexAccessSup = false;
    int Count = 0;     // array length
    int BitLength = 0; // record length
    // An array: its one element type; a record: its items, in document order.
    std::vector<std::variant<TSimpleDataType, TRecordItem>> Arr_RecItem;

    QString Get_ActualComplexDataType() const;
};
