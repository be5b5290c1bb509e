#include "compiler/IoLinkBank.h"

#include "common/KtError.h"
#include "common/Xml.h"
#include "compiler/BankEncoders.h"
#include "compiler/ByteWriter.h"
#include "compiler/CompilerXml.h"
#include "compiler/ParameterBlock.h"
#include "iolink/ChannelElements.h"
#include "iolink/SetAccessRecords.h"

#include <QDir>

using namespace BankEncoders;
using CompilerXml::attribute;
using CompilerXml::view;

namespace {

int number(pugi::xml_node node, const char* name)
{
    return Text_To_Int(attribute(node, name), 0);
}

quint8 isY(pugi::xml_node node, const char* name)
{
    return attribute(node, name) == "Y" ? 1 : 0;
}

// Values as Xml::RecordAttributes gives them, null for a missing attribute.
int number(const char* value)
{
    return Text_To_Int(view(value), 0);
}

// Some fields default differently for a missing attribute and for one that is not a number.
int number(const char* value, int whenMissing, int whenNotANumber)
{
    return value ? Text_To_Int(value, whenNotANumber) : whenMissing;
}

bool isTrue(const char* value)
{
    return view(value) == "True";
}

bool isPlainFileName(const QString& name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && name != u"." && name != u"..";
}

// Each record's attributes are read in one pass: a channel holds hundreds of records, and a
// look-up by name walks the attributes again for every field.
namespace VariableRecord = SetAccessRecords::Variable;
constexpr Xml::RecordAttributes<VariableRecord::Count> variableAttributes(VariableRecord::names);

TIO_Link_Parameter readParameter(const std::array<const char*, VariableRecord::Count>& v)
{
    using namespace SetAccessRecords::Variable;
    TIO_Link_Parameter p;
    p.index = quint16(number(v[Index]));
    p.subindex = quint8(number(v[SubIndex]));
    if (isTrue(v[On_Change]))
        p.options |= TIO_Link_Parameter::Option_On_Change;
    if (isTrue(v[On_CMD]))
        p.options |= TIO_Link_Parameter::Option_On_CMD;
    if (isTrue(v[On_Timer]))
        p.options |= TIO_Link_Parameter::Option_On_Timer;
    const std::string_view access = trimmed(view(v[Access]));
    if (equalsUpperCased(access, "READ WRITE") || equalsUpperCased(access, "WRITE ONLY"))
        p.options |= TIO_Link_Parameter::Option_Write;
    p.value = quint32(number(v[Value]));
    p.position_read = quint16(number(v[ReadPos]));
    p.bit_address_read = quint8(number(v[ReadBit]));
    p.bit_address_write = quint8(number(v[Bit]));
    p.position_write = quint16(number(v[Position]));
    p.bit_length = quint16(number(v[Length]));
    p.time = quint32(number(v[Time], 0, 1000));
    p.total_bit_length = quint32(number(v[Total_bit_length]));
    p.subindexAccessSupported = quint8(number(v[SubindexAccessSupported]));
    p.readtime = quint16(number(v[ReadTime]));
    p.bit_offset = quint32(number(v[Bit_offset]));
    return p;
}

constexpr Xml::RecordAttributes<SetAccessRecords::ProcessData::Count>
    processDataAttributes(SetAccessRecords::ProcessData::names);

TIO_Link_Process_Data readProcessData(pugi::xml_node record)
{
    using namespace SetAccessRecords::ProcessData;
    const auto v = processDataAttributes.read(record);
    TIO_Link_Process_Data d;
    d.gradient = v[Gradient] ? Text_To_Single(v[Gradient]) : 0.0f;
    d.unit_code = quint16(number(v[UnitCode]));
    d.BitOffset = quint32(number(v[BitOffset]));
    d.offset = qint32(number(v[Offset]));
    d.bit_length = quint32(number(v[BitLength], 0, 1));
    d.Position = quint16(number(v[Position]));
    d.Bit = quint16(number(v[Bit]));
    return d;
}

namespace EventRecord = SetAccessRecords::Event;
constexpr Xml::RecordAttributes<EventRecord::Count> eventAttributes(EventRecord::names);

TIO_Link_Event readEvent(const std::array<const char*, EventRecord::Count>& v)
{
    using namespace SetAccessRecords::Event;
    TIO_Link_Event e;
    e.time = quint32(number(v[TimeOut]));
    e.code = quint16(number(v[Code]));
    e.position = quint16(number(v[Position]));
    e.bit_address = quint8(number(v[Bit]));
    return e;
}

void putPointer(ByteWriter& writer, qint64 address)
{
    writer.putU32(quint32(address));
}

} // namespace

void IoLinkBank::Reset_Channel_Table()
{
    m_entries.fill(ChannelEntry{});
    m_extraChannels.clear();
    for (TIO_Link_List_Param_ProcessData& lists : m_lists)
        lists = TIO_Link_List_Param_ProcessData{};
}

void IoLinkBank::Read_Channels(pugi::xml_node root, int ports, const QString& origin,
                               const DevicePhysicalLayer::Source& devices)
{
    if (!root)
        return;
    for (ChannelEntry& entry : m_entries)
        entry.channelNumber = -1;
    const pugi::xml_node channels = root.child("IO-Link_Channels");
    if (!channels) {
        throw KtError(
            QStringLiteral("The file \"%1\" cannot be compiled: it has no element IO-Link_Channels")
                .arg(QDir::toNativeSeparators(origin)));
    }
    int channel = 0;
    CompilerXml::forEachElement(channels, [&](pugi::xml_node element) {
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
    if (!file)
        return;
    const std::optional<quint8> mode = Pin4_Mode_Code(attribute(file, "Pin4Mode"));
    if (!mode)
        return;

    ChannelEntry& entry = m_entries[std::size_t(channel)];
    entry.channelNumber = channel + 1;
    entry.pin4Mode = *mode;
    entry.pin4Pos = quint16(number(file, "Pin4Pos"));
    entry.pin4Bit = quint16(number(file, "Pin4Bit"));
    entry.pin2Pos = quint16(number(file, "Pin2Pos"));
    entry.pin2Bit = quint16(number(file, "Pin2Bit"));
    entry.pin4Inv = isY(file, "Pin4Inv");
    entry.readPin2 = isY(file, "ReadPin2");
    entry.pin2Inv = isY(file, "Pin2Inv");
    const std::string_view inType = attribute(file, "Pin2InType");
    if (inType == "PNP (Pull Down)")
        entry.pin2InType = 1;
    else if (inType == "NPN (Pull UP)")
        entry.pin2InType = 2;

    if (*mode != 0)
        return;
    entry.timeOut = quint16(number(file, "TimeOut"));
    const QString fileName = QString::fromUtf8(attribute(file, "FileName"));
    if (fileName.isEmpty())
        return;
    // A name from the file never leads out of the configuration's IODD folder.
    if (!isPlainFileName(fileName)) {
        throw KtError(QStringLiteral("The file \"%1\" cannot be compiled: channel %2 names the "
                                     "IODD \"%3\", which is not a plain file name")
                          .arg(QDir::toNativeSeparators(origin))
                          .arg(channel + 1)
                          .arg(fileName));
    }
    const std::optional<DevicePhysicalLayer> device = devices(fileName);
    if (!device)
        return;
    entry.bitRate = quint8(device->bitRateCode);
    entry.minCycleTime = quint32(device->minCycleTime);

    TIO_Link_List_Param_ProcessData& lists = m_lists[std::size_t(channel)];
    if (const pugi::xml_node variables = element.child("Variables")) {
        CompilerXml::forEachElement(variables, [&lists](pugi::xml_node variable) {
            const auto values = variableAttributes.read(variable);
            if (isTrue(values[VariableRecord::Enable]))
                lists.List_Param.push_back(readParameter(values));
        });
    }
    if (const pugi::xml_node processData = element.child("ProcessData")) {
        CompilerXml::forEachElement(processData.child("ProcessDataIn"),
                                    [&lists](pugi::xml_node record) {
                                        lists.List_ProDataIn.push_back(readProcessData(record));
                                    });
        CompilerXml::forEachElement(processData.child("ProcessDataOut"),
                                    [&lists](pugi::xml_node record) {
                                        lists.List_ProDataOut.push_back(readProcessData(record));
                                    });
    }
    if (const pugi::xml_node events = element.child("Events")) {
        CompilerXml::forEachElement(events, [&lists](pugi::xml_node event) {
            const auto values = eventAttributes.read(event);
            if (isTrue(values[EventRecord::Enable]))
                lists.List_Events.push_back(readEvent(values));
        });
    }
}

int IoLinkBank::activeChannels() const
{
    int active = 0;
    for (const ChannelEntry& entry : m_entries)
        active += entry.isActive() ? 1 : 0;
    return active;
}

qint64 IoLinkBank::length() const
{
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

void writeEntry(ByteWriter& bank2, const ChannelEntry& entry,
                const TIO_Link_List_Param_ProcessData& lists, const ListPointers& pointers)
{
    bank2.putU8(entry.bitRate);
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
    bank2.putZeros(3);
}

// Calls write(list, record) for each record of the channel's lists in bank order: parameters,
// process data in, process data out, events (list 0 to 3).
template <typename Write>
void forEachRecord(const TIO_Link_List_Param_ProcessData& lists, Write write)
{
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
    block.putU32(ParameterBlock::Channel_Count, quint32(active));
    const qint64 start = bank2.position();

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
        writeEntry(writer, entry, lists, {});
        records.entry = writer.bytes();
    }
    forEachRecord(lists, [&records](int list, const auto& record) {
        ByteWriter writer;
        writeRecord(writer, record);
        records.lists[std::size_t(list)].append(writer.bytes());
    });
    return records;
}
