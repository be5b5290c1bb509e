#pragma once

#include "iolink/TEventObjValue.h"
#include "iolink/TProcDataObjValue.h"
#include "iolink/TVarObjValue.h"

#include <QString>

#include <optional>
#include <vector>

// The record of one converter port: the device's IODD file, the pin use and the chosen device
// data with their places. The channel owns its items; the structure of the lists always comes
// from the device's IODD, the choices and places from the user or the configuration file.
class TChannel_IOLink final {
public:
    static inline const QString Disable = QStringLiteral("Disable");
    static inline const QString IOLink = QStringLiteral("IO-Link");
    static inline const QString DIn = QStringLiteral("DIn");
    static inline const QString DOut = QStringLiteral("DOut");

    explicit TChannel_IOLink(bool typeA = true)
        : TypeA(typeA)
    {}

    QString IODD_File; // file name without folder; "" = no device
    QString Pin4Mode = Disable;
    QString ReadPin2 = QStringLiteral("N");
    bool TypeA = true; // class A ports only can read pin 2
    QString Pin2_Pos;
    QString Pin2_Bit;
    QString Pin2_Inv = QStringLiteral("N");
    QString Pin2_In_Type = QStringLiteral("None");
    QString Pin2_Mne;
    QString Pin4_Pos;
    QString Pin4_Bit;
    QString Pin4_Inv = QStringLiteral("N");
    QString Pin4_Mne;
    QString TimeOut;
    qint32 ProcDataCondition = 0; // position in the IODD's process-data list
    std::vector<TVarObjValue> Var_List;
    std::optional<std::vector<TProcDataObjValue>> ProcDataIn_List;  // absent: none built
    std::optional<std::vector<TProcDataObjValue>> ProcDataOut_List; // absent: none built
    std::vector<TEventObjValue> Event_List;

    // Variable lookups by exact Index and SubIndex texts; the first match in list order.
    int Get_Index(const QString& Index, const QString& SubIndex) const;
    bool Get_Enable(const QString& Index, const QString& SubIndex) const;
    bool Get_On_CMD(const QString& Index, const QString& SubIndex) const;
    bool Get_On_Change(const QString& Index, const QString& SubIndex) const;
    bool Get_On_Timer(const QString& Index, const QString& SubIndex) const;
    QString Get_Value(const QString& Index, const QString& SubIndex) const;
    QString Get_Position(const QString& Index, const QString& SubIndex) const;
    QString Get_Bit(const QString& Index, const QString& SubIndex) const;
    QString Get_Time(const QString& Index, const QString& SubIndex) const;
    QString Get_ReadTime(const QString& Index, const QString& SubIndex) const;
    QString Get_ReadPos(const QString& Index, const QString& SubIndex) const;
    QString Get_Read_Position(const QString& Index, const QString& SubIndex) const;
    QString Get_ReadBit(const QString& Index, const QString& SubIndex) const;
    QString Get_Read_Bit(const QString& Index, const QString& SubIndex) const;

    // Process-data lookups in the in list (In true) or the out list; -1 or the field's
    // fallback when the list is absent or nothing matches.
    int PD_Get_Index(bool In, const QString& variableId, const QString& SubIndex) const;
    QString PD_Get_Gradient(bool In, const QString& variableId, const QString& SubIndex) const;
    QString PD_Get_Offset(bool In, const QString& variableId, const QString& SubIndex) const;
    QString PD_Get_UnitCode(bool In, const QString& variableId, const QString& SubIndex) const;
    QString PD_Get_Position(bool In, const QString& variableId, const QString& SubIndex) const;
    QString PD_Get_Bit(bool In, const QString& variableId, const QString& SubIndex) const;
    QString PD_Get_Position_Arr(bool In, int listPosition) const;
    QString PD_Get_Bit_Arr(bool In, int listPosition) const;

    int Event_Get_Index(qint32 code) const;

    // Both process-data lists become absent.
    void ProcessData_Erase();
    // Forgets the device's items (not the pins, time-out or condition).
    void clearItems();

    bool hasDevice() const { return !IODD_File.isEmpty(); }
    // The converter exchanges a device's data only on a port in IO-Link mode; in any other mode
    // the device is named but unused.
    bool deviceInUse() const { return hasDevice() && Pin4Mode == IOLink; }
    // Pin 2 is read only on a class A port whose setting asks for it.
    bool readsPin2() const { return TypeA && ReadPin2 == u"Y"; }
    const std::optional<std::vector<TProcDataObjValue>>& processDataList(bool In) const
    {
        return In ? ProcDataIn_List : ProcDataOut_List;
    }
    std::optional<std::vector<TProcDataObjValue>>& processDataList(bool In)
    {
        return In ? ProcDataIn_List : ProcDataOut_List;
    }

    friend bool operator==(const TChannel_IOLink&, const TChannel_IOLink&) = default;

private:
    const TVarObjValue* findVariable(const QString& Index, const QString& SubIndex) const;
    const TProcDataObjValue* findProcessData(bool In, const QString& variableId,
                                             const QString& SubIndex) const;
};
