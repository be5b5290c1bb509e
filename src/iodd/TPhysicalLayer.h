#pragma once

#include <QString>

class TPhysicalLayer final {
public:
    QString fBitRate; // as the IODD states it, e.g. "COM2"
    QString fMinCycleTime;
    bool fSIOSupported = false;
    QString fMSequenceCapability;

    // COM1, COM2, COM3 give 1, 2, 3; anything without "COM" or without a number after it, 0.
    int Get_BitRate() const;
    // 0 when the text is not a decimal whole number.
    int Get_MinCycleTime() const;
};
