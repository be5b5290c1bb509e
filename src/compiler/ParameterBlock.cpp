/*
 * Builds bank 1 as a fixed 2048-byte array in three steps. Reset_Parameter_Block copies the cached
 * reset image. Read_Parameters overwrites the version, name, address, DNS and web fields from
 * ParGenFields. Write_Bank1 stores the checksum and appends the whole array. Every multi-byte
 * value is stored least significant byte first. Without the reset, the bytes nobody writes stay
 * zero instead of taking their reset values.
 */
#include "compiler/ParameterBlock.h"

#include "compiler/BankEncoders.h"
#include "compiler/ByteWriter.h"
#include "compiler/ParGenFields.h"

#include <QString>

#include <cstring>

using namespace BankEncoders;

namespace {

// The software version the block records; the same as the comment of the configuration files.
constexpr char softwareVersion[] = "1.004";

// The put helper writes size bytes, low byte first. 250000 is 0x0003D090, so offset 0 gets 90 D0
// 03 00.
ParameterBlock::Block makeResetValues()
{
    ParameterBlock::Block block{};
    const auto put = [&block](int offset, quint32 value, int size) {
        for (int i = 0; i < size; ++i)
            block[std::size_t(offset + i)] = quint8(value >> (8 * i));
    };
    put(0x000, 250000, 4);
    put(0x004, 250000, 4);
    put(0x00C, 9600, 4);
    const quint8 address[] = {192, 168, 2, 205};
    const quint8 mask[] = {255, 255, 255, 0};
    for (int i = 0; i < 4; ++i) {
        block[std::size_t(ParameterBlock::IP_Address + i)] = address[i];
        block[std::size_t(ParameterBlock::Subnet_Mask + i)] = mask[i];
        // All four gateway bytes are 255, the same value Read_Parameters writes when the gateway
        // is off.
        block[std::size_t(ParameterBlock::Gateway + i)] = 255;
    }
    put(0x034, 10000, 2);
    put(0x036, 10001, 2);
    put(0x038, 10001, 2);
    for (int i = 0; i < 8; ++i)
        block[std::size_t(0x1B4 + i)] = 8;
    return block;
}

} // namespace

const ParameterBlock::Block& ParameterBlock::resetValues()
{
    // A function-local static is built on the first call only, and every later reset copies it.
    static const Block block = makeResetValues();
    return block;
}

quint32 ParameterBlock::checksumOf(std::span<const quint8> block)
{
    quint32 sum = 0;
    // Sums the bytes from 0 up to Checksum, not including it, or up to the span's end if that
    // comes first. Since the checksum field is excluded, writing it does not change the sum. 2044
    // bytes of at most 255 each stay well below 2^32.
    for (std::size_t i = 0; i < std::size_t(Checksum) && i < block.size(); ++i)
        sum += block[i];
    return sum;
}

void ParameterBlock::Reset_Parameter_Block()
{
    m_block = resetValues();
}

void ParameterBlock::Read_Parameters(const ParGenFields& values)
{
    using Key = ParameterKey;
    // Clears all eight bytes and then copies the five characters of "1.004" without the
    // terminator, which leaves three zero bytes after them.
    std::fill_n(m_block.begin() + Software_Version, Software_Version_Size, quint8(0));
    std::memcpy(m_block.data() + Software_Version, softwareVersion, sizeof softwareVersion - 1);

    Put_Byte_Text(field(Device_Name, Device_Name_Size),
                  values.oneByteText(Key::Eth_Conn_Device_Name));

    // Bit 0 is cable DHCP and bit 1 is WiFi DHCP. With both on the value is 3, stored as 03 00.
    quint32 flags = 0;
    if (values.flag(Key::Eth_Conn_DHCP_Cable))
        flags |= 1u;
    if (values.flag(Key::Eth_Conn_DHCP_WiFi))
        flags |= 2u;
    putU16(Address_Flags, flags);

    // With DNS off, both DNS fields keep their earlier contents, which are zero after a reset.
    if (values.flag(Key::Eth_Conn_Enable_DNS)) {
        putOctets(Primary_DNS, values, Key::Eth_Conn_Primary_DNS1);
        putOctets(Secondary_DNS, values, Key::Eth_Conn_Secondary_DNS1);
    }

    putOctets(IP_Address, values, Key::Ethernet_IP1);
    putOctets(Subnet_Mask, values, Key::Ethernet_SM1);
    // With the gateway off, the field gets 0xFFFFFFFF, matching the reset image.
    if (values.flag(Key::Ethernet_EN_GAT))
        putOctets(Gateway, values, Key::Ethernet_GAT1);
    else
        putU32(Gateway, 0xFFFFFFFFu);

    Put_Byte_Text(field(Web_Username, Web_Text_Size), values.oneByteText(Key::WebServer_Username));
    Put_Byte_Text(field(Web_Password, Web_Text_Size), values.oneByteText(Key::WebServer_Password));
}

void ParameterBlock::Write_Bank1(ByteWriter& bank1)
{
    // The checksum goes in before the copy, so the appended bytes carry it.
    putU32(Checksum, checksumOf(m_block));
    bank1.putBytes(
        QByteArrayView(reinterpret_cast<const char*>(m_block.data()), qsizetype(m_block.size())));
}

void ParameterBlock::putU32(int offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        m_block[std::size_t(offset + i)] = quint8(value >> (8 * i));
}

// The parameter is 32-bit, but only its low two bytes are stored.
void ParameterBlock::putU16(int offset, quint32 value)
{
    m_block[std::size_t(offset)] = quint8(value);
    m_block[std::size_t(offset + 1)] = quint8(value >> 8);
}

// Reads the keys first, first + 1, first + 2 and first + 3 into consecutive bytes, with the first
// key at the lowest offset. Each number is cut to its low byte.
void ParameterBlock::putOctets(int offset, const ParGenFields& values, ParameterKey first)
{
    for (int i = 0; i < 4; ++i)
        m_block[std::size_t(offset + i)] = quint8(values.number(first + i));
}
