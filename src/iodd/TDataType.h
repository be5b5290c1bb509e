#pragma once

#include "iodd/TComplexDataType.h"
#include "iodd/TSimpleDataType.h"

#include <QString>

#include <memory>

class TDataType final {
public:
    bool IsSimpleDataType = true;
    bool IsDataTypeRef = false;
    QString Ref_DataTypeId;
    std::unique_ptr<TSimpleDataType> SimpleDataType;
    std::unique_ptr<TComplexDataType> ComplexDataType;

    // The id a collection is searched by: the simple type's for a simple entry, else the
    // complex type's; "" when neither is there.
    QString id() const;
};
