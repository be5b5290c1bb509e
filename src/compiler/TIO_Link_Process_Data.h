#pragma once

#include <QtGlobal>

// One process-data item, in or out, 24 bytes in bank 2.
struct TIO_Link_Process_Data final {
    float gradient = 0.0f;
    quint16 unit_code = 0;
    quint16 options = 0;
    quint32 BitOffset = 0;
    qint32 offset = 0;
    quint32 bit_length = 0;
    quint16 Position = 0;
    quint16 Bit = 0;
};
