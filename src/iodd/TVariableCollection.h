#pragma once

#include "iodd/TVariable.h"

#include <QString>

#include <memory>
#include <vector>

class TIODD;

class TVariableCollection final {
public:
    std::vector<std::unique_ptr<TVariable>> Var_List;    // vtVariable entries
    std::vector<std::unique_ptr<TVariable>> StdVar_List; // vtStdVarRef entries

    // By index, standard-variable references first (the reference entry itself is returned); a
    // reference whose standard variable is missing is passed over. SubIndex takes no part.
    const TVariable* Get_Variables(const QString& Index, const QString& SubIndex,
                                   const TIODD& IODD) const;
    const TVariable* Get_Variables_IDs(const QString& VarIDs) const;
};
