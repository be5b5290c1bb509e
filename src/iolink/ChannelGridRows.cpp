/*
 * Adapts the IO-Link configuration to the rows and cells of the channel grids: the channel list,
 * one channel's process data, its pin I/O options and its events. It also builds the process-data
 * page state and the device's identity texts. Each row class keeps a reference to the
 * configuration and, except the channel list, one channel number. Rows count from 0 while channels
 * count from 1. Cells are read straight from the channel record, and every edit goes through a
 * setter on the configuration. The process-data and event grids show one blank row when their list
 * is empty.
 */
#include "iolink/ChannelGridRows.h"

#include "iodd/TIODD.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/IoddItems.h"
#include "texts/TextTable.h"

namespace ChannelGridRows {

namespace {
using Config = IoLinkConfiguration;

QString yesNo(bool on)
{
    // Y and N are the forms the grids show, and the setters read back only "Y" as on.
    return on ? QStringLiteral("Y") : QStringLiteral("N");
}
} // namespace

QStringList pin4Modes()
{
    // The choices offered for the pin 4 mode cell, in the order shown.
    return {TChannel_IOLink::Disable, TChannel_IOLink::IOLink, TChannel_IOLink::DIn,
            TChannel_IOLink::DOut};
}

QStringList startBits()
{
    // A start bit within one byte, from 0 to 7.
    return {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
            QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
}

QStringList inputTypes()
{
    // The choices offered for a pin's input type; the pin 4 row shows the second entry when it
    // reads.
    return {QStringLiteral("None"), QStringLiteral("PNP (Pull Down)"),
            QStringLiteral("NPN (Pull UP)")};
}

// --- channel list ---

ChannelListRows::ChannelListRows(IoLinkConfiguration& configuration, const TextTable& texts)
    : m_configuration(configuration)
    , m_texts(texts)
{}

int ChannelListRows::rowCount() const
{
    // One row per channel of the configuration.
    return m_configuration.Num_Channels();
}

QString ChannelListRows::cell(int row, int column) const
{
    // Row 0 is channel 1. A row without a channel behind it gives empty cells, refuses edits and
    // is never muted.
    const int k = row + 1;
    if (!m_configuration.isChannel(k))
        return {};
    const TChannel_IOLink& channel = m_configuration.channel(k);
    switch (ChannelColumn(column)) {
    case Channel:
        return Config::channelLabel(m_texts, k);
    case Pin4Mode:
        return channel.Pin4Mode;
    case ReadPin2:
        return channel.ReadPin2;
    case Vendor:
        return m_configuration.vendorName(k);
    case Device:
        return m_configuration.deviceName(k);
    case FileName:
        return channel.IODD_File;
    case TimeOut:
        return channel.TimeOut;
    }
    return {};
}

bool ChannelListRows::setCell(int row, int column, const QString& text)
{
    const int k = row + 1;
    if (!m_configuration.isChannel(k))
        return false;
    switch (ChannelColumn(column)) {
    case Pin4Mode:
        m_configuration.setPin4Mode(k, text);
        return true;
    case ReadPin2:
        // The Y/N text becomes a boolean, and the configuration's answer decides whether the edit
        // took.
        return m_configuration.setReadPin2(k, text == u"Y");
    case TimeOut:
        // Pin 4 mode and time-out are passed on as text and always reported as taken.
        m_configuration.setTimeOut(k, text);
        return true;
    default:
        return false;
    }
}

bool ChannelListRows::isCellEditable(int row, int column) const
{
    const int k = row + 1;
    if (!m_configuration.isChannel(k))
        return false;
    switch (ChannelColumn(column)) {
    case Pin4Mode:
    case TimeOut:
        return true;
    case ReadPin2:
        // Reading pin 2 can be changed only on a type A channel.
        return m_configuration.channel(k).TypeA;
    default:
        return false;
    }
}

bool ChannelListRows::isCellMuted(int row, int column) const
{
    const int k = row + 1;
    if (!m_configuration.isChannel(k) || (column != Vendor && column != Device))
        return false;
    const TChannel_IOLink& channel = m_configuration.channel(k);
    // Only the vendor and device cells are muted, and only when the channel names a device that is
    // not in use.
    return channel.hasDevice() && !channel.deviceInUse();
}

QString ChannelListRows::cellHint(int row, int column) const
{
    // Only muted cells carry a hint.
    return isCellMuted(row, column) ? m_texts.text(1760) : QString();
}

// --- process data ---

ProcessDataRows::ProcessDataRows(IoLinkConfiguration& configuration, int channel, bool In)
    : m_configuration(configuration)
    , m_channel(channel)
    , m_In(In)
{}

int ProcessDataRows::itemCount() const
{
    // A missing channel, or a direction without a process-data list, counts as no items.
    if (!m_configuration.isChannel(m_channel))
        return 0;
    const auto& list = m_configuration.channel(m_channel).processDataList(m_In);
    return list ? int(list->size()) : 0;
}

int ProcessDataRows::rowCount() const
{
    // At least one row, so an empty grid still shows a blank line.
    return qMax(1, itemCount());
}

QString ProcessDataRows::cell(int row, int column) const
{
    // The blank row, and any row past the items, is empty.
    if (row < 0 || row >= itemCount())
        return {};
    const TChannel_IOLink& channel = m_configuration.channel(m_channel);
    const TProcDataObjValue& item = (*channel.processDataList(m_In))[std::size_t(row)];
    // Name and type need the channel's IODD and are looked up only for the two columns that show
    // them; without an IODD both are empty.
    const auto nameAndType = [&] {
        const TIODD* device = m_configuration.iodd(m_channel);
        return device ? IoddItems::processDataNameAndType(*device, channel.ProcDataCondition, m_In,
                                                          item.variableId, item.SubIndex)
                      : IoddItems::NameAndType();
    };
    switch (ProcessDataColumn(column)) {
    case PdId:
        return item.variableId;
    case PdSubIndex:
        return item.SubIndex;
    case PdName:
        return nameAndType().name;
    case PdType:
        return nameAndType().type;
    case PdLength:
        return item.BitLength;
    case Gradient:
        return item.gradient;
    case Offset:
        return item.offset;
    case PdPosition:
        return item.position;
    case PdStartBit:
        return item.bit;
    }
    return {};
}

bool ProcessDataRows::setCell(int row, int column, const QString& text)
{
    // isCellEditable also checks the row, so the item read below exists.
    if (!isCellEditable(row, column))
        return false;
    const TProcDataObjValue& item =
        (*m_configuration.channel(m_channel).processDataList(m_In))[std::size_t(row)];
    // Editable columns other than offset, position and start bit fall to Gradient.
    Config::ProcessDataText field = Config::ProcessDataText::Gradient;
    switch (ProcessDataColumn(column)) {
    case Offset:
        field = Config::ProcessDataText::Offset;
        break;
    case PdPosition:
        field = Config::ProcessDataText::Position;
        break;
    case PdStartBit:
        field = Config::ProcessDataText::Bit;
        break;
    default:
        break;
    }
    // Copies: the edit may not read the item it writes.
    const QString id = item.variableId;
    const QString subIndex = item.SubIndex;
    return m_configuration.setProcessDataText(m_channel, m_In, id, subIndex, field, text);
}

bool ProcessDataRows::isCellEditable(int row, int column) const
{
    // Only the scaling and placement columns of a real item row can be edited; the blank row
    // cannot.
    return row >= 0 && row < itemCount() && column >= Gradient && column <= PdStartBit;
}

ProcessDataPage processDataPage(const IoLinkConfiguration& configuration, int channel)
{
    ProcessDataPage page;
    // No channel or no IODD leaves the page at its defaults.
    const TIODD* device = configuration.isChannel(channel) ? configuration.iodd(channel) : nullptr;
    if (!device)
        return page;
    const auto& entries =
        device->ProfileBody->DeviceFunction->ProcessDataCollection->ProcessData_List;
    // A device without process-data entries also keeps the defaults.
    if (entries.empty())
        return page;
    const TChannel_IOLink& record = configuration.channel(channel);
    // A condition choice is offered only when the device has two or more process-data entries;
    // with one there is nothing to pick.
    page.showConditions = entries.size() >= 2;
    if (page.showConditions)
        page.conditions = configuration.conditionTexts(channel);
    page.condition = record.ProcDataCondition;
    // Each direction's grid is shown when the channel record holds a list for it, even an empty
    // one.
    page.showIn = record.ProcDataIn_List.has_value();
    page.showOut = record.ProcDataOut_List.has_value();
    return page;
}

// --- I/O options ---

IoOptionRows::IoOptionRows(IoLinkConfiguration& configuration, int channel, const TextTable& texts)
    : m_configuration(configuration)
    , m_channel(channel)
    , m_texts(texts)
{
    // Without a channel the row list stays empty, so the grid has no rows.
    if (!m_configuration.isChannel(channel))
        return;
    const TChannel_IOLink& record = m_configuration.channel(channel);
    // DIn or DOut gives a pin 2 row (when pin 2 is read) and then a pin 4 row. IOLink with pin 2
    // read gives only pin 2. Anything else gives one blank row. For example, DIn with pin 2 read
    // gives rows Pin2 then Pin4.
    const bool readsPin2 = record.readsPin2();
    if (record.Pin4Mode == TChannel_IOLink::DIn || record.Pin4Mode == TChannel_IOLink::DOut) {
        if (readsPin2)
            m_rows.push_back(Kind::Pin2);
        m_rows.push_back(Kind::Pin4);
    } else if (record.Pin4Mode == TChannel_IOLink::IOLink && readsPin2) {
        m_rows.push_back(Kind::Pin2);
    } else {
        m_rows.push_back(Kind::Blank);
    }
}

int IoOptionRows::rowCount() const
{
    return int(m_rows.size());
}

int IoOptionRows::rowOfPin(int pin) const
{
    // Any pin other than 2 is taken as pin 4, and the result is -1 when that pin has no row.
    const Kind wanted = pin == 2 ? Kind::Pin2 : Kind::Pin4;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_rows[row] == wanted)
            return int(row);
    }
    return -1;
}

QString IoOptionRows::cell(int row, int column) const
{
    if (row < 0 || row >= rowCount())
        return {};
    // Rows exist only when the channel was valid at construction, so it is read here without a
    // check.
    const TChannel_IOLink& channel = m_configuration.channel(m_channel);
    switch (m_rows[std::size_t(row)]) {
    case Kind::Blank:
        // The blank row shows only N, in the invert column.
        return column == IoInvert ? QStringLiteral("N") : QString();
    case Kind::Pin2: {
        // Indexed by column number, so the array must follow the grid's column order up to
        // IoMnemonic. Pin 2 is always shown as read-only.
        const QString cells[] = {
            m_texts.text(1749), QStringLiteral("Read Only"), channel.Pin2_Pos, channel.Pin2_Bit,
            channel.Pin2_Inv,   channel.Pin2_In_Type,        channel.Pin2_Mne};
        return column >= 0 && column <= IoMnemonic ? cells[column] : QString();
    }
    case Kind::Pin4: {
        const bool in = channel.Pin4Mode == TChannel_IOLink::DIn;
        // Pin 4 reads in DIn and writes in DOut, and shows an input type only when it reads.
        const QString cells[] = {
            m_texts.text(1750), in ? QStringLiteral("Read") : QStringLiteral("Write"),
            channel.Pin4_Pos,   channel.Pin4_Bit,
            channel.Pin4_Inv,   in ? QStringLiteral("PNP (Pull Down)") : QString(),
            channel.Pin4_Mne};
        return column >= 0 && column <= IoMnemonic ? cells[column] : QString();
    }
    }
    return {};
}

bool IoOptionRows::isCellEditable(int row, int column) const
{
    // Only columns from IoPosition to IoMnemonic can change.
    if (row < 0 || row >= rowCount() || column < IoPosition || column > IoMnemonic)
        return false;
    switch (m_rows[std::size_t(row)]) {
    case Kind::Pin2:
        return true;
    case Kind::Pin4:
        // Pin 4's input type is fixed, so only pin 2's can be edited.
        return column != IoInputType;
    case Kind::Blank:
        return false;
    }
    return false;
}

bool IoOptionRows::setCell(int row, int column, const QString& text)
{
    if (!isCellEditable(row, column))
        return false;
    using Pin = Config::PinText;
    const bool pin2 = m_rows[std::size_t(row)] == Kind::Pin2;
    // A column not named below, the mnemonic, keeps this default.
    Pin field = pin2 ? Pin::Pin2_Mne : Pin::Pin4_Mne;
    switch (IoOptionColumn(column)) {
    case IoPosition:
        field = pin2 ? Pin::Pin2_Pos : Pin::Pin4_Pos;
        break;
    case IoStartBit:
        field = pin2 ? Pin::Pin2_Bit : Pin::Pin4_Bit;
        break;
    case IoInvert:
        field = pin2 ? Pin::Pin2_Inv : Pin::Pin4_Inv;
        break;
    case IoInputType:
        // Only pin 2 reaches here, since pin 4's input type is not editable.
        field = Pin::Pin2_In_Type;
        break;
    default:
        break;
    }
    return m_configuration.setPinText(m_channel, field, text);
}

// --- events ---

EventRows::EventRows(IoLinkConfiguration& configuration, int channel)
    : m_configuration(configuration)
    , m_channel(channel)
{}

int EventRows::eventCount() const
{
    // A missing channel gives no events.
    return m_configuration.isChannel(m_channel)
               ? int(m_configuration.channel(m_channel).Event_List.size())
               : 0;
}

int EventRows::rowCount() const
{
    // One row even with no events.
    return qMax(1, eventCount());
}

QString EventRows::cell(int row, int column) const
{
    if (row < 0 || row >= eventCount())
        return row == 0 && column == EvEnable ? QStringLiteral("N") : QString();
    const TEventObjValue& event = m_configuration.channel(m_channel).Event_List[std::size_t(row)];
    switch (EventColumn(column)) {
    case EvEnable:
        return yesNo(event.Enable);
    case EvCode:
        return event.Code_;
    case EvName:
        return event.Name;
    case EvType:
        return event.EventType;
    case EvTimeOut:
        return event.TimeOut;
    case EvPosition:
        return event.Position;
    case EvStartBit:
        return event.Bit;
    case EvMnemonic:
        return event.Mnemonic;
    }
    return {};
}

bool EventRows::isCellEditable(int row, int column) const
{
    // Enable and the columns from time-out to mnemonic can be edited; code, name and type cannot.
    return row >= 0 && row < eventCount() &&
           (column == EvEnable || (column >= EvTimeOut && column <= EvMnemonic));
}

bool EventRows::setCell(int row, int column, const QString& text)
{
    if (!isCellEditable(row, column))
        return false;
    using Field = Config::EventText;
    switch (EventColumn(column)) {
    case EvEnable:
        // Enable takes "Y" as on and any other text as off.
        return m_configuration.setEventEnable(m_channel, row, text == u"Y");
    case EvTimeOut:
        return m_configuration.setEventText(m_channel, row, Field::TimeOut, text);
    case EvPosition:
        return m_configuration.setEventText(m_channel, row, Field::Position, text);
    case EvStartBit:
        return m_configuration.setEventText(m_channel, row, Field::Bit, text);
    default:
        // The only editable column left here is the mnemonic.
        return m_configuration.setEventText(m_channel, row, Field::Mnemonic, text);
    }
}

// --- identity and transport ---

DeviceTexts deviceTexts(const TIODD* iodd)
{
    DeviceTexts texts;
    // Without an IODD every text stays empty.
    if (!iodd)
        return texts;
    // Names, descriptions and the vendor text and URL are text ids looked up through the IODD.
    // Vendor, device and product ids are copied as they stand.
    const auto text = [iodd](const QString& id) { return iodd->GetDesc_ExtTextCol(false, id); };
    const TDeviceIdentity& identity = *iodd->ProfileBody->DeviceIdentity;
    texts.VendorId = identity.FVendorId;
    texts.VendorName = text(identity.FVendorName);
    texts.DeviceId = identity.FDeviceId;
    texts.VendorText = text(identity.FVendorText);
    texts.VendorUrl = text(identity.FVendorUrl);
    texts.DeviceName = text(identity.FDeviceName);
    texts.DeviceFamily = text(identity.FDeviceFamily);
    for (const auto& variant : identity.DeviceVariant_List)
        texts.Variants.append(
            {variant->FProductId, text(variant->FName), text(variant->FDescription)});
    const TPhysicalLayer& layer = *iodd->PhysicalLayer;
    // Bit rate and cycle time are passed through as the file states them, e.g. "COM2", not as
    // numbers.
    texts.BitRate = layer.fBitRate;
    texts.MinCycleTime = layer.fMinCycleTime;
    // SIO support is shown as "True" or "False".
    texts.SIOSupported = layer.fSIOSupported ? QStringLiteral("True") : QStringLiteral("False");
    texts.MSequenceCapability = layer.fMSequenceCapability;
    return texts;
}

} // namespace ChannelGridRows
