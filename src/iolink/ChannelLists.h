#pragma once

#include "iolink/TChannel_IOLink.h"

#include <QtGlobal>

#include <utility>
#include <vector>

class TEventData;
class TIODD;
class TProcessDataInOut;
class TVariable;

// The builders of a channel's item lists from its device's IODD, and the allocation of places
// in the converter's input and output areas. Places are compact and in item order; the device's
// own bit offsets are stored but play no part in them.
namespace ChannelLists {

// Bounds what a malformed IODD can make us build: an IO-Link array never has more elements.
constexpr int MaxArrayElements = 65535;

void Create_List_Variables(TChannel_IOLink& channel, const TIODD& iodd);
// VarRef: types and texts come from the standard definitions.
void Insert_Variable(TChannel_IOLink& channel, const TVariable& variable, const TIODD& iodd,
                     bool VarRef);

// Build the list of the process-data entry at the channel's ProcDataCondition and return the
// first free position after it; without such data no list is built and start comes back.
qint64 Create_List_ProcessDataIn(TChannel_IOLink& channel, const TIODD& iodd, qint64 start);
qint64 Create_List_ProcessDataOut(TChannel_IOLink& channel, const TIODD& iodd, qint64 start);
qint64 Insert_ProcessData(TChannel_IOLink& channel, const TProcessDataInOut& datum, qint64 start,
                          const TIODD& iodd, bool In);

// Every event takes its flag bit, chosen or not; returns the first free input position after.
qint64 Create_List_Event(TChannel_IOLink& channel, const TIODD& iodd, qint64 start);
void Insert_Event(TChannel_IOLink& channel, const TEventData& event, const TIODD& iodd,
                  bool standardDefinitions, qint64 position, int bit);

struct FreePlaces {
    qint64 in = 0;
    qint64 out = 0;
};
// The first free input and output positions after the first `channelsBefore` channels.
FreePlaces Find_First_Address_Data_Free(const std::vector<TChannel_IOLink>& channels,
                                        int channelsBefore);

} // namespace ChannelLists
