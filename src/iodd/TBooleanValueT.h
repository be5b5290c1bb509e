/*
 * A boolean value paired with the text id of its name.
 */
#pragma once

#include <QString>

class TBooleanValueT final {
public:
    bool Value = false;
    QString Name; // text id
};
