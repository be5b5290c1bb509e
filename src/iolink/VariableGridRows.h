#pragma once

#include "common/GridRowSource.h"
#include "iolink/IoddItems.h"

#include <QHash>

#include <array>
#include <vector>

class IoLinkConfiguration;

// The variables grid of a channel: one row per item of its variable list (the head row of each
// variable, then its elements or record items), answered from the item and its IODD variable
// when the grid asks. Rows of one variable form a group; groups alternate their colours.
class VariableGridRows final : public GridRowSource {
public:
    enum Column {
        Enable,
        Index,
        SubIndex,
        Id,
        Name,
        Type,
        AccessRights,
        Length,
        SindAccSupp,
        TotBitLen,
        BitOff,
        DefaultValue,
        Value,
        Position,
        StartBit,
        OnCmd,
        OnChange,
        OnTimer,
        Time,
        ReadPos,
        ReadStartBit,
        ReadTime,
        Description,
    };

    // The text entries of the column captions, in column order.
    static constexpr std::array<int, Description + 1> captions{
        1247, 1218, 1219, 1220, 1221, 1222, 1223, 1224, 1294, 1295, 1296, 1225,
        1226, 1271, 1272, 1273, 1274, 1275, 1276, 1734, 1737, 1729, 1227};

    VariableGridRows(IoLinkConfiguration& configuration, int channel);

    // One empty row when the channel has no variables.
    int rowCount() const override;
    QString cell(int row, int column) const override;
    // Enable on the head row of a record or array is refused: its items are chosen instead.
    bool setCell(int row, int column, const QString& text) override;
    bool isCellEditable(int row, int column) const override;
    // 0 or 1, alternating from variable to variable.
    int rowGroup(int row) const override;

private:
    int itemCount() const;
    // The IODD variable of the row's item, looked up once per variable when first asked.
    const IoddItems::VariableSource& source(int row) const;
    QString defaultValue(int row) const;
    QString description(int row) const;

    IoLinkConfiguration& m_configuration;
    int m_channel;
    std::vector<int> m_group;                                // per row: the number of its variable
    mutable QHash<int, IoddItems::VariableSource> m_sources; // by variable number
};
