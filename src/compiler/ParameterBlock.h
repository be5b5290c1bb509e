#pragma once

#include "compiler/BankLayout.h"
#include "parameters/ParameterKey.h"

#include <QtGlobal>

#include <array>
#include <span>

class ByteWriter;
class ParGenFields;

// Bank 1: the converter's parameter block, 2048 bytes. Every byte the compiler does not fill
// keeps its reset value, which is part of the format and enters the checksum.
class ParameterBlock final {
public:
    // Offsets of the fields the compiler fills.
    static constexpr int IP_Address = 0x028;
    static constexpr int Subnet_Mask = 0x02C;
    static constexpr int Gateway = 0x030;
    static constexpr int Address_Flags = 0x4E8;
    static constexpr int Device_Name = 0x514;
    static constexpr int Device_Name_Size = 32;
    static constexpr int Secondary_DNS = 0x53C;
    static constexpr int Primary_DNS = 0x58C;
    static constexpr int Bank3_Pointer = 0x590;
    static constexpr int Channel_Count = 0x5F4;
    static constexpr int Bank2_Pointer = 0x5F8;
    static constexpr int Software_Version = 0x66C;
    static constexpr int Software_Version_Size = 8;
    static constexpr int Web_Image_Pointer = 0x70C;
    static constexpr int Web_Username = 0x724;
    static constexpr int Web_Password = 0x72C;
    static constexpr int Web_Text_Size = 8;
    static constexpr int Checksum = 0x7FC;

    using Block = std::array<quint8, BankLayout::Parameter_Block_Size>;

    void Reset_Parameter_Block();
    // The block's fields of ParGen.xml.
    void Read_Parameters(const ParGenFields& values);
    // Computes the checksum and appends the 2048 bytes.
    void Write_Bank1(ByteWriter& bank1);

    void putU32(int offset, quint32 value);
    const Block& bytes() const { return m_block; }

    // The block as reset, before any file is read.
    static const Block& resetValues();
    // The unsigned 32-bit sum of the bytes before the checksum field.
    static quint32 checksumOf(std::span<const quint8> block);

private:
    void putU16(int offset, quint32 value);
    // The four bytes of an address, from its first key on.
    void putOctets(int offset, const ParGenFields& values, ParameterKey first);
    std::span<quint8> field(int offset, int size)
    {
        return std::span<quint8>(m_block).subspan(std::size_t(offset), std::size_t(size));
    }

    Block m_block{};
};
