/*
 * Plain fields, all zero by default, that the compiler fills for one device variable. options ORs
 * the Option_* bits: on change with on timer gives 1 | 4 = 5, and write adds 8.
 */
#pragma once

#include <QtGlobal>

// One enabled device variable, 36 bytes in bank 2.
struct TIO_Link_Parameter final {
    static constexpr quint8 Option_On_Change = 1u << 0;
    static constexpr quint8 Option_On_CMD = 1u << 1;
    static constexpr quint8 Option_On_Timer = 1u << 2;
    static constexpr quint8 Option_Write = 1u << 3;

    quint16 index = 0;
    quint8 subindex = 0;
    quint8 options = 0;
    quint32 value = 0;
    quint16 position_read = 0;
    quint8 bit_address_read = 0;
    quint8 bit_address_write = 0;
    quint16 position_write = 0;
    quint16 bit_length = 0;
    quint32 time = 0;
    quint32 counter = 0;
    quint32 total_bit_length = 0;
    quint8 subindexAccessSupported = 0;
    quint8 spare = 0;
    quint16 readtime = 0;
    quint32 bit_offset = 0;
};
