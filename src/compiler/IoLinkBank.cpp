/*
 * Reads the IO-Link channels of a set-access XML file into a fixed table of channel entries and
 * per-channel record lists, then lays them out as bank 2. Read_Channels walks the channel elements
 * in order. For each one, readChannel fills an entry and, for pin 4 mode 0 with a known device,
 * its parameter, process-data and event lists. Each value goes through RecordValues, so a refused
 * text names the file, list, row and channel. Reset_Channel_Table has to run before a read, since
 * reading overwrites only the channels it accepts and appends to every list. Write_Bank2 writes
 * the active entries first, with absolute pointers computed ahead, then all records; length gives
 * the same size beforehand, and channelRecords gives one channel's bytes for comparison.
 */
#include "compiler/IoLinkBank.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/Xml.h"
#include "compiler/BankEncoders.h"
#include "compiler/ByteWriter.h"
#include "compiler/CompilerXml.h"
#include "compiler/FieldValue.h"
#include "compiler/ParameterBlock.h"
#include "iolink/ChannelElements.h"
#include "iolink/SetAccessRecords.h"

#include <limits>

using namespace BankEncoders;
using CompilerXml::attribute;
using CompilerXml::view;

namespace {

// Each of these is the high end of a range in the readers below. The low end is 0 except for
// Value, UnitCode and Offset.
constexpr qint64 U8 = SetAccessRecords::FieldLimits::Byte;
constexpr qint64 U16 = SetAccessRecords::FieldLimits::Word;
constexpr qint64 U32 = SetAccessRecords::FieldLimits::DoubleWord;

bool isTrue(const char* value)
{
    // The match is exact and case-sensitive: "true" or "TRUE" leaves the option off.
    return view(value) == "True";
}

bool isPlainFileName(const QString& name)
{
    // Rejects both separators and the two directory names, so neither a sub-path nor a parent
    // folder reaches the devices look-up.
    return !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

// The values of one record of the file into their fields: each exactly as written, its default
// when missing or empty, or the compile stops naming the file, the record and the limit.
class RecordValues final {
public:
    // The file name is held by reference and the list name as a raw pointer, so both must outlive
    // the object. They are put into words only when a value is refused.
    RecordValues(const QString& file, const char* list, int row, int channel)
        : m_file(file)
        , m_list(list)
        , m_row(row)
        , m_channel(channel)
    {}

    qint64 whole(std::string_view text, const char* name, qint64 low, qint64 high,
                 qint64 fallback = 0) const
    {
        return FieldValue::whole(text, low, high, fallback, field(name));
    }
    // A text the check reads trimmed, which the compiler reads alike.
    qint64 trimmedWhole(const char* text, const char* name, qint64 low, qint64 high,
                        qint64 fallback = 0) const
    {
        return whole(trimmed(view(text)), name, low, high, fallback);
    }
    // Fields that default one way for a missing attribute and another for an empty one.
    qint64 whole(const char* text, const char* name, qint64 low, qint64 high, qint64 whenMissing,
                 qint64 whenEmpty) const
    {
        // A null pointer means the attribute is missing. A non-null text goes through the
        // string_view overload, where an empty text takes whenEmpty.
        return text ? whole(text, name, low, high, whenEmpty) : whenMissing;
    }
    float single(const char* text, const char* name, float whenMissing, float whenEmpty) const
    {
        return text ? FieldValue::single(text, whenEmpty, field(name)) : whenMissing;
    }

private:
    // Built anew for each value, so a refusal carries this record's list, row and channel.
    FieldName field(const char* name) const { return {m_file, name, m_list, m_row, m_channel}; }

    const QString& m_file;
    const char* m_list;
    int m_row;
    int m_channel;
};

// Each record's attributes are read in one pass: a channel holds hundreds of records, and a
// look-up by name walks the attributes again for every field.
namespace VariableRecord = SetAccessRecords::Variable;
// Built at compile time from the names. read(record) returns one attribute text per name, indexed
// by the enumerators of SetAccessRecords::Variable.
constexpr Xml::RecordAttributes<VariableRecord::Count> variableAttributes(VariableRecord::names);

TIO_Link_Parameter readParameter(const std::array<const char*, VariableRecord::Count>& v,
                                 const RecordValues& values)
{
    using namespace SetAccessRecords::Variable;
    const auto whole = [&](std::size_t name, qint64 high) {
        // These attributes are not trimmed, so they must hold the number alone.
        return values.whole(view(v[name]), names[name], 0, high);
    };
    // The texts the user types, which the check reads trimmed.
    const auto typed = [&](std::size_t name, qint64 low, qint64 high) {
        return values.trimmedWhole(v[name], names[name], low, high);
    };
    TIO_Link_Parameter p;
    p.index = quint16(whole(Index, U16));
    p.subindex = quint8(whole(SubIndex, U8));
    // The three trigger flags are independent; any combination, none included, is stored as
    // written.
    if (isTrue(v[On_Change]))
        p.options |= TIO_Link_Parameter::Option_On_Change;
    if (isTrue(v[On_CMD]))
        p.options |= TIO_Link_Parameter::Option_On_CMD;
    if (isTrue(v[On_Timer]))
        p.options |= TIO_Link_Parameter::Option_On_Timer;
    // Only the two access texts that include writing set Option_Write. Any other text leaves it
    // clear.
    const std::string_view access = trimmed(view(v[Access]));
    if (equalsUpperCased(access, "READ WRITE") || equalsUpperCased(access, "WRITE ONLY"))
        p.options |= TIO_Link_Parameter::Option_Write;
    // The four bytes carry a signed or an unsigned value alike.
    p.value = quint32(typed(Value, SetAccessRecords::FieldLimits::ValueLow, U32));
    p.position_read = quint16(typed(ReadPos, 0, U16));
    p.bit_address_read = quint8(whole(ReadBit, U8));
    p.bit_address_write = quint8(whole(Bit, U8));
    p.position_write = quint16(typed(Position, 0, U16));
    p.bit_length = quint16(whole(Length, U16));
    // A missing Time gives 0, while an attribute present but empty gives 1000.
    p.time = quint32(values.whole(v[Time], names[Time], 0, U32, 0, 1000));
    p.total_bit_length = quint32(whole(Total_bit_length, U32));
    p.subindexAccessSupported = quint8(whole(SubindexAccessSupported, U8));
    p.readtime = quint16(typed(ReadTime, 0, U16));
    p.bit_offset = quint32(whole(Bit_offset, U32));
    return p;
}

constexpr Xml::RecordAttributes<SetAccessRecords::ProcessData::Count>
    processDataAttributes(SetAccessRecords::ProcessData::names);

TIO_Link_Process_Data readProcessData(pugi::xml_node record, const RecordValues& values)
{
    using namespace SetAccessRecords::ProcessData;
    // Read here rather than by the caller, since process data keeps every record and needs no
    // Enable check first.
    const auto v = processDataAttributes.read(record);
    const auto whole = [&](std::size_t name, qint64 low, qint64 high) {
        return values.whole(view(v[name]), names[name], low, high);
    };
    TIO_Link_Process_Data d;
    // A missing Gradient gives 0 and an empty one 1. FieldValue::single accepts blanks around the
    // number.
    d.gradient = values.single(v[Gradient], names[Gradient], 0.0f, 1.0f);
    // -1, the tool's mark of an item without a unit, is sent as FFFF.
    d.unit_code = quint16(whole(UnitCode, -1, U16));
    d.BitOffset = quint32(whole(BitOffset, 0, U32));
    // The full qint32 range is checked, so the cast keeps the sign and the value unchanged.
    d.offset = qint32(
        whole(Offset, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    // A missing BitLength gives 0 and an empty one 1, as with Gradient.
    d.bit_length = quint32(values.whole(v[BitLength], names[BitLength], 0, U32, 0, 1));
    d.Position = quint16(whole(Position, 0, U16));
    d.Bit = quint16(whole(Bit, 0, U16));
    return d;
}

namespace EventRecord = SetAccessRecords::Event;
constexpr Xml::RecordAttributes<EventRecord::Count> eventAttributes(EventRecord::names);

TIO_Link_Event readEvent(const std::array<const char*, EventRecord::Count>& v,
                         const RecordValues& values)
{
    using namespace SetAccessRecords::Event;
    const auto whole = [&](std::size_t name, qint64 high) {
        return values.whole(view(v[name]), names[name], 0, high);
    };
    TIO_Link_Event e;
    // Every event field is unsigned, from 0 up to its field's width.
    e.time = quint32(whole(TimeOut, U32));
    e.code = quint16(whole(Code, U16));
    e.position = quint16(whole(Position, U16));
    e.bit_address = quint8(whole(Bit, U8));
    return e;
}

void putPointer(ByteWriter& writer, qint64 address)
{
    // Bank pointers are 32-bit absolute addresses; the cast keeps the low 32 bits of the cursor.
    writer.putU32(quint32(address));
}

} // namespace

void IoLinkBank::Reset_Channel_Table()
{
    // Clears everything a previous read left behind, since Read_Channels only overwrites the
    // entries it accepts and appends to the lists and extra channels.
    m_entries.fill(ChannelEntry{});
    m_extraChannels.clear();
    for (TIO_Link_List_Param_ProcessData& lists : m_lists)
        lists = TIO_Link_List_Param_ProcessData{};
}

void IoLinkBank::Read_Channels(pugi::xml_node root, int ports, const QString& origin,
                               const DevicePhysicalLayer::Source& devices)
{
    // A null root leaves the table exactly as Reset_Channel_Table made it.
    if (!root)
        return;
    // Every entry starts unassigned. readChannel sets channelNumber only for a channel it accepts,
    // so a skipped or absent element keeps -1.
    for (ChannelEntry& entry : m_entries)
        entry.channelNumber = -1;
    const pugi::xml_node channels = root.child("IO-Link_Channels");
    if (!channels) {
        throw KtError(
            QStringLiteral("The file \"%1\" cannot be compiled: it has no element IO-Link_Channels")
                .arg(ShownText::path(origin)));
    }
    int channel = 0;
    Xml::forEachElement(channels, [&](pugi::xml_node element) {
        // channel counts every element from 0, the ones past the ports included. With 4 ports, a
        // fifth element that holds settings appends 5.
        if (channel >= ports && ChannelElements::holdsSettings(element))
            m_extraChannels.append(channel + 1);
        // The converter has eight ports; further channel elements have no entry to fill.
        if (channel < BankLayout::Channel_Count)
            readChannel(channel, element, origin, devices);
        ++channel;
    });
}

void IoLinkBank::readChannel(int channel, pugi::xml_node element, const QString& origin,
                             const DevicePhysicalLayer::Source& devices)
{
    const pugi::xml_node file = element.child("IODD_File");
    // A channel element without IODD_File keeps the channelNumber of -1 set by Read_Channels.
    if (!file)
        return;
    // A Pin4Mode text that Pin4_Mode_Code does not know gives no value, and the channel is left as
    // Read_Channels set it.
    const std::optional<quint8> mode = Pin4_Mode_Code(attribute(file, "Pin4Mode"));
    if (!mode)
        return;

    ChannelEntry& entry = m_entries[std::size_t(channel)];
    // Row 0 is used because the IODD_File attributes are not a list, so messages name only the
    // element and the channel.
    const RecordValues values(origin, "IODD_File", 0, channel + 1);
    const auto word = [&](const char* name) {
        return quint16(values.whole(attribute(file, name), name, 0, U16));
    };
    entry.channelNumber = channel + 1;
    entry.pin4Mode = *mode;
    entry.pin4Pos = word("Pin4Pos");
    entry.pin4Bit = word("Pin4Bit");
    entry.pin2Pos = word("Pin2Pos");
    entry.pin2Bit = word("Pin2Bit");
    // Only an exact "Y" sets each of these three flags.
    entry.pin4Inv = attribute(file, "Pin4Inv") == "Y" ? 1 : 0;
    entry.readPin2 = attribute(file, "ReadPin2") == "Y" ? 1 : 0;
    entry.pin2Inv = attribute(file, "Pin2Inv") == "Y" ? 1 : 0;
    // Any other text, an empty or missing one included, leaves pin2InType unchanged.
    const std::string_view inType = attribute(file, "Pin2InType");
    if (inType == "PNP (Pull Down)")
        entry.pin2InType = 1;
    else if (inType == "NPN (Pull UP)")
        entry.pin2InType = 2;

    // Only mode 0 goes on to the time out, the IODD and the lists. The other modes stop after the
    // pin settings.
    if (*mode != 0)
        return;
    entry.timeOut = word("TimeOut");
    const QString fileName = QString::fromUtf8(attribute(file, "FileName"));
    // Without a file name, the channel keeps its time out but gets no bit rate, no cycle time and
    // no lists.
    if (fileName.isEmpty())
        return;
    // A name from the file never leads out of the configuration's IODD folder.
    if (!isPlainFileName(fileName)) {
        throw KtError(QStringLiteral("The file \"%1\" cannot be compiled: channel %2 names the "
                                     "IODD \"%3\", which is not a plain file name")
                          .arg(ShownText::path(origin))
                          .arg(channel + 1)
                          .arg(fileName));
    }
    // When devices finds nothing for the name, the entry keeps the values set so far and its lists
    // stay empty.
    const std::optional<DevicePhysicalLayer> device = devices(fileName);
    if (!device)
        return;
    entry.bitRate = quint8(device->bitRateCode);
    entry.minCycleTime = quint32(device->minCycleTime);

    // Each list's records by their element's position in the list, from 1, for the messages.
    const auto forEachRecord = [&](pugi::xml_node list, const char* listName, auto read) {
        // row counts every element, enabled or not, so a message names the record's place in the
        // file.
        int row = 0;
        Xml::forEachElement(list, [&](pugi::xml_node record) {
            read(record, RecordValues(origin, listName, ++row, channel + 1));
        });
    };
    TIO_Link_List_Param_ProcessData& lists = m_lists[std::size_t(channel)];
    // Only variables whose Enable is exactly "True" are read; a disabled one still counts as a
    // row.
    if (const pugi::xml_node variables = element.child("Variables")) {
        forEachRecord(variables, "Variables",
                      [&lists](pugi::xml_node variable, const RecordValues& values) {
                          const auto v = variableAttributes.read(variable);
                          if (isTrue(v[VariableRecord::Enable]))
                              lists.List_Param.push_back(readParameter(v, values));
                      });
    }
    if (const pugi::xml_node processData = element.child("ProcessData")) {
        // Every process-data record is kept, since there is no Enable check for these lists.
        forEachRecord(processData.child("ProcessDataIn"), "ProcessDataIn",
                      [&lists](pugi::xml_node record, const RecordValues& values) {
                          lists.List_ProDataIn.push_back(readProcessData(record, values));
                      });
        forEachRecord(processData.child("ProcessDataOut"), "ProcessDataOut",
                      [&lists](pugi::xml_node record, const RecordValues& values) {
                          lists.List_ProDataOut.push_back(readProcessData(record, values));
                      });
    }
    if (const pugi::xml_node events = element.child("Events")) {
        // As with variables, only events whose Enable is exactly "True" are read and kept.
        forEachRecord(events, "Events", [&lists](pugi::xml_node event, const RecordValues& values) {
            const auto v = eventAttributes.read(event);
            if (isTrue(v[EventRecord::Enable]))
                lists.List_Events.push_back(readEvent(v, values));
        });
    }
}

int IoLinkBank::activeChannels() const
{
    int active = 0;
    // Counts the entries whose isActive holds, in table order.
    for (const ChannelEntry& entry : m_entries)
        active += entry.isActive() ? 1 : 0;
    return active;
}

qint64 IoLinkBank::length() const
{
    // Entries count only for active channels, but the records count for every channel's lists.
    // This matches what Write_Bank2 appends.
    qint64 length = qint64(BankLayout::Channel_Entry_Size) * activeChannels();
    for (const TIO_Link_List_Param_ProcessData& lists : m_lists) {
        length += qint64(BankLayout::Parameter_Size) * qint64(lists.List_Param.size()) +
                  qint64(BankLayout::Process_Data_Size) *
                      qint64(lists.List_ProDataIn.size() + lists.List_ProDataOut.size()) +
                  qint64(BankLayout::Event_Size) * qint64(lists.List_Events.size());
    }
    return length;
}

namespace {

// The pointers of a channel entry, in the order the entry holds them.
struct ListPointers {
    qint64 parameters = 0;
    qint64 processDataIn = 0;
    qint64 processDataOut = 0;
    qint64 events = 0;
};

// Write order fixes the offsets the dump reads back: counts at 1 to 3, reserved zeros at 5 to 13,
// time out at 14, pointers at 20, 24 and 28, and the channel number at 32. Pin settings follow
// from 36 to 47, the event count at 48 and the event pointer at 52.
void writeEntry(ByteWriter& bank2, const ChannelEntry& entry,
                const TIO_Link_List_Param_ProcessData& lists, const ListPointers& pointers)
{
    bank2.putU8(entry.bitRate);
    // The parameter and process-data counts get one byte each; the event count further down gets
    // four.
    bank2.putU8(quint32(lists.List_Param.size()));
    bank2.putU8(quint32(lists.List_ProDataIn.size()));
    bank2.putU8(quint32(lists.List_ProDataOut.size()));
    bank2.putU8(entry.pin2InType);
    bank2.putZeros(9);
    bank2.putU16(entry.timeOut);
    bank2.putU32(entry.minCycleTime);
    putPointer(bank2, pointers.parameters);
    putPointer(bank2, pointers.processDataIn);
    putPointer(bank2, pointers.processDataOut);
    bank2.putI32(entry.channelNumber);
    bank2.putU8(entry.readPin2);
    bank2.putU8(entry.pin4Mode);
    bank2.putU16(entry.pin2Pos);
    bank2.putU16(entry.pin4Pos);
    bank2.putU16(entry.pin2Bit);
    bank2.putU16(entry.pin4Bit);
    bank2.putU8(entry.pin2Inv);
    bank2.putU8(entry.pin4Inv);
    bank2.putU32(quint32(lists.List_Events.size()));
    putPointer(bank2, pointers.events);
}

// In this order, value lands at 4, time at 16, counter at 20, subindexAccessSupported at 28,
// readtime at 30 and bit_offset at 32. readParameter never sets counter or spare, so they go out
// with the struct's own values.
void writeRecord(ByteWriter& bank2, const TIO_Link_Parameter& p)
{
    bank2.putU16(p.index);
    bank2.putU8(p.subindex);
    bank2.putU8(p.options);
    bank2.putU32(p.value);
    bank2.putU16(p.position_read);
    bank2.putU8(p.bit_address_read);
    bank2.putU8(p.bit_address_write);
    bank2.putU16(p.position_write);
    bank2.putU16(p.bit_length);
    bank2.putU32(p.time);
    bank2.putU32(p.counter);
    bank2.putU32(p.total_bit_length);
    bank2.putU8(p.subindexAccessSupported);
    bank2.putU8(p.spare);
    bank2.putU16(p.readtime);
    bank2.putU32(p.bit_offset);
}

// Gradient goes at 0, unit_code at 4, options at 6, BitOffset at 8, offset at 12, bit_length at
// 16, Position at 20 and Bit at 22.
void writeRecord(ByteWriter& bank2, const TIO_Link_Process_Data& d)
{
    bank2.putF32(d.gradient);
    bank2.putU16(d.unit_code);
    bank2.putU16(d.options);
    bank2.putU32(d.BitOffset);
    bank2.putI32(d.offset);
    bank2.putU32(d.bit_length);
    bank2.putU16(d.Position);
    bank2.putU16(d.Bit);
}

void writeRecord(ByteWriter& bank2, const TIO_Link_Event& e)
{
    bank2.putU32(e.time);
    bank2.putU16(e.code);
    bank2.putU16(e.position);
    bank2.putU8(e.bit_address);
    // Three zero bytes follow the one-byte bit address, and the dump checks them.
    bank2.putZeros(3);
}

// Calls write(list, record) for each record of the channel's lists in bank order: parameters,
// process data in, process data out, events (list 0 to 3).
template <typename Write>
void forEachRecord(const TIO_Link_List_Param_ProcessData& lists, Write write)
{
    // The numbers 0 to 3 select the slot of ChannelRecords::lists that channelRecords fills.
    for (const TIO_Link_Parameter& p : lists.List_Param)
        write(0, p);
    for (const TIO_Link_Process_Data& d : lists.List_ProDataIn)
        write(1, d);
    for (const TIO_Link_Process_Data& d : lists.List_ProDataOut)
        write(2, d);
    for (const TIO_Link_Event& e : lists.List_Events)
        write(3, e);
}

} // namespace

qint64 IoLinkBank::Write_Bank2(quint32 base, ByteWriter& bank2, ParameterBlock& block) const
{
    const int active = activeChannels();
    // The dump decoder does not read this count; it derives the same number from the first
    // pointer.
    block.putU32(ParameterBlock::Channel_Count, quint32(active));
    const qint64 start = bank2.position();

    // With base B and three active channels, the first list starts at B + 3 × Channel_Entry_Size.
    // Each entry's four pointers then advance by the sizes of the lists before them.
    qint64 cursor = qint64(base) + qint64(BankLayout::Channel_Entry_Size) * active;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ChannelEntry& entry = m_entries[i];
        if (!entry.isActive())
            continue;
        const TIO_Link_List_Param_ProcessData& lists = m_lists[i];
        // A pointer to an empty list equals the next list's pointer; it is never 0.
        ListPointers pointers;
        pointers.parameters = cursor;
        cursor += qint64(BankLayout::Parameter_Size) * qint64(lists.List_Param.size());
        pointers.processDataIn = cursor;
        cursor += qint64(BankLayout::Process_Data_Size) * qint64(lists.List_ProDataIn.size());
        pointers.processDataOut = cursor;
        cursor += qint64(BankLayout::Process_Data_Size) * qint64(lists.List_ProDataOut.size());
        pointers.events = cursor;
        cursor += qint64(BankLayout::Event_Size) * qint64(lists.List_Events.size());
        writeEntry(bank2, entry, lists, pointers);
    }
    // Records follow all the entries in the same channel order the cursor walked. The assertion
    // below checks that each pointer matches where its list is written.
    for (const TIO_Link_List_Param_ProcessData& lists : m_lists)
        forEachRecord(lists, [&bank2](int, const auto& record) { writeRecord(bank2, record); });
    const qint64 length = bank2.position() - start;
    Q_ASSERT(cursor - qint64(base) == length); // every pointer lands on its list
    return length;
}

IoLinkBank::ChannelRecords IoLinkBank::channelRecords(int channel) const
{
    ChannelRecords records;
    const ChannelEntry& entry = m_entries[std::size_t(channel)];
    const TIO_Link_List_Param_ProcessData& lists = m_lists[std::size_t(channel)];
    if (entry.isActive()) {
        ByteWriter writer;
        // Pointers are left 0, so the bytes depend only on this channel and not on how long
        // earlier channels' lists are.
        writeEntry(writer, entry, lists, {});
        records.entry = writer.bytes();
    }
    // Records are listed even for an inactive channel, whose entry stays empty.
    forEachRecord(lists, [&records](int list, const auto& record) {
        ByteWriter writer;
        writeRecord(writer, record);
        records.lists[std::size_t(list)].append(writer.bytes());
    });
    return records;
}
