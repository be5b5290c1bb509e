#pragma once

#include "iodd/TMenuRecordItemRef.h"
#include "iodd/TMenuVariableRef.h"

#include <QString>

#include <variant>
#include <vector>

class TMenu final {
public:
    QString Id;
    QString Name; // text id
    // Both kinds of reference in document order: the scaling rule depends on that order.
    std::vector<std::variant<TMenuVariableRef, TMenuRecordItemRef>> MenuVariableRef_List;
};
