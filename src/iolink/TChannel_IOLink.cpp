/*
 * Looks up a channel's items by key. Each getter finds its item through the matching index
 * function, a linear search that returns the first match, and gives a field of it or a default
 * when nothing matches. Variables are keyed by their exact Index and SubIndex texts, process data
 * by direction plus variableId and SubIndex, and events by their numeric RealCode. The
 * process-data lists are optional: when one is absent, every lookup in it finds nothing.
 */
#include "iolink/TChannel_IOLink.h"

// The comparison is on exact text, so "05" and "5" are different keys. Duplicates resolve to the
// lowest position.
int TChannel_IOLink::Get_Index(const QString& Index, const QString& SubIndex) const
{
    for (std::size_t i = 0; i < Var_List.size(); ++i) {
        if (Var_List[i].Index == Index && Var_List[i].SubIndex == SubIndex)
            return int(i);
    }
    return -1;
}

const TVarObjValue* TChannel_IOLink::findVariable(const QString& Index,
                                                  const QString& SubIndex) const
{
    const int position = Get_Index(Index, SubIndex);
    // The pointer points into Var_List and stays valid only while the list is not resized or
    // cleared.
    return position < 0 ? nullptr : &Var_List[std::size_t(position)];
}

bool TChannel_IOLink::Get_Enable(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    // A missing item reads as false, the same as a disabled one.
    return item && item->Enable;
}

bool TChannel_IOLink::Get_On_CMD(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item && item->On_CMD;
}

bool TChannel_IOLink::Get_On_Change(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item && item->On_Change;
}

bool TChannel_IOLink::Get_On_Timer(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item && item->On_Timer;
}

QString TChannel_IOLink::Get_Value(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    // A missing item gives an empty text, which is indistinguishable from an empty stored value.
    return item ? item->Value : QString();
}

QString TChannel_IOLink::Get_Position(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item ? item->Position : QString();
}

QString TChannel_IOLink::Get_Bit(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item ? item->Bit : QString();
}

QString TChannel_IOLink::Get_Time(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item ? item->Time : QString();
}

QString TChannel_IOLink::Get_ReadTime(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item ? item->ReadTime : QString();
}

QString TChannel_IOLink::Get_ReadPos(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item ? item->ReadPos : QString();
}

QString TChannel_IOLink::Get_Read_Position(const QString& Index, const QString& SubIndex) const
{
    // This is the same lookup as Get_ReadPos, under a second name.
    return Get_ReadPos(Index, SubIndex);
}

QString TChannel_IOLink::Get_ReadBit(const QString& Index, const QString& SubIndex) const
{
    const TVarObjValue* item = findVariable(Index, SubIndex);
    return item ? item->ReadBit : QString();
}

QString TChannel_IOLink::Get_Read_Bit(const QString& Index, const QString& SubIndex) const
{
    return Get_ReadBit(Index, SubIndex);
}

int TChannel_IOLink::PD_Get_Index(bool In, const QString& variableId, const QString& SubIndex) const
{
    const auto& list = processDataList(In);
    // An absent list gives -1, the same as a key that is not found.
    if (!list)
        return -1;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if ((*list)[i].variableId == variableId && (*list)[i].SubIndex == SubIndex)
            return int(i);
    }
    return -1;
}

const TProcDataObjValue* TChannel_IOLink::findProcessData(bool In, const QString& variableId,
                                                          const QString& SubIndex) const
{
    const int position = PD_Get_Index(In, variableId, SubIndex);
    return position < 0 ? nullptr : &(*processDataList(In))[std::size_t(position)];
}

QString TChannel_IOLink::PD_Get_Gradient(bool In, const QString& variableId,
                                         const QString& SubIndex) const
{
    const TProcDataObjValue* item = findProcessData(In, variableId, SubIndex);
    // An unmatched item gives "1" rather than an empty text.
    return item ? item->gradient : QStringLiteral("1");
}

QString TChannel_IOLink::PD_Get_Offset(bool In, const QString& variableId,
                                       const QString& SubIndex) const
{
    const TProcDataObjValue* item = findProcessData(In, variableId, SubIndex);
    // An unmatched item gives "0", just as the gradient gives "1".
    return item ? item->offset : QStringLiteral("0");
}

QString TChannel_IOLink::PD_Get_UnitCode(bool In, const QString& variableId,
                                         const QString& SubIndex) const
{
    const TProcDataObjValue* item = findProcessData(In, variableId, SubIndex);
    return item ? item->unitCode : QString();
}

QString TChannel_IOLink::PD_Get_Position(bool In, const QString& variableId,
                                         const QString& SubIndex) const
{
    const TProcDataObjValue* item = findProcessData(In, variableId, SubIndex);
    return item ? item->position : QString();
}

QString TChannel_IOLink::PD_Get_Bit(bool In, const QString& variableId,
                                    const QString& SubIndex) const
{
    const TProcDataObjValue* item = findProcessData(In, variableId, SubIndex);
    return item ? item->bit : QString();
}

QString TChannel_IOLink::PD_Get_Position_Arr(bool In, int listPosition) const
{
    const auto& list = processDataList(In);
    // This looks up by list position, not by key. A negative position, an out-of-range position or
    // an absent list gives an empty text.
    if (!list || listPosition < 0 || std::size_t(listPosition) >= list->size())
        return QString();
    return (*list)[std::size_t(listPosition)].position;
}

QString TChannel_IOLink::PD_Get_Bit_Arr(bool In, int listPosition) const
{
    const auto& list = processDataList(In);
    if (!list || listPosition < 0 || std::size_t(listPosition) >= list->size())
        return QString();
    return (*list)[std::size_t(listPosition)].bit;
}

int TChannel_IOLink::Event_Get_Index(qint32 code) const
{
    for (std::size_t i = 0; i < Event_List.size(); ++i) {
        // The first event with the code wins. Codes are compared as numbers, so no text form
        // matters here.
        if (Event_List[i].RealCode == code)
            return int(i);
    }
    return -1;
}

void TChannel_IOLink::ProcessData_Erase()
{
    // Resetting leaves both lists absent, not empty. readProcessData then keeps every saved row as
    // extra, and writeItems writes no In or Out element.
    ProcDataIn_List.reset();
    ProcDataOut_List.reset();
}

void TChannel_IOLink::clearItems()
{
    // This empties all three item lists, so a later readRows finds no item for any row and keeps
    // every row as extra.
    Var_List.clear();
    ProcessData_Erase();
    Event_List.clear();
}
