#pragma once

#include <QtGlobal>

// One port's entry of the channel table, 56 bytes in bank 2. Counts and pointers are filled
// when the bank is written.
struct ChannelEntry final {
    quint8 bitRate = 0;
    quint8 pin2InType = 0;
    quint16 timeOut = 0;
    quint32 minCycleTime = 0;
    qint32 channelNumber = 0; // 1-based; the channel is active when above 0
    quint8 readPin2 = 0;
    quint8 pin4Mode = 0;
    quint16 pin2Pos = 0;
    quint16 pin4Pos = 0;
    quint16 pin2Bit = 0;
    quint16 pin4Bit = 0;
    quint8 pin2Inv = 0;
    quint8 pin4Inv = 0;

    bool isActive() const { return channelNumber > 0; }
};
