#pragma once

#include <QtGlobal>

// One enabled event, 12 bytes in bank 2 (the last three always 0).
struct TIO_Link_Event final {
    quint32 time = 0;
    quint16 code = 0;
    quint16 position = 0;
    quint8 bit_address = 0;
};
