/*
 * Settings a variable gives to one item of its record, selected by Subindex.
 */
#pragma once

#include <QString>

class TRecordItemInfo final {
public:
    int Subindex = 0;
    QString DefaultValue;
    bool ModifiesOtherVariables = false;
    bool ExcludedFromDataStorage = false;
};
