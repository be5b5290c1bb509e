#pragma once

#include "iodd/TDataType.h"

#include <QString>

#include <memory>

class TIODD;

class TProcessDataInOut final {
public:
    QString Id;
    int BitLength = 0;
    QString Name; // text id
    std::unique_ptr<TDataType> DataType = std::make_unique<TDataType>();

    // The device's own data type that DataType refers to; null when it names none.
    const TDataType* GetDataType(const TIODD& aIODD) const;
    QString Get_DataTypeStr(const TIODD& aIODD) const;

    // Scaling attached by the menus to V_ProcessDataInput (ProcessDataIn) or
    // V_ProcessDataOutput: a variable reference when SimpleDataType, else a record item
    // reference with that SubIndex. The last matching menu entry wins.
    QString Get_Gradient(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                         const QString& SubIndex) const;
    QString Get_Offset(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                       const QString& SubIndex) const;
    QString Get_UnitCode(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                         const QString& SubIndex) const;
};
