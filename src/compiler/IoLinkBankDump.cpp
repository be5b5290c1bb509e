// Bank 2 read back: the channel entries, then each channel's lists where its pointers lead.

#include "compiler/BankDumpDecoder.h"

namespace {

// Codes other than 1 to 3, 0 included, read as "none".
const char* bitRateText(int code)
{
    switch (code) {
    case 1:
        return "COM1";
    case 2:
        return "COM2";
    case 3:
        return "COM3";
    default:
        return "none";
    }
}

// Mode 0 is the one for which readChannel loads an IODD and lists. A code above 2 shows "unknown"
// and is also reported by ioLink.
const char* pin4ModeText(int code)
{
    switch (code) {
    case 0:
        return "IO-Link";
    case 1:
        return "DIn";
    case 2:
        return "DOut";
    default:
        return "unknown";
    }
}

} // namespace

void BankDumpDecoder::ioLink()
{
    // Offsets into the bank are relative while the stored pointers are absolute, so base is
    // subtracted from each pointer.
    const qint64 base = BankLayout::Bank2_Address;
    const qint64 entrySize = BankLayout::Channel_Entry_Size;
    m_out.beginArray(QStringLiteral("channels"));
    // An empty bank gives an empty channels array and no lists array at all.
    if (m_r.size() == 0) {
        m_out.end();
        return;
    }
    // The first list pointer follows the entries: it tells how many there are.
    const qint64 first = qint64(m_r.u32(20)) - base;
    // A first pointer of base + 3 × entrySize gives active 3. A remainder, a count of 0 or above
    // Channel_Count, or a start past the bank's end is reported, and decoding stops with an empty
    // array.
    const qint64 active = first / entrySize;
    if (m_r.size() < entrySize || first % entrySize != 0 || active < 1 ||
        active > BankLayout::Channel_Count || !m_r.fits(0, first)) {
        problem(QStringLiteral("the first list pointer %1 does not follow 1 to 8 channel "
                               "entries inside the bank")
                    .arg(hex(m_r.u32(20))));
        m_out.end();
        return;
    }
    qint64 cursor = first;
    qint32 previousChannel = 0;
    // Reads each entry at the offsets writeEntry produces. The counts at 1 to 3 are single bytes,
    // and the event count at 48 is four.
    for (qint64 k = 0; k < active; ++k) {
        const qint64 e = k * entrySize;
        const quint32 parameters = m_r.u8(e + 1);
        const quint32 in = m_r.u8(e + 2);
        const quint32 out = m_r.u8(e + 3);
        const quint32 events = m_r.u32(e + 48);
        const qint32 channel = m_r.i32(e + 32);
        const quint32 mode = m_r.u8(e + 37);
        m_out.beginObject(QStringLiteral("channel"));
        number("channel", channel, e + 32);
        text("pin4_mode", QString::fromUtf8(pin4ModeText(int(mode))), e + 37);
        number("bit_rate", m_r.u8(e), e);
        text("bit_rate_text", QString::fromUtf8(bitRateText(int(m_r.u8(e)))));
        number("min_cycle_time", m_r.u32(e + 16), e + 16);
        number("time_out", m_r.u16(e + 14), e + 14);
        number("pin2_input_type", m_r.u8(e + 4), e + 4);
        m_out.value(QStringLiteral("read_pin2"), m_r.u8(e + 36) != 0, e + 36);
        number("pin2_position", m_r.u16(e + 38), e + 38);
        number("pin2_bit", m_r.u16(e + 42), e + 42);
        m_out.value(QStringLiteral("pin2_inverted"), m_r.u8(e + 46) != 0, e + 46);
        number("pin4_position", m_r.u16(e + 40), e + 40);
        number("pin4_bit", m_r.u16(e + 44), e + 44);
        m_out.value(QStringLiteral("pin4_inverted"), m_r.u8(e + 47) != 0, e + 47);
        number("parameter_count", parameters, e + 1);
        number("process_data_in_count", in, e + 2);
        number("process_data_out_count", out, e + 3);
        number("event_count", events, e + 48);

        // The entry is stored now, and channelLists fills its lists later through the same index
        // k.
        ChannelEntry entry;
        entry.bitRate = quint8(m_r.u8(e));
        entry.pin2InType = quint8(m_r.u8(e + 4));
        entry.timeOut = quint16(m_r.u16(e + 14));
        entry.minCycleTime = m_r.u32(e + 16);
        entry.channelNumber = channel;
        entry.readPin2 = quint8(m_r.u8(e + 36));
        entry.pin4Mode = quint8(mode);
        entry.pin2Pos = quint16(m_r.u16(e + 38));
        entry.pin4Pos = quint16(m_r.u16(e + 40));
        entry.pin2Bit = quint16(m_r.u16(e + 42));
        entry.pin4Bit = quint16(m_r.u16(e + 44));
        entry.pin2Inv = quint8(m_r.u8(e + 46));
        entry.pin4Inv = quint8(m_r.u8(e + 47));
        m_dump.m_channels.push_back({entry, {}});

        // previousChannel starts at 0, so the numbers must rise strictly from 1 and stay within
        // Channel_Count, as Write_Bank2 emits the table in order.
        if (channel <= previousChannel || channel > BankLayout::Channel_Count)
            problem(QStringLiteral("entry %1 has channel number %2").arg(k + 1).arg(channel));
        previousChannel = channel;
        if (mode > 2)
            problem(QStringLiteral("channel %1 has pin 4 mode %2").arg(channel).arg(mode));
        // Bytes 5 to 13 are the nine zeros writeEntry puts after pin2InType.
        for (qint64 i = 5; i < 14; ++i) {
            if (m_r.u8(e + i) != 0)
                problem(
                    QStringLiteral("channel %1: reserved byte %2 is not 0").arg(channel).arg(i));
        }

        // Each list must start exactly where the previous one ended. On a mismatch, or a list that
        // runs past the bank, the list is reported and -1 marks it unreadable. cursor stays put,
        // so every list after it in the bank is measured from the same point.
        const auto list = [&](const char* name, qint64 pointerOffset, qint64 count,
                              qint64 size) -> qint64 {
            const qint64 pointer = m_r.u32(e + pointerOffset);
            this->pointer(name, pointer, e + pointerOffset);
            const qint64 offset = pointer - base;
            if (offset != cursor || !m_r.fits(offset, count * size)) {
                problem(QStringLiteral("channel %1: %2 %3 should be %4 with %5 bytes inside "
                                       "the bank")
                            .arg(channel)
                            .arg(QString::fromUtf8(name), hex(pointer), hex(base + cursor))
                            .arg(count * size));
                return -1;
            }
            cursor += count * size;
            return offset;
        };
        // A braced list is evaluated left to right, so the four list calls advance cursor in bank
        // order. The fields are the channel, then the offset and count of each list.
        m_lists.push_back(
            {channel, list("parameters_pointer", 20, parameters, BankLayout::Parameter_Size),
             parameters, list("process_data_in_pointer", 24, in, BankLayout::Process_Data_Size), in,
             list("process_data_out_pointer", 28, out, BankLayout::Process_Data_Size), out,
             list("events_pointer", 52, events, BankLayout::Event_Size), events});
        m_out.end();
    }
    // After the last entry's lists, cursor should equal the bank's size, and any difference is
    // reported.
    if (cursor != m_r.size()) {
        problem(QStringLiteral("the lists end at %1, the bank at %2")
                    .arg(hex(base + cursor), hex(base + m_r.size())));
    }
    m_out.end();

    m_out.beginArray(QStringLiteral("lists"));
    // m_lists and m_dump.m_channels grow together in ioLink, so k pairs each channel's offsets
    // with its decoded entry.
    for (std::size_t k = 0; k < m_lists.size(); ++k)
        channelLists(m_lists[k], m_dump.m_channels[k].lists);
    m_out.end();
}

void BankDumpDecoder::channelLists(const ChannelLists& l, TIO_Link_List_Param_ProcessData& lists)
{
    m_out.beginObject(QStringLiteral("channel %1").arg(l.channel));
    number("channel", l.channel, -1);
    m_out.beginArray(QStringLiteral("parameters"));
    // An offset of -1 from ioLink skips the list, but the array is still opened and closed, so it
    // shows as empty.
    for (qint64 i = 0; l.parameters >= 0 && i < l.parameterCount; ++i) {
        const qint64 p = l.parameters + i * BankLayout::Parameter_Size;
        TIO_Link_Parameter parameter;
        // The offsets follow writeRecord for parameters. Bytes 20 and 29, where counter and spare
        // are written, are not read back.
        parameter.index = quint16(m_r.u16(p));
        parameter.subindex = quint8(m_r.u8(p + 2));
        parameter.options = quint8(m_r.u8(p + 3));
        parameter.value = m_r.u32(p + 4);
        parameter.position_read = quint16(m_r.u16(p + 8));
        parameter.bit_address_read = quint8(m_r.u8(p + 10));
        parameter.bit_address_write = quint8(m_r.u8(p + 11));
        parameter.position_write = quint16(m_r.u16(p + 12));
        parameter.bit_length = quint16(m_r.u16(p + 14));
        parameter.time = m_r.u32(p + 16);
        parameter.total_bit_length = m_r.u32(p + 24);
        parameter.subindexAccessSupported = quint8(m_r.u8(p + 28));
        parameter.readtime = quint16(m_r.u16(p + 30));
        parameter.bit_offset = m_r.u32(p + 32);
        lists.List_Param.push_back(parameter);
        m_out.beginObject(QStringLiteral("parameter"));
        number("index", m_r.u16(p), p);
        number("subindex", m_r.u8(p + 2), p + 2);
        number("options", m_r.u8(p + 3), p + 3);
        number("value", m_r.u32(p + 4), p + 4);
        number("position_read", m_r.u16(p + 8), p + 8);
        number("bit_address_read", m_r.u8(p + 10), p + 10);
        number("bit_address_write", m_r.u8(p + 11), p + 11);
        number("position_write", m_r.u16(p + 12), p + 12);
        number("bit_length", m_r.u16(p + 14), p + 14);
        number("time", m_r.u32(p + 16), p + 16);
        number("total_bit_length", m_r.u32(p + 24), p + 24);
        number("subindex_access_supported", m_r.u8(p + 28), p + 28);
        number("readtime", m_r.u16(p + 30), p + 30);
        number("bit_offset", m_r.u32(p + 32), p + 32);
        m_out.end();
    }
    m_out.end();
    lists.List_ProDataIn = processData("process_data_in", l.in, l.inCount);
    lists.List_ProDataOut = processData("process_data_out", l.out, l.outCount);
    m_out.beginArray(QStringLiteral("events"));
    // The same -1 guard applies; each event is Event_Size bytes from the list's offset.
    for (qint64 i = 0; l.events >= 0 && i < l.eventCount; ++i) {
        const qint64 p = l.events + i * BankLayout::Event_Size;
        lists.List_Events.push_back(
            {m_r.u32(p), quint16(m_r.u16(p + 4)), quint16(m_r.u16(p + 6)), quint8(m_r.u8(p + 8))});
        m_out.beginObject(QStringLiteral("event"));
        number("time", m_r.u32(p), p);
        number("code", m_r.u16(p + 4), p + 4);
        number("position", m_r.u16(p + 6), p + 6);
        number("bit_address", m_r.u8(p + 8), p + 8);
        m_out.end();
        // Bytes 9 to 11 are the three zeros writeRecord puts after the bit address.
        if (m_r.u8(p + 9) != 0 || m_r.u16(p + 10) != 0)
            problem(QStringLiteral("channel %1: event %2 has spare bytes that are not 0")
                        .arg(l.channel)
                        .arg(i + 1));
    }
    m_out.end();
    m_out.end();
}

std::vector<TIO_Link_Process_Data> BankDumpDecoder::processData(const char* key, qint64 offset,
                                                                qint64 count)
{
    std::vector<TIO_Link_Process_Data> items;
    m_out.beginArray(QString::fromUtf8(key));
    for (qint64 i = 0; offset >= 0 && i < count; ++i) {
        const qint64 p = offset + i * BankLayout::Process_Data_Size;
        // Values are taken in the order writeRecord writes them. options at 6 is kept in the
        // returned items but not printed.
        items.push_back({m_r.f32(p), quint16(m_r.u16(p + 4)), quint16(m_r.u16(p + 6)),
                         m_r.u32(p + 8), m_r.i32(p + 12), m_r.u32(p + 16), quint16(m_r.u16(p + 20)),
                         quint16(m_r.u16(p + 22))});
        m_out.beginObject(QStringLiteral("item"));
        // The float is widened to double for the output and is not rounded further.
        m_out.value(QStringLiteral("gradient"), double(m_r.f32(p)), p);
        number("unit_code", m_r.u16(p + 4), p + 4);
        number("bit_offset", m_r.u32(p + 8), p + 8);
        number("offset", m_r.i32(p + 12), p + 12);
        number("bit_length", m_r.u32(p + 16), p + 16);
        number("position", m_r.u16(p + 20), p + 20);
        number("bit", m_r.u16(p + 22), p + 22);
        m_out.end();
    }
    m_out.end();
    return items;
}
