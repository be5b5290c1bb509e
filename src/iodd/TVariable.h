#pragma once

#include "iodd/IoddEnumerations.h"
#include "iodd/TDataType.h"
#include "iodd/TRecordItemInfo.h"
#include "iodd/TSimpleDataType.h"

#include <QString>

#include <memory>
#include <variant>
#include <vector>

class TIODD;

class TVariable final {
public:
    TVariableType VarType = vtVariable;
    QString Id;
    TAccessRights AccessRights = arRW;
    bool Dynamic_V = false;
    bool ModifiesOtherVariables = false;
    bool ExcludedFromDataStorage = false;
    int Index = 1;
    QString DefaultValue;
    std::unique_ptr<TDataType> DataType; // null for a standard-variable reference
    std::vector<std::unique_ptr<TRecordItemInfo>> RecordItemInfoList;
    QString Name;        // text id
    QString Description; // text id
    int FixedLengthRestriction = 0;
    // Kept empty: the tool does not use these restrictions.
    std::vector<std::variant<TBooleanValueT, TIntegerValueRangeT, TFloat32ValueRangeT>>
        SingleValueRangeList;
    std::vector<std::unique_ptr<TRecordItemInfo>> StdRecordItemRefList;

    // The standard variable a vtStdVarRef entry names; null for vtVariable or when absent.
    const TVariable* Get_Index_Var_Ref(const TIODD& aIODD) const;

    // After resolving a data-type reference (VarRef: in the standard definitions). A reference
    // that names no data type, or a variable without one, gives "", "" and "False".
    QString Get_DataType(const TIODD& aIODD, bool VarRef) const;
    QString Get_Length(const TIODD& aIODD, bool VarRef) const;
    QString Get_SubIndAccSup(const TIODD& aIODD, bool VarRef) const;

    QString Get_AccessRights() const;
};
