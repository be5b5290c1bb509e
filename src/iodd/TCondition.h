/*
 * A condition as a variable id, a subindex and a value.
 */
#pragma once

#include <QString>

class TCondition final {
public:
    QString VariableId;
    int SubIndex = 0;
    int Value = 0;
};
