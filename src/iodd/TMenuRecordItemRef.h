/*
 * A menu's reference to one item of a record variable, matched by VariableId and SubIndex, with
 * the scaling and format it is shown with.
 */
#pragma once

#include <QString>

class TMenuRecordItemRef final {
public:
    QString VariableId;
    QString SubIndex;
    QString Gradient;
    QString Offset;
    QString UnitCode;
    QString AccessRightRestriction;
    QString DisplayFormat;
};
