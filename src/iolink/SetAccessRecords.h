#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The records of IOLink_SetAccess.xml: the attributes of each, in the order the tool writes
// them. The readers (the configuration's and the compiler's) find a record's attributes in one
// pass in this order (Xml::RecordAttributes) and take each value by its name here.
namespace SetAccessRecords {

// The largest values the converter's fields of one, two and four bytes hold, and the lowest of a
// variable's value, whose four bytes carry a signed or an unsigned number alike. The compiler
// refuses a value beyond its field; the IO-Link check refuses it first, at its cell.
namespace FieldLimits {
inline constexpr std::int64_t Byte = 0xFF;
inline constexpr std::int64_t Word = 0xFFFF;
inline constexpr std::int64_t DoubleWord = 0xFFFFFFFF;
inline constexpr std::int64_t ValueLow = -2147483648LL;
} // namespace FieldLimits

// IODD_File, one a channel.
namespace Channel {
enum : std::size_t {
    FileName,
    Pin4Mode,
    ReadPin2,
    Pin2Pos,
    Pin2Bit,
    Pin2Inv,
    Pin2InType,
    Pin2Mne,
    Pin4Pos,
    Pin4Bit,
    Pin4Inv,
    Pin4Mne,
    TimeOut,
    Count
};
inline constexpr std::array<const char*, Count> names{
    "FileName", "Pin4Mode", "ReadPin2", "Pin2Pos", "Pin2Bit", "Pin2Inv", "Pin2InType",
    "Pin2Mne",  "Pin4Pos",  "Pin4Bit",  "Pin4Inv", "Pin4Mne", "TimeOut"};
// What the tool writes for a port without a device and with its initial pin settings.
inline constexpr std::array<const char*, Count> emptyValues{
    "", "Disable", "N", "", "", "N", "None", "", "", "", "N", "", ""};
} // namespace Channel

// Variable, one an item of Var_List.
namespace Variable {
enum : std::size_t {
    Enable,
    Index,
    SubIndex,
    Value,
    Position,
    Bit,
    Time,
    On_CMD,
    On_Change,
    On_Timer,
    Length,
    Access,
    ReadTime,
    ReadPos,
    ReadBit,
    Total_bit_length,
    SubindexAccessSupported,
    Bit_offset,
    Name,
    VarType,
    Count
};
inline constexpr std::array<const char*, Count> names{"Enable",
                                                      "Index",
                                                      "SubIndex",
                                                      "Value",
                                                      "Position",
                                                      "Bit",
                                                      "Time",
                                                      "On_CMD",
                                                      "On_Change",
                                                      "On_Timer",
                                                      "Length",
                                                      "Access",
                                                      "ReadTime",
                                                      "ReadPos",
                                                      "ReadBit",
                                                      "Total_bit_length",
                                                      "SubindexAccessSupported",
                                                      "Bit_offset",
                                                      "Name",
                                                      "VarType"};
} // namespace Variable

// PD_Record, one an item of the process data in or out.
namespace ProcessData {
enum : std::size_t {
    VariableId,
    SubIndex,
    BitLength,
    Gradient,
    Offset,
    UnitCode,
    Position,
    Bit,
    BitOffset,
    Name,
    VarType,
    Count
};
inline constexpr std::array<const char*, Count> names{
    "VariableId", "SubIndex", "BitLength", "Gradient", "Offset", "UnitCode",
    "Position",   "Bit",      "BitOffset", "Name",     "VarType"};
} // namespace ProcessData

// Event, one an item of Event_List.
namespace Event {
enum : std::size_t { Enable, Code, TimeOut, Position, Bit, Mnemonic, Name, Count };
inline constexpr std::array<const char*, Count> names{"Enable", "Code",     "TimeOut", "Position",
                                                      "Bit",    "Mnemonic", "Name"};
} // namespace Event

} // namespace SetAccessRecords
