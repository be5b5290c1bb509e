/*
 * Fills a channel's variable, process-data and event lists from its device's IODD and works out
 * where each item lies in the converter's input and output areas. The process-data and event
 * builders take a start position and return the first position after what they placed, so calls
 * can be chained. Find_First_Address_Data_Free recomputes such a start from the lists already
 * stored in earlier channels. Menu entries of the IODD give the gradient, offset and unit of
 * process data, and the neutral scaling is used where none applies. Numbers are stored in the
 * items as texts, with the texts of 0 to 255 built once and shared.
 */
#include "iolink/ChannelLists.h"

#include "common/TextRules.h"
#include "iodd/TIODD.h"
#include "iolink/IoLinkNumbers.h"
#include "iolink/IoddItems.h"

#include <variant>

namespace ChannelLists {

namespace {
// Compared with the resolved simple type's name: boolean items get a bit length of 1 when none is
// given, and booleans in records share bytes bit by bit.
const QString BooleanT = QStringLiteral("BooleanT");

// Small numbers are shared texts: a device has thousands of items numbered from 0.
QString number(qint64 value)
{
    // Built on first use and kept from then on; a value such as -1 or 256 falls through to a fresh
    // QString::number.
    static const QStringList small = [] {
        QStringList texts;
        for (int i = 0; i < 256; ++i)
            texts.append(QString::number(i));
        return texts;
    }();
    return value >= 0 && value < small.size() ? small[qsizetype(value)] : QString::number(value);
}

// A whole number, or 0: how the allocation reads places and lengths already stored.
qint64 orZero(const QString& text)
{
    // A text that is no whole number, an empty one included, reads as 0, and every result then
    // passes through IoLinkNumbers::boundedPlace.
    return IoLinkNumbers::boundedPlace(TextRules::readWholeNumber64(text).value_or(0));
}

// The gradient, offset and unit code given to each process-data item; the defaults are the neutral
// scaling and no unit.
struct Scaling {
    QString gradient = QStringLiteral("1");
    QString offset = QStringLiteral("0");
    QString unitCode;

    // A menu entry that leaves out the gradient or the offset means the neutral one: taken as
    // empty, a device inserted unchanged would fail the check before saving.
    static Scaling of(const QString& gradient, const QString& offset, const QString& unitCode)
    {
        Scaling scaling;
        if (!gradient.isEmpty())
            scaling.gradient = gradient;
        if (!offset.isEmpty())
            scaling.offset = offset;
        scaling.unitCode = unitCode;
        return scaling;
    }
};

// The menu variable ids under which the IODD's menus refer to the whole input or output process
// data.
QString menuVariableId(bool In)
{
    return In ? QStringLiteral("V_ProcessDataInput") : QStringLiteral("V_ProcessDataOutput");
}

// The first menu entry that scales the process data as a whole.
Scaling arrayScaling(const TIODD& iodd, bool In)
{
    const QString id = menuVariableId(In);
    for (const auto& menu :
         iodd.ProfileBody->DeviceFunction->UserInterface->MenuCollection->Menu_List) {
        for (const auto& entry : menu->MenuVariableRef_List) {
            const auto* reference = std::get_if<TMenuVariableRef>(&entry);
            // A reference counts only if it names the in or out variable and gives any of
            // gradient, offset or unit code; menus and entries are searched in stored order and
            // the first match wins.
            if (reference && reference->VariableId == id &&
                (!reference->Gradient.isEmpty() || !reference->Offset.isEmpty() ||
                 !reference->UnitCode.isEmpty()))
                return Scaling::of(reference->Gradient, reference->Offset, reference->UnitCode);
        }
    }
    return {};
}

// The first menu entry that scales the record item with that subindex text.
Scaling recordItemScaling(const TIODD& iodd, bool In, const QString& subIndex)
{
    const QString id = menuVariableId(In);
    for (const auto& menu :
         iodd.ProfileBody->DeviceFunction->UserInterface->MenuCollection->Menu_List) {
        for (const auto& entry : menu->MenuVariableRef_List) {
            const auto* reference = std::get_if<TMenuRecordItemRef>(&entry);
            // Unlike the array case, a unit code alone does not select an entry here; the subindex
            // is compared as text with the item's number text, so both must spell it alike.
            if (reference && reference->VariableId == id && reference->SubIndex == subIndex &&
                (!reference->Gradient.isEmpty() || !reference->Offset.isEmpty()))
                return Scaling::of(reference->Gradient, reference->Offset, reference->UnitCode);
        }
    }
    return {};
}

qint64 createProcessDataList(TChannel_IOLink& channel, const TIODD& iodd, qint64 start, bool In)
{
    // The process-data entry is chosen by the channel's condition; when none is found no list is
    // created and the caller's start comes back unchanged.
    const TProcessDataInOut* datum = IoddItems::processDatum(iodd, channel.ProcDataCondition, In);
    if (!datum)
        return start;
    return Insert_ProcessData(channel, *datum, start, iodd, In);
}
} // namespace

void Create_List_Variables(TChannel_IOLink& channel, const TIODD& iodd)
{
    // Requires the IODD's ProfileBody, DeviceFunction and VariableCollection to be present, since
    // they are dereferenced unchecked.
    const TVariableCollection& collection = *iodd.ProfileBody->DeviceFunction->VariableCollection;
    // Standard variables come first: only entries that are references are taken, each resolved to
    // its standard definition and skipped when that gives nothing.
    for (const auto& reference : collection.StdVar_List) {
        if (reference->VarType != vtStdVarRef)
            continue;
        if (const TVariable* standard = reference->Get_Index_Var_Ref(iodd))
            Insert_Variable(channel, *standard, iodd, true);
    }
    // Then the device's own variables, read with VarRef false.
    for (const auto& variable : collection.Var_List) {
        if (variable->VarType == vtVariable)
            Insert_Variable(channel, *variable, iodd, false);
    }
}

void Insert_Variable(TChannel_IOLink& channel, const TVariable& variable, const TIODD& iodd,
                     bool VarRef)
{
    // The head row describes the whole variable: its index, full length and access; rows for its
    // array elements or record items follow it with the same index.
    TVarObjValue head;
    head.Index = number(variable.Index);
    head.Dimension = variable.Get_Length(iodd, VarRef);
    head.Access = variable.Get_AccessRights();
    head.total_bit_length = head.Dimension;
    // Stays "0" unless the complex type states whether subindex access is supported;
    // SubindexAccSupPresent records that it did.
    head.subindexAccessSupported = QStringLiteral("0");

    const TDataType* dataType = iodd.resolveDataType(variable.DataType.get(), VarRef);
    const TComplexDataType* complex =
        dataType && !dataType->IsSimpleDataType ? dataType->ComplexDataType.get() : nullptr;
    const TSimpleDataType* element = IoddItems::arrayElement(dataType);
    bool hasRecordItems = false;
    if (complex) {
        if (complex->SubIndexAccessSupPresent) {
            head.subindexAccessSupported =
                complex->SubIndexAccessSup ? QStringLiteral("1") : QStringLiteral("0");
            head.SubindexAccSupPresent = true;
        }
        // Only TRecordItem entries count; a record whose entries are all of another kind gets no
        // item rows and SubIndex_Present stays false.
        if (complex->ActualComplexDataType == acdtRecordT) {
            for (const auto& entry : complex->Arr_RecItem)
                hasRecordItems = hasRecordItems || std::holds_alternative<TRecordItem>(entry);
        }
    }
    head.SubIndex_Present = element != nullptr || hasRecordItems;
    channel.Var_List.push_back(head);

    // Each item row copies the head's index, total bit length and subindex-access fields, so a row
    // can be read without finding its head.
    const auto item = [&head](const QString& subIndex, const QString& dimension,
                              const QString& bitOffset, const QString& access) {
        TVarObjValue value;
        value.Index = head.Index;
        value.SubIndex = subIndex;
        value.Dimension = dimension;
        value.Access = access;
        value.total_bit_length = head.total_bit_length;
        value.subindexAccessSupported = head.subindexAccessSupported;
        value.bit_offset = bitOffset;
        value.SubindexAccSupPresent = head.SubindexAccSupPresent;
        return value;
    };
    if (element) {
        const QString length = element->Get_Length(iodd, VarRef);
        // Element rows are numbered from 0, while process-data array items are numbered from 1;
        // each gets bit offset 0 and the head's access.
        const int count = qMin(complex->Count, MaxArrayElements);
        for (int i = 0; i < count; ++i)
            channel.Var_List.push_back(item(number(i), length, QStringLiteral("0"), head.Access));
    } else if (hasRecordItems) {
        for (const auto& entry : complex->Arr_RecItem) {
            const auto* recordItem = std::get_if<TRecordItem>(&entry);
            // Entries without a simple type are skipped; an item's own access restriction replaces
            // the head's access when present.
            if (!recordItem || !recordItem->SimpleTD)
                continue;
            channel.Var_List.push_back(
                item(number(recordItem->SubIndex), recordItem->SimpleTD->Get_Length(iodd, VarRef),
                     number(recordItem->BitOffset),
                     recordItem->AccessRightResPresent ? recordItem->GetAccessRightRestrictionStr()
                                                       : head.Access));
        }
    }
}

qint64 Create_List_ProcessDataIn(TChannel_IOLink& channel, const TIODD& iodd, qint64 start)
{
    return createProcessDataList(channel, iodd, start, true);
}

qint64 Create_List_ProcessDataOut(TChannel_IOLink& channel, const TIODD& iodd, qint64 start)
{
    return createProcessDataList(channel, iodd, start, false);
}

qint64 Insert_ProcessData(TChannel_IOLink& channel, const TProcessDataInOut& datum, qint64 start,
                          const TIODD& iodd, bool In)
{
    // Process data always resolves its type with VarRef false. Without a type no list is created;
    // past this point the list exists even if no item gets added.
    const TDataType* dataType = iodd.resolveDataType(datum.DataType.get(), false);
    if (!dataType)
        return start;
    auto& list = channel.processDataList(In);
    if (!list)
        list.emplace();
    TProcDataObjValue base;
    base.variableId = datum.Id;

    if (dataType->IsSimpleDataType) {
        if (!dataType->SimpleDataType)
            return start;
        const TSimpleDataType& simple = *dataType->SimpleDataType;
        TProcDataObjValue item = base;
        const bool ownLengthMissing =
            simple.Get_ActualSimpleDataType(iodd, false) == BooleanT && simple.BitLength == 0;
        // The length is the process datum's, not the type's; only a BooleanT whose type gives no
        // bit length falls back to 1.
        item.BitLength = ownLengthMissing ? QStringLiteral("1") : number(datum.BitLength);
        item.position = number(start);
        list->push_back(item);
        // The next start is this item's position plus its byte count, so even a one-bit boolean
        // takes whole bytes here.
        return start + IoLinkNumbers::byteCount(item.BitLength);
    }

    const TComplexDataType* complex = dataType->ComplexDataType.get();
    if (!complex)
        return start;
    if (complex->ActualComplexDataType == acdtArrayT) {
        const TSimpleDataType* element = IoddItems::arrayElement(dataType);
        if (!element)
            return start;
        const QString length = element->Get_Length(iodd, false);
        // Boolean elements are packed eight to a byte; any other element takes its full byte count
        // each. Example: 10 booleans from start 4 sit at position 4 bits 0 to 7 and position 5
        // bits 0 and 1, and 4 + (10 + 7) / 8 = 6 is returned.
        const bool packed = element->Get_ActualSimpleDataType(iodd, false) == BooleanT;
        const qint64 bytes = IoLinkNumbers::byteCount(length);
        // One scaling serves all elements, taken from the menu entry for the whole in or out
        // variable.
        const Scaling scaling = arrayScaling(iodd, In);
        const int count = qMin(complex->Count, MaxArrayElements);
        for (int i = 1; i <= count; ++i) {
            TProcDataObjValue item = base;
            item.SubIndex = number(i);
            item.BitLength = length;
            item.gradient = scaling.gradient;
            item.offset = scaling.offset;
            item.unitCode = scaling.unitCode;
            item.position = number(packed ? start + (i - 1) / 8 : start + (i - 1) * bytes);
            item.bit = number(packed ? (i - 1) % 8 : 0);
            list->push_back(item);
        }
        // A count of zero or below places nothing and returns start unchanged.
        if (count <= 0)
            return start;
        return start + (packed ? (count + 7) / 8 : count * bytes);
    }

    if (complex->ActualComplexDataType == acdtRecordT) {
        // pos and bit are the place of the item being placed; previousLength is the byte count of
        // the item placed before it, 0 before the first.
        qint64 pos = start;
        int bit = 0;
        qint64 previousLength = 0;
        QString previousType;
        bool first = true;
        for (const auto& entry : complex->Arr_RecItem) {
            const auto* recordItem = std::get_if<TRecordItem>(&entry);
            if (!recordItem || !recordItem->SimpleTD)
                continue;
            const TSimpleDataType& type = *recordItem->SimpleTD;
            const QString typeText = type.Get_ActualSimpleDataType(iodd, false);
            TProcDataObjValue item = base;
            item.SubIndex = number(recordItem->SubIndex);
            item.BitLength = type.Get_Length(iodd, false);
            if (item.BitLength.isEmpty() && typeText == BooleanT)
                item.BitLength = QStringLiteral("1");
            item.BitOffset = number(recordItem->BitOffset);
            // A boolean that follows a boolean takes the next bit of the same byte, moving to the
            // next position after bit 7; any other item starts a fresh byte after the previous
            // item's bytes. Example: Bool, Bool, then an 8-bit integer from start 2 give position
            // 2 bit 0, position 2 bit 1, then 2 plus the second boolean's byte count at bit 0.
            if (!first && typeText == BooleanT && previousType == BooleanT) {
                if (++bit == 8) {
                    bit = 0;
                    ++pos;
                }
            } else {
                pos += previousLength;
                bit = 0;
            }
            const Scaling scaling = recordItemScaling(iodd, In, item.SubIndex);
            item.gradient = scaling.gradient;
            item.offset = scaling.offset;
            item.unitCode = scaling.unitCode;
            item.position = number(pos);
            item.bit = number(bit);
            list->push_back(item);
            previousLength = IoLinkNumbers::byteCount(item.BitLength);
            previousType = typeText;
            first = false;
        }
        // The end is the last item's position plus its byte count; a record with no usable items
        // returns start.
        return pos + previousLength;
    }
    return start;
}

qint64 Create_List_Event(TChannel_IOLink& channel, const TIODD& iodd, qint64 start)
{
    qint64 pos = start;
    int bit = 0;
    // Each non-null event takes the current bit, whether or not it will be enabled; the bit wraps
    // into the next position after 7, and null entries take no bit.
    const auto place = [&](const TEventData* event, bool standardDefinitions) {
        if (!event)
            return;
        Insert_Event(channel, *event, iodd, standardDefinitions, pos, bit);
        if (++bit > 7) {
            bit = 0;
            ++pos;
        }
    };
    // Requires the IODD's EventCollection to be present.
    const TEventCollection& events = *iodd.ProfileBody->DeviceFunction->EventCollection;
    // Standard events come first, named from the standard definitions, then the device's own
    // events.
    for (const TEventData* event : events.StdEventRef_List)
        place(event, true);
    for (const auto& event : events.Event_List)
        place(event.get(), false);
    // A partly used byte counts as used. Example: 10 events from start 3 fill position 3 and bits
    // 0 and 1 of position 4, leaving bit 2, so 5 is returned; 8 events end with bit 0 at position
    // 4 and return 4.
    return bit != 0 ? pos + 1 : pos;
}

void Insert_Event(TChannel_IOLink& channel, const TEventData& event, const TIODD& iodd,
                  bool standardDefinitions, qint64 position, int bit)
{
    TEventObjValue item;
    // RealCode keeps the numeric code; Code_ is its text, which the data map uses as the event's
    // id.
    item.RealCode = event.Code;
    item.Code_ = number(event.Code);
    // The flag chooses which text collection the event's name is looked up in.
    item.Name = iodd.GetDesc_ExtTextCol(standardDefinitions, event.Name);
    item.EventType = event.EventType;
    item.Position = number(position);
    item.Bit = number(bit);
    channel.Event_List.push_back(item);
}

FreePlaces Find_First_Address_Data_Free(const std::vector<TChannel_IOLink>& channels,
                                        int channelsBefore)
{
    FreePlaces free;
    // Channels beyond the list are ignored, and a count of zero or less returns 0 for both areas.
    const int last = qMin(channelsBefore, int(channels.size()));
    for (int k = 0; k < last; ++k) {
        const TChannel_IOLink& channel = channels[std::size_t(k)];
        for (const bool In : {true, false}) {
            qint64& end = In ? free.in : free.out;
            if (const auto& list = channel.processDataList(In)) {
                for (const TProcDataObjValue& item : *list) {
                    // Here a length that is not a number counts as 0, not 1.
                    const qint64 bytes =
                        orZero(item.BitLength) <= 0 ? 0 : IoLinkNumbers::byteCount(item.BitLength);
                    // Each area's end is the furthest end of any item seen so far, not a sum, so
                    // items inside bytes already counted add nothing. Example: an input item at
                    // position 0 whose length takes 2 bytes raises in to 2.
                    end = IoLinkNumbers::boundedPlace(qMax(end, orZero(item.position) + bytes));
                }
            }
        }
        // After each channel's lists come its fixed bytes: one input byte, one output byte in DOut
        // mode, and one input byte per eight events, rounded up. Example: continuing from 2, a
        // channel with 5 events brings in to 2 + 1 + 1 = 4.
        free.in += 1;
        if (channel.Pin4Mode == TChannel_IOLink::DOut)
            free.out += 1;
        free.in += (qint64(channel.Event_List.size()) + 7) / 8;
    }
    return free;
}

} // namespace ChannelLists
