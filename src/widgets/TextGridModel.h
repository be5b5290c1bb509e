#pragma once

#include "widgets/TextGridColumn.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>

class GridRowSource;

// The cells of a TextGrid: rowCount() x columnCount() texts, where the columns come from their
// definitions. Rows are data rows only; the header is the view's, so row 1 of the older grids
// (the first below the header) is row 0 here.
//
// setData() is the user's path (editors and check boxes) and announces a changed cell with
// cellEdited(); setCell() and setRowTexts() are the program's and do not.
//
// The rows are either texts the model stores, or those a row source answers when a cell is
// shown (a large list is then never copied into texts): with a source, the cells, the edits,
// what can be edited, the row groups' colours, muted cells and their hints are the source's.
class TextGridModel final : public QAbstractTableModel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextGridModel)
public:
    // Read by the delegate to choose the editor.
    enum Role {
        EditorRole = Qt::UserRole + 1, // int(TextGridColumn::Editor)
        ItemsRole,                     // QStringList of a List or EditableList column
    };

    explicit TextGridModel(QObject* parent = nullptr);

    const QList<TextGridColumn>& columns() const { return m_columns; }
    // Keeps the texts of the columns that remain; clears the per-cell overrides.
    void setColumns(const QList<TextGridColumn>& columns);
    void setHeaderText(int column, const QString& text);
    void setHeaderHint(int column, const QString& hint);
    void setColumnHidden(int column, bool hidden);

    // Keeps the texts of the rows that remain, adds empty rows, and clears the per-cell overrides
    // of all rows: a grid gets its row count when it is filled anew. Drops a row source.
    void setRowCount(int rows);

    // Rows from the source from now on (null: stored texts again, none). Clears the per-cell
    // overrides.
    void setRowSource(std::shared_ptr<GridRowSource> source);
    const std::shared_ptr<GridRowSource>& rowSource() const { return m_source; }
    // The source's data changed outside the grid: shows it again (same row count).
    void sourceChanged();

    // Out-of-range cells read as empty and ignore writes.
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QStringList rowTexts(int row) const;
    // Missing texts leave their cells empty; surplus ones are dropped.
    void setRowTexts(int row, const QStringList& texts);
    // All rows at once, for filling a grid anew: as setRowCount(rows.size()) followed by
    // setRowTexts() of every row, but announced as one change. rows() is empty while a row
    // source answers.
    const QList<QStringList>& rows() const { return m_rows; }
    void setRows(const QList<QStringList>& rows);

    // A cell of a ReadOnly column is never editable; others are unless switched off here.
    bool isCellEditable(int row, int column) const;
    void setCellEditable(int row, int column, bool editable);
    void setRowEditable(int row, bool editable);

    // The cell's own colour wins over its row's, the row's over its column's; an invalid colour
    // removes the override.
    QColor cellColour(int row, int column) const;
    void setCellColour(int row, int column, const QColor& colour);
    void setRowColour(int row, const QColor& colour);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

Q_SIGNALS:
    void cellEdited(int row, int column);

private:
    static quint64 key(int row, int column)
    {
        return quint64(quint32(row)) << 32 | quint32(column);
    }
    bool contains(int row, int column) const;
    QString text(int row, int column) const;
    void clearOverrides();
    void announceAllChanged();

    QList<TextGridColumn> m_columns;
    // Every row holds exactly one text per column.
    QList<QStringList> m_rows;
    QSet<quint64> m_lockedCells;
    QHash<quint64, QColor> m_cellColours;
    QHash<int, QColor> m_rowColours;
    std::shared_ptr<GridRowSource> m_source;
};
