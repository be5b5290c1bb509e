#pragma once

#include <QString>
#include <QtGlobal>

class TIntegerValueRangeT final {
public:
    bool ValueType = false; // true: the single value Value; false: LowerValue to UpperValue
    qint32 Value = 0;
    qint64 LowerValue = 0;
    qint64 UpperValue = 0;
    QString Name; // text id
};
