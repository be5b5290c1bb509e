/*
 * A menu's reference to a whole variable, with the gradient, offset, unit and format it is shown
 * with.
 */
#pragma once

#include <QString>

class TMenuVariableRef final {
public:
    QString VariableId;
    QString Gradient;
    QString Offset;
    QString UnitCode;
    QString AccessRightRestriction;
    QString DisplayFormat;
};
