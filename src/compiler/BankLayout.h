#pragma once

#include <QtGlobal>

// The converter's memory map as the compiler sees it. Pointers inside banks 2 and 3 are
// absolute device addresses formed from these bases; they never cross banks.
namespace BankLayout {

inline constexpr quint32 Bank1_Address = 0x07000;
inline constexpr quint32 Bank2_Address = 0x80000;
inline constexpr quint32 Bank3_Address = 0xA0000;
inline constexpr quint32 Web_Image_Address = 0xC0000;

// Bank 2 ends where bank 3 begins, bank 3 where the web-page image begins: a larger bank would
// overwrite its neighbour in the device.
inline constexpr qint64 Bank2_Region = Bank3_Address - Bank2_Address;
inline constexpr qint64 Bank3_Region = Web_Image_Address - Bank3_Address;

inline constexpr int Parameter_Block_Size = 2048;

// The most bytes a file of bank 1, 2 or 3 can hold: bank 1 is one parameter block, banks 2 and
// 3 fill at most their regions. Bank 0 stands for a bank not known yet: the largest of them.
constexpr qint64 largestBank(int bank)
{
    switch (bank) {
    case 1:
        return Parameter_Block_Size;
    case 2:
        return Bank2_Region;
    case 3:
        return Bank3_Region;
    default:
        return qMax(qint64(Parameter_Block_Size), qMax(Bank2_Region, Bank3_Region));
    }
}
inline constexpr int Channel_Count = 8;
inline constexpr int Channel_Entry_Size = 56;
inline constexpr int Parameter_Size = 36;
inline constexpr int Process_Data_Size = 24;
inline constexpr int Event_Size = 12;
// The one-byte count fields of a channel entry.
inline constexpr int Max_List_Count = 255;

inline constexpr int MQTT_Header_Size = 212;
// The zero byte that every empty plain pointer of bank 3 points at.
inline constexpr int MQTT_Empty_String_Offset = 212;
inline constexpr int MQTT_String_Size = 12;
inline constexpr int MQTT_Subscribe_Size = 27;
inline constexpr int MQTT_Publish_Size = 49;

} // namespace BankLayout
