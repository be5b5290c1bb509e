/*
 * Describes one direction of process data: it resolves the data type to a name and looks up the
 * direction's scaling in the device's menus. The three scaling getters share one walk over every
 * menu entry. They differ only in which field they copy and in the starting default: "1" for
 * gradient, "0" for offset and empty for unit. The walk reaches the menus through ProfileBody,
 * DeviceFunction and UserInterface on the given IODD.
 */
#include "iodd/TProcessDataInOut.h"

#include "iodd/TIODD.h"

#include <variant>

namespace {
// The walk does not stop at a match: an IODD may scale the same value in several menus, and
// the last one in document order is the one the tool uses.
QString fromMenus(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                  const QString& SubIndex, QString value, QString TMenuVariableRef::*variableField,
                  QString TMenuRecordItemRef::*recordItemField)
{
    // The menus name process data by these two fixed variable ids, so the direction alone picks
    // the id to match.
    const QString id = ProcessDataIn ? QStringLiteral("V_ProcessDataInput")
                                     : QStringLiteral("V_ProcessDataOutput");
    const TMenuCollection& menus =
        *aIODD.ProfileBody->DeviceFunction->UserInterface->MenuCollection;
    for (const std::unique_ptr<TMenu>& menu : menus.Menu_List) {
        // Each entry holds one of two reference kinds. SimpleDataType decides which kind can
        // match, and entries of the other kind are passed over.
        for (const auto& entry : menu->MenuVariableRef_List) {
            if (SimpleDataType) {
                const auto* reference = std::get_if<TMenuVariableRef>(&entry);
                if (reference && reference->VariableId == id)
                    value = reference->*variableField;
            } else {
                const auto* reference = std::get_if<TMenuRecordItemRef>(&entry);
                // SubIndex is compared as text, so "1" and "01" do not match.
                if (reference && reference->VariableId == id && reference->SubIndex == SubIndex)
                    value = reference->*recordItemField;
            }
        }
    }
    // With no match, the default the caller passed comes back unchanged.
    return value;
}
} // namespace

const TDataType* TProcessDataInOut::GetDataType(const TIODD& aIODD) const
{
    // Only a named reference is looked up; an empty id gives null without asking the IODD.
    if (DataType->Ref_DataTypeId.isEmpty())
        return nullptr;
    return aIODD.resolveDataTypeId(DataType->Ref_DataTypeId, false);
}

QString TProcessDataInOut::Get_DataTypeStr(const TIODD& aIODD) const
{
    // false resolves among the device's own types rather than the standard definitions.
    const TDataType* type = aIODD.resolveDataType(DataType.get(), false);
    if (!type)
        return QString();
    // A simple type reports its own name, or that of the simple type it refers to. A complex type
    // reports its complex name. A missing part gives "".
    if (type->IsSimpleDataType) {
        return type->SimpleDataType ? type->SimpleDataType->Get_ActualSimpleDataType(aIODD, false)
                                    : QString();
    }
    return type->ComplexDataType ? type->ComplexDataType->Get_ActualComplexDataType() : QString();
}

QString TProcessDataInOut::Get_Gradient(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                                        const QString& SubIndex) const
{
    // Gradient starts at "1" and offset at "0", so a value no menu scales reads as value × 1 + 0.
    return fromMenus(aIODD, SimpleDataType, ProcessDataIn, SubIndex, QStringLiteral("1"),
                     &TMenuVariableRef::Gradient, &TMenuRecordItemRef::Gradient);
}

QString TProcessDataInOut::Get_Offset(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                                      const QString& SubIndex) const
{
    return fromMenus(aIODD, SimpleDataType, ProcessDataIn, SubIndex, QStringLiteral("0"),
                     &TMenuVariableRef::Offset, &TMenuRecordItemRef::Offset);
}

QString TProcessDataInOut::Get_UnitCode(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                                        const QString& SubIndex) const
{
    // No unit unless some matching menu entry gives one.
    return fromMenus(aIODD, SimpleDataType, ProcessDataIn, SubIndex, QString(),
                     &TMenuVariableRef::UnitCode, &TMenuRecordItemRef::UnitCode);
}
