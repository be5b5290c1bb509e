/*
 * Finds a variable of the device by index or by Id, searching standard-variable references before
 * the device's own variables.
 */
#include "iodd/TVariableCollection.h"

#include "common/TextRules.h"
#include "iodd/TIODD.h"

const TVariable* TVariableCollection::Get_Variables(const QString& Index, const QString& SubIndex,
                                                    const TIODD& IODD) const
{
    Q_UNUSED(SubIndex)
    const int index = TextRules::readWholeNumber(TextRules::trimmed(Index)).value_or(-1);
    for (const std::unique_ptr<TVariable>& reference : StdVar_List) {
        const TVariable* standard = reference->Get_Index_Var_Ref(IODD);
        if (standard && standard->Index == index)
            return reference.get();
    }
    for (const std::unique_ptr<TVariable>& variable : Var_List) {
        if (variable->Index == index)
            return variable.get();
    }
    return nullptr;
}

const TVariable* TVariableCollection::Get_Variables_IDs(const QString& VarIDs) const
{
    // References are searched first, so an Id present in both lists returns the reference.
    for (const auto* list : {&StdVar_List, &Var_List}) {
        for (const std::unique_ptr<TVariable>& variable : *list) {
            if (variable->Id == VarIDs)
                return variable.get();
        }
    }
    return nullptr;
}
