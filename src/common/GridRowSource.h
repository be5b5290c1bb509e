#pragma once

#include <QString>
#include <QVariant>

// The rows of a grid as the data they come from answers them, cell by cell, when the grid asks:
// a window shows a large list without copying it into texts first, and the user's edits go
// straight to the data, through the rules that guard it.
class GridRowSource {
public:
    GridRowSource() = default;
    virtual ~GridRowSource() = default;
    GridRowSource(const GridRowSource&) = delete;
    GridRowSource& operator=(const GridRowSource&) = delete;

    virtual int rowCount() const = 0;
    virtual QString cell(int row, int column) const = 0;
    // The user's edit; false when it is refused (the cell then shows what the data holds).
    virtual bool setCell(int row, int column, const QString& text) = 0;
    // Beyond what the grid's column allows.
    virtual bool isCellEditable(int row, int column) const
    {
        Q_UNUSED(row)
        Q_UNUSED(column)
        return true;
    }
    // Rows of one group share their colours; -1 for none.
    virtual int rowGroup(int row) const
    {
        Q_UNUSED(row)
        return -1;
    }
    // A cell whose content is not in effect is shown muted, with a hint saying why.
    virtual bool isCellMuted(int row, int column) const
    {
        Q_UNUSED(row)
        Q_UNUSED(column)
        return false;
    }
    virtual QString cellHint(int row, int column) const
    {
        Q_UNUSED(row)
        Q_UNUSED(column)
        return {};
    }
    // A picture drawn before the cell's text, as the view's decoration (a QIcon); none when
    // invalid. The grid scales it to its row height.
    virtual QVariant decoration(int row, int column) const
    {
        Q_UNUSED(row)
        Q_UNUSED(column)
        return {};
    }
};
