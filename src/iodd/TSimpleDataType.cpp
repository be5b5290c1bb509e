/*
 * Names a simple data type and gives its length in bits as text, following one reference when the
 * entry only points at another type. The reference is resolved through the IODD and used only when
 * it lands on a simple type. The target's own name and length are then read without following any
 * further reference. Each value of the enumeration has a name, while only some have a length.
 */
#include "iodd/TSimpleDataType.h"

#include "iodd/TIODD.h"

namespace {
// The simple type a reference names, or null when it is missing or not simple.
const TSimpleDataType* referenced(const TSimpleDataType& type, const TIODD& aIODD, bool VarRef)
{
    const TDataType* target = aIODD.resolveDataTypeId(type.DataTypeId, VarRef);
    // A reference that resolves to a complex type is treated the same as one that resolves to
    // nothing.
    if (!target || !target->IsSimpleDataType)
        return nullptr;
    return target->SimpleDataType.get();
}
} // namespace

QString TSimpleDataType::Get_ActualSimpleDataType(const TIODD& aIODD, bool VarRef) const
{
    if (!IsSimpleDataRef)
        return actualSimpleDataTypeName(ActualSimpleDataType);
    const TSimpleDataType* target = referenced(*this, aIODD, VarRef);
    // Only one step is followed: the target's ActualSimpleDataType is read even if the target is
    // itself a reference.
    return target ? actualSimpleDataTypeName(target->ActualSimpleDataType) : QString();
}

QString TSimpleDataType::Get_Length(const TIODD& aIODD, bool VarRef) const
{
    if (!IsSimpleDataRef)
        return ownLength();
    const TSimpleDataType* target = referenced(*this, aIODD, VarRef);
    return target ? target->ownLength() : QString();
}

QString TSimpleDataType::actualSimpleDataTypeName(TActualSimpleDataType type)
{
    switch (type) {
    case asdtNONE:
        return QStringLiteral("None");
    case asdtBooleanT:
        return QStringLiteral("BooleanT");
    case asdtUIntegerT:
        return QStringLiteral("UIntegerT");
    case asdtIntegerT:
        return QStringLiteral("IntegerT");
    case asdtFloat32T:
        return QStringLiteral("Float32T");
    case asdtStringT:
        return QStringLiteral("StringT");
    case asdtOctetStringT:
        return QStringLiteral("OctetStringT");
    case asdtTimeT:
        return QStringLiteral("TimeT");
    case asdtTimeSpanT:
        return QStringLiteral("TimeSpanT");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

QString TSimpleDataType::ownLength() const
{
    switch (ActualSimpleDataType) {
    // Boolean, Float32T and TimeSpanT have fixed sizes, so their BitLength field is not read.
    case asdtBooleanT:
        return QStringLiteral("1");
    case asdtUIntegerT:
    case asdtIntegerT:
        // Integer lengths come from BitLength; for example, a UIntegerT with BitLength 16 gives
        // "16".
        return QString::number(BitLength);
    case asdtFloat32T:
        return QStringLiteral("32");
    case asdtStringT:
    case asdtOctetStringT:
        // Strings give FixedLength, which is already held in bits.
        return QString::number(FixedLength);
    case asdtTimeSpanT:
        return QStringLiteral("64");
    case asdtTimeT:
    // TimeT and an unset type have no length here and give "".
    case asdtNONE:
        break;
    }
    return QString();
}
