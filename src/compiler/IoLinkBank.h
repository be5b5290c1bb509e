#pragma once

#include "compiler/BankLayout.h"
#include "compiler/ChannelEntry.h"
#include "compiler/DevicePhysicalLayer.h"
#include "compiler/TIO_Link_List_Param_ProcessData.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

#include <pugixml.hpp>

class ByteWriter;
class ParameterBlock;

// Bank 2: the entries of the active channels, then each active channel's parameters, process
// data in, process data out and events.
class IoLinkBank final {
public:
    void Reset_Channel_Table();
    // The channels of IOLink_SetAccess.xml (a null root when the file does not exist). Throws
    // KtError naming `origin` when IO-Link_Channels is missing, a channel names its IODD with a
    // path instead of a plain file name; errors of `devices` reach the caller. Lists longer than
    // their one-byte count, and channels past the variant's `ports` that hold settings, are
    // kept: the compiler refuses them.
    void Read_Channels(pugi::xml_node root, int ports, const QString& origin,
                       const DevicePhysicalLayer::Source& devices);
    // Stores the number of active channels in the parameter block and appends the bank; returns
    // the bank's length.
    qint64 Write_Bank2(quint32 base, ByteWriter& bank2, ParameterBlock& block) const;

    qint64 length() const;
    int activeChannels() const;
    // Channel numbers past the ports whose elements hold settings.
    const QList<int>& extraChannels() const { return m_extraChannels; }
    const ChannelEntry& entry(int channel) const { return m_entries[std::size_t(channel)]; }
    const TIO_Link_List_Param_ProcessData& lists(int channel) const
    {
        return m_lists[std::size_t(channel)];
    }

    // One channel (from 0) as bank 2 holds it, with its list pointers left 0: the entry (empty
    // when the channel is inactive) and the records of its parameters, process data in, process
    // data out and events, in this order. Two compiles send a channel alike exactly when these
    // are equal.
    struct ChannelRecords {
        QByteArray entry;
        std::array<QList<QByteArray>, 4> lists;
    };
    ChannelRecords channelRecords(int channel) const;

private:
    void readChannel(int channel, pugi::xml_node element, const QString& origin,
                     const DevicePhysicalLayer::Source& devices);

    std::array<ChannelEntry, BankLayout::Channel_Count> m_entries{};
    QList<int> m_extraChannels;
    std::array<TIO_Link_List_Param_ProcessData, BankLayout::Channel_Count> m_lists{};
};
