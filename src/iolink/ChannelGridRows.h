#pragma once

#include "common/GridRowSource.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

#include <vector>

class IoLinkConfiguration;
class TextTable;
class TIODD;

// What the grids of the IO-Link window show of a configuration, and where their edits go: one
// row source per grid, answering from the channel records when the grid asks. Every edit is
// stored at once and unchecked, through the configuration's edit operations, so that the rules
// of what may be edited live here and in the configuration, not in the window.
namespace ChannelGridRows {

// Columns of each grid.
enum ChannelColumn { Channel, Pin4Mode, ReadPin2, Vendor, Device, FileName, TimeOut };
enum ProcessDataColumn {
    PdId,
    PdSubIndex,
    PdName,
    PdType,
    PdLength,
    Gradient,
    Offset,
    PdPosition,
    PdStartBit
};
enum IoOptionColumn { IoName, IoAccess, IoPosition, IoStartBit, IoInvert, IoInputType, IoMnemonic };
enum EventColumn {
    EvEnable,
    EvCode,
    EvName,
    EvType,
    EvTimeOut,
    EvPosition,
    EvStartBit,
    EvMnemonic
};

// The text entries of each grid's column captions, in column order: the window and the reports
// name the columns alike.
inline constexpr std::array<int, 7> channelCaptions{1211, 1297, 1298, 1212, 1213, 1214, 1731};
inline constexpr std::array<int, 9> processDataInCaptions{1251, 1252, 1253, 1254, 1255,
                                                          1256, 1257, 1259, 1260};
inline constexpr std::array<int, 9> processDataOutCaptions{1261, 1262, 1263, 1264, 1265,
                                                           1266, 1267, 1269, 1270};
inline constexpr std::array<int, 7> ioOptionCaptions{1710, 1711, 1712, 1713, 1714, 1733, 1715};
inline constexpr std::array<int, 8> eventCaptions{1717, 1718, 1719, 1720, 1721, 1722, 1723, 1724};

// The choices of the list cells.
QStringList pin4Modes();  // "Disable", "IO-Link", "DIn", "DOut"
QStringList startBits();  // "0" ... "7"
QStringList inputTypes(); // "None", "PNP (Pull Down)", "NPN (Pull UP)"

// The channel list: one row per channel. A device on a port that is not in IO-Link mode is not
// used by the converter; its vendor and device are muted, with a hint that says so.
class ChannelListRows final : public GridRowSource {
public:
    ChannelListRows(IoLinkConfiguration& configuration, const TextTable& texts);

    int rowCount() const override;
    QString cell(int row, int column) const override;
    bool setCell(int row, int column, const QString& text) override;
    bool isCellEditable(int row, int column) const override;
    bool isCellMuted(int row, int column) const override;
    QString cellHint(int row, int column) const override;

private:
    IoLinkConfiguration& m_configuration;
    const TextTable& m_texts;
};

// The process-data in (In) or out list of a channel; one empty row when there is none.
class ProcessDataRows final : public GridRowSource {
public:
    ProcessDataRows(IoLinkConfiguration& configuration, int channel, bool In);

    int rowCount() const override;
    QString cell(int row, int column) const override;
    bool setCell(int row, int column, const QString& text) override;
    bool isCellEditable(int row, int column) const override;

private:
    int itemCount() const;

    IoLinkConfiguration& m_configuration;
    int m_channel;
    bool m_In;
};

// How the process-data page shows a channel.
struct ProcessDataPage {
    bool showConditions = false; // two or more process-data entries
    QStringList conditions;
    int condition = 0; // the line of the channel's condition
    bool showIn = true;
    bool showOut = true;
};
ProcessDataPage processDataPage(const IoLinkConfiguration& configuration, int channel);

// The pin rows of the I/O options grid, by the channel's pin 4 mode.
class IoOptionRows final : public GridRowSource {
public:
    IoOptionRows(IoLinkConfiguration& configuration, int channel, const TextTable& texts);

    int rowCount() const override;
    QString cell(int row, int column) const override;
    bool setCell(int row, int column, const QString& text) override;
    bool isCellEditable(int row, int column) const override;

    // The row that shows pin 2 or pin 4; -1 when it is not shown.
    int rowOfPin(int pin) const;

private:
    enum class Kind { Pin2, Pin4, Blank };
    IoLinkConfiguration& m_configuration;
    int m_channel;
    const TextTable& m_texts;
    std::vector<Kind> m_rows;
};

// The channel's events; one row with "N" and empty cells when it has none.
class EventRows final : public GridRowSource {
public:
    EventRows(IoLinkConfiguration& configuration, int channel);

    int rowCount() const override;
    QString cell(int row, int column) const override;
    bool setCell(int row, int column, const QString& text) override;
    bool isCellEditable(int row, int column) const override;

private:
    int eventCount() const;

    IoLinkConfiguration& m_configuration;
    int m_channel;
};

// The texts of the identity and transport pages; blank without a device.
struct DeviceTexts {
    QString VendorId;
    QString VendorName;
    QString DeviceId;
    QString VendorText;
    QString VendorUrl;
    QString DeviceName;
    QString DeviceFamily;
    // Product id, name and description of each variant.
    QList<QStringList> Variants;
    QString BitRate;
    QString MinCycleTime;
    QString SIOSupported; // "True" or "False"
    QString MSequenceCapability;
};
DeviceTexts deviceTexts(const TIODD* iodd);

} // namespace ChannelGridRows
