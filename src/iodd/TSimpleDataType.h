#pragma once

#include "iodd/IoddEnumerations.h"
#include "iodd/TBooleanValueT.h"
#include "iodd/TFloat32ValueRangeT.h"
#include "iodd/TIntegerValueRangeT.h"

#include <QString>

#include <variant>
#include <vector>

class TIODD;

class TSimpleDataType final {
public:
    // Set when the entry only names another data type (a record item's DatatypeRef).
    bool IsSimpleDataRef = false;
    QString DataTypeId;
    TActualSimpleDataType ActualSimpleDataType = asdtNONE;
    QString Id;
    int BitLength = 0;
    int FixedLength = 0; // in bits: the IODD states octets
    QString Encodig;
    std::vector<std::variant<TBooleanValueT, TIntegerValueRangeT, TFloat32ValueRangeT>>
        SingleValueRange;

    // The type's name ("BooleanT" ...); for a reference that of the simple type it names, ""
    // when that is missing or not simple. VarRef: resolve in the standard definitions.
    QString Get_ActualSimpleDataType(const TIODD& aIODD, bool VarRef) const;
    // Length in bits as text, "" where the type has no fixed length.
    QString Get_Length(const TIODD& aIODD, bool VarRef) const;

    // The own type's name and length, without following a reference.
    static QString actualSimpleDataTypeName(TActualSimpleDataType type);
    QString ownLength() const;
};
