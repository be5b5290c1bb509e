#include "iolink/PlacePacker.h"

#include "iolink/ChannelLists.h"
#include "iolink/IoLinkConfiguration.h"

namespace PlacePacker {

namespace {
template <typename Item>
void takePlaces(std::vector<Item>& items, const std::vector<Item>& fresh, QString Item::*position,
                QString Item::*bit)
{
    // Built by the same builders from the same device and condition: the same items in order.
    Q_ASSERT(items.size() == fresh.size());
    for (std::size_t i = 0; i < qMin(items.size(), fresh.size()); ++i) {
        items[i].*position = fresh[i].*position;
        items[i].*bit = fresh[i].*bit;
    }
}
} // namespace

void pack(IoLinkConfiguration& configuration)
{
    // The running ends follow the builders, which count a length that is no number as one
    // byte, as the compiler sends it; the insertion's own count takes it as none and would let
    // the next channel start on that byte.
    ChannelLists::FreePlaces free;
    for (int k = 1; k <= configuration.Num_Channels(); ++k) {
        TChannel_IOLink& channel = configuration.channel(k);
        qint64 pinByte = free.in;
        qint64 eventsEnd = free.in + 1;
        qint64 outEnd = free.out;
        if (const TIODD* device = configuration.iodd(k)) {
            TChannel_IOLink fresh(channel.TypeA);
            fresh.ProcDataCondition = channel.ProcDataCondition;
            pinByte = ChannelLists::Create_List_ProcessDataIn(fresh, *device, free.in);
            outEnd = ChannelLists::Create_List_ProcessDataOut(fresh, *device, free.out);
            eventsEnd = ChannelLists::Create_List_Event(fresh, *device, pinByte + 1);
            for (const bool In : {true, false}) {
                if (channel.processDataList(In) && fresh.processDataList(In))
                    takePlaces(*channel.processDataList(In), *fresh.processDataList(In),
                               &TProcDataObjValue::position, &TProcDataObjValue::bit);
            }
            takePlaces(channel.Event_List, fresh.Event_List, &TEventObjValue::Position,
                       &TEventObjValue::Bit);
        }
        channel.Pin2_Pos = QString::number(pinByte);
        channel.Pin2_Bit = QStringLiteral("0");
        if (channel.Pin4Mode == TChannel_IOLink::DOut) {
            channel.Pin4_Pos = QString::number(outEnd);
            channel.Pin4_Bit = QStringLiteral("0");
            ++outEnd;
        } else {
            channel.Pin4_Pos = QString::number(pinByte);
            channel.Pin4_Bit = QStringLiteral("1");
        }
        free.in = eventsEnd;
        free.out = outEnd;
    }
}

} // namespace PlacePacker
