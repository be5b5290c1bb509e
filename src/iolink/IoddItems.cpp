/*
 * Finds where a channel item lives in a device's IODD. findVariable locates a variable by index
 * and follows a standard-variable reference, and the name-and-type functions then go down into an
 * array element or into the record item that the subindex selects. Process-data lookups take the
 * ProcessDataIn or ProcessDataOut of the entry at the given condition, and they answer only when
 * its Id matches the stored variable id. Each lookup gives null or empty texts when the IODD does
 * not describe the item.
 */
#include "iolink/IoddItems.h"

#include "common/TextRules.h"
#include "iodd/TIODD.h"

#include <variant>

namespace IoddItems {

VariableSource findVariable(const TIODD& iodd, const QString& Index)
{
    const TVariableCollection& collection = *iodd.ProfileBody->DeviceFunction->VariableCollection;
    const TVariable* found = collection.Get_Variables(Index, QString(), iodd);
    if (!found)
        return {};
    VariableSource source;
    source.entry = found;
    // A standard-variable reference stays as entry, but types and texts come from the variable it
    // points to; the standardDefinitions flag is set so that every later resolve and text call
    // uses the standard definitions.
    if (found->VarType == vtStdVarRef) {
        source.variable = found->Get_Index_Var_Ref(iodd);
        source.standardDefinitions = true;
    } else {
        source.variable = found;
    }
    // A reference whose target is not found leaves variable and dataType null, and the
    // name-and-type functions then give empty texts.
    if (source.variable)
        source.dataType =
            iodd.resolveDataType(source.variable->DataType.get(), source.standardDefinitions);
    return source;
}

const TSimpleDataType* arrayElement(const TDataType* dataType)
{
    if (!dataType || dataType->IsSimpleDataType || !dataType->ComplexDataType)
        return nullptr;
    const TComplexDataType& complex = *dataType->ComplexDataType;
    // Only the first entry is looked at as the array's element type; a first entry that is not a
    // simple type gives null.
    if (complex.ActualComplexDataType != acdtArrayT || complex.Arr_RecItem.empty())
        return nullptr;
    return std::get_if<TSimpleDataType>(&complex.Arr_RecItem.front());
}

const TRecordItem* recordItem(const TDataType* dataType, int subIndex)
{
    if (!dataType || dataType->IsSimpleDataType || !dataType->ComplexDataType)
        return nullptr;
    const TComplexDataType& complex = *dataType->ComplexDataType;
    if (complex.ActualComplexDataType != acdtRecordT)
        return nullptr;
    // Entries that are not record items, or that have no simple type, are skipped; the first item
    // with a matching subindex wins.
    for (const auto& entry : complex.Arr_RecItem) {
        const auto* item = std::get_if<TRecordItem>(&entry);
        if (item && item->SimpleTD && item->SubIndex == subIndex)
            return item;
    }
    return nullptr;
}

const TSimpleDataType* recordItemType(const TIODD& iodd, const TRecordItem& item, bool VarRef)
{
    if (!item.SimpleTD)
        return nullptr;
    // A direct simple type is returned as it is; a DatatypeRef is resolved by its id and accepted
    // only when it resolves to a simple type.
    if (!item.SimpleTD->IsSimpleDataRef)
        return item.SimpleTD.get();
    const TDataType* target = iodd.resolveDataTypeId(item.SimpleTD->DataTypeId, VarRef);
    return target && target->IsSimpleDataType ? target->SimpleDataType.get() : nullptr;
}

const TProcessDataInOut* processDatum(const TIODD& iodd, int condition, bool In)
{
    const auto& list = iodd.ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List;
    // condition indexes the ProcessData list directly, so a negative or too large condition gives
    // null; an entry without the requested direction also gives null.
    if (condition < 0 || std::size_t(condition) >= list.size())
        return nullptr;
    const TProcessData& entry = *list[std::size_t(condition)];
    return In ? entry.ProcessDataIn.get() : entry.ProcessDataOut.get();
}

NameAndType variableNameAndType(const TIODD& iodd, const QString& Index, const QString& SubIndex)
{
    return variableNameAndType(iodd, findVariable(iodd, Index), SubIndex);
}

NameAndType variableNameAndType(const TIODD& iodd, const VariableSource& source,
                                const QString& SubIndex)
{
    if (!source.variable)
        return {};
    const bool sd = source.standardDefinitions;
    NameAndType result{iodd.GetDesc_ExtTextCol(sd, source.variable->Name), QString()};
    // An empty SubIndex means the whole variable. An array gives its element type for any subindex
    // without reading the number. A record needs a whole-number subindex that names one of its
    // items, and that item's name replaces the variable's name.
    if (SubIndex.isEmpty()) {
        result.type = source.variable->Get_DataType(iodd, sd);
    } else if (const TSimpleDataType* element = arrayElement(source.dataType)) {
        result.type = element->Get_ActualSimpleDataType(iodd, sd);
    } else if (const std::optional<int> number = TextRules::readWholeNumber(SubIndex)) {
        if (const TRecordItem* item = recordItem(source.dataType, *number)) {
            result.name = iodd.GetDesc_ExtTextCol(sd, item->Name);
            result.type = item->SimpleTD->Get_ActualSimpleDataType(iodd, sd);
        }
    }
    return result;
}

NameAndType processDataNameAndType(const TIODD& iodd, int condition, bool In,
                                   const QString& variableId, const QString& SubIndex)
{
    const TProcessDataInOut* datum = processDatum(iodd, condition, In);
    if (!datum || datum->Id != variableId)
        return {};
    // Process data always takes its texts and types from the device's own definitions (false),
    // never from the standard ones.
    NameAndType result{iodd.GetDesc_ExtTextCol(false, datum->Name), QString()};
    const TDataType* dataType = iodd.resolveDataType(datum->DataType.get(), false);
    if (SubIndex.isEmpty()) {
        result.type = datum->Get_DataTypeStr(iodd);
    } else if (const TSimpleDataType* element = arrayElement(dataType)) {
        result.type = element->Get_ActualSimpleDataType(iodd, false);
    } else if (const std::optional<int> number = TextRules::readWholeNumber(SubIndex)) {
        if (const TRecordItem* item = recordItem(dataType, *number)) {
            result.name = iodd.GetDesc_ExtTextCol(false, item->Name);
            result.type = item->SimpleTD->Get_ActualSimpleDataType(iodd, false);
        }
    }
    return result;
}

const TSimpleDataType* processDataType(const TIODD& iodd, int condition, bool In,
                                       const QString& variableId, const QString& SubIndex)
{
    const TProcessDataInOut* datum = processDatum(iodd, condition, In);
    if (!datum || datum->Id != variableId)
        return nullptr;
    const TDataType* dataType = iodd.resolveDataType(datum->DataType.get(), false);
    if (!dataType)
        return nullptr;
    // A complex datum taken whole has no single simple type, so it gives null.
    if (SubIndex.isEmpty())
        return dataType->IsSimpleDataType ? dataType->SimpleDataType.get() : nullptr;
    if (const TSimpleDataType* element = arrayElement(dataType))
        return element;
    const std::optional<int> number = TextRules::readWholeNumber(SubIndex);
    const TRecordItem* item = number ? recordItem(dataType, *number) : nullptr;
    return item ? recordItemType(iodd, *item, false) : nullptr;
}

} // namespace IoddItems
