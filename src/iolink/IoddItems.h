#pragma once

#include <QString>

class TDataType;
class TIODD;
class TProcessDataInOut;
class TRecordItem;
class TSimpleDataType;
class TVariable;

// Where a channel item comes from in its device's IODD: the lookups that the display names, the
// check and the window share, so that they always agree with the list builders.
namespace IoddItems {

struct VariableSource {
    // The variable whose types and texts apply: for a standard-variable reference the standard
    // variable itself. Null when the index names no variable.
    const TVariable* variable = nullptr;
    // The collection's own entry: for a standard-variable reference the reference, which holds
    // the device's default values for the standard variable.
    const TVariable* entry = nullptr;
    bool standardDefinitions = false;    // types and texts come from the standard definitions
    const TDataType* dataType = nullptr; // after following a reference; null when none
};

// By index, as the variable collection finds it: standard-variable references first,
// then the device's own variables.
VariableSource findVariable(const TIODD& iodd, const QString& Index);

// The element type of an array (null for anything else or an array without one).
const TSimpleDataType* arrayElement(const TDataType* dataType);
// The record item with that subindex (null for anything else or when there is none).
const TRecordItem* recordItem(const TDataType* dataType, int subIndex);
// A record item's type, following a DatatypeRef; null when it names no simple type.
const TSimpleDataType* recordItemType(const TIODD& iodd, const TRecordItem& item, bool VarRef);

// The process datum of the process-data entry at `condition` (ProcessDataIn when In), or null.
const TProcessDataInOut* processDatum(const TIODD& iodd, int condition, bool In);

struct NameAndType {
    QString name;
    QString type;
};

// The display name and type text of a variable item (Index, SubIndex as stored); empty texts
// when the IODD does not describe it.
NameAndType variableNameAndType(const TIODD& iodd, const QString& Index, const QString& SubIndex);
// The same for a variable already found.
NameAndType variableNameAndType(const TIODD& iodd, const VariableSource& source,
                                const QString& SubIndex);
// The same for a process-data item of the chosen entry.
NameAndType processDataNameAndType(const TIODD& iodd, int condition, bool In,
                                   const QString& variableId, const QString& SubIndex);

// The simple type of a process-data item of the chosen entry (the datum's own for a simple
// datum, the element's or record item's otherwise); null when the IODD does not describe it.
const TSimpleDataType* processDataType(const TIODD& iodd, int condition, bool In,
                                       const QString& variableId, const QString& SubIndex);

} // namespace IoddItems
