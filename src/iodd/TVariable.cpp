/*
 * Answers questions about one device variable: which standard variable a reference names, and its
 * type name, length, subindex-access support and access rights as text. Each type question first
 * resolves DataType through the IODD, then answers from the simple or complex part it finds. When
 * nothing resolves, it gives "" or "False".
 */
#include "iodd/TVariable.h"

#include "iodd/AccessRightsText.h"
#include "iodd/TIODD.h"

const TVariable* TVariable::Get_Index_Var_Ref(const TIODD& aIODD) const
{
    // Only reference entries name a standard variable, and the lookup uses the entry's own Id.
    if (VarType != vtStdVarRef)
        return nullptr;
    const int index = aIODD.Find_Var_SD(Id);
    // A negative index from Find_Var_SD is taken as not found.
    return index < 0 ? nullptr : aIODD.SD_VariableCollection->Var_List[std::size_t(index)].get();
}

QString TVariable::Get_DataType(const TIODD& aIODD, bool VarRef) const
{
    const TDataType* type = aIODD.resolveDataType(DataType.get(), VarRef);
    if (!type)
        return QString();
    if (type->IsSimpleDataType) {
        return type->SimpleDataType ? type->SimpleDataType->Get_ActualSimpleDataType(aIODD, VarRef)
                                    : QString();
    }
    return type->ComplexDataType ? type->ComplexDataType->Get_ActualComplexDataType() : QString();
}

QString TVariable::Get_Length(const TIODD& aIODD, bool VarRef) const
{
    const TDataType* type = aIODD.resolveDataType(DataType.get(), VarRef);
    if (!type)
        return QString();
    // For a simple type, the length question is passed on with the same VarRef, so a record item's
    // reference is resolved in the same definitions.
    if (type->IsSimpleDataType)
        return type->SimpleDataType ? type->SimpleDataType->Get_Length(aIODD, VarRef) : QString();
    // Only a record has a length here, its BitLength; any other complex type gives "".
    if (type->ComplexDataType && type->ComplexDataType->ActualComplexDataType == acdtRecordT)
        return QString::number(type->ComplexDataType->BitLength);
    return QString();
}

QString TVariable::Get_SubIndAccSup(const TIODD& aIODD, bool VarRef) const
{
    const TDataType* type = aIODD.resolveDataType(DataType.get(), VarRef);
    // True only when the complex type both states the attribute and sets it; a simple type always
    // gives "False".
    const bool supported = type && !type->IsSimpleDataType && type->ComplexDataType &&
                           type->ComplexDataType->SubIndexAccessSupPresent &&
                           type->ComplexDataType->SubIndexAccessSup;
    return supported ? QStringLiteral("True") : QStringLiteral("False");
}

QString TVariable::Get_AccessRights() const
{
    return accessRightsText(AccessRights);
}
