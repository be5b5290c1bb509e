#pragma once

#include <QString>

class TFloat32ValueRangeT final {
public:
    bool ValueType = false; // true: the single value Value; false: LowerValue to UpperValue
    float Value = 0;
    float LowerValue = 0;
    float UpperValue = 0;
    QString Name; // text id
};
