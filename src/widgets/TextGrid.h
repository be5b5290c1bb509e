#pragma once

#include "widgets/TextGridColumn.h"

#include <QTableView>

#include <memory>

class GridRowSource;
class TextGridDelegate;
class TextGridModel;

// The grid of texts of every table editor: a table whose cells are all QStrings, with an editor
// per column (see TextGridColumn), hidden columns that keep their cells, header hints, colours
// per column, row and cell, and the two table settings of the user's options.
//
// Rows are data rows: the header is the view's own, so row 1 of the older grids (the first
// below the header) is row 0 here, and a grid of 1024 data rows has rowCount() 1024.
//
// cellEdited() reports the user's changes only; the program's writes (setCell, setRowTexts,
// setRows) stay silent, so a window can write the user's edit back into its own model on that
// signal.
//
// Keys: Tab and Shift+Tab leave the grid for the window's next or previous control (also from an
// open editor, whose text is kept); the arrows, Home/End and PageUp/PageDown move between cells.
// Shift+Space selects the current row. Ctrl+C and Ctrl+V copy and paste the current cell's text,
// or, with the current row selected, ask the window to copy or paste rows. Alt+Down and F4 ask
// the window for what it offers on the cell.
class TextGrid final : public QTableView {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TextGrid)
public:
    using Column = TextGridColumn;
    using Editor = TextGridColumn::Editor;

    explicit TextGrid(QWidget* parent = nullptr);

    TextGridModel* gridModel() const { return m_model; }

    // Applies header, width, hidden flag and editor of every column. Texts of the columns that
    // remain are kept, the per-cell overrides cleared.
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const;
    int columnCount() const;
    // The column is at least as wide as the text, else as designed.
    void setHeaderText(int column, const QString& text);
    void setHeaderHint(int column, const QString& hint);
    // Shadows QTableView's so that columns() stays true.
    void setColumnHidden(int column, bool hidden);

    int rowCount() const;
    // Keeps the texts of the remaining rows and clears every per-cell override.
    void setRowCount(int rows);

    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    QStringList rowTexts(int row) const;
    void setRowTexts(int row, const QStringList& texts);
    // All rows at once; sets the row count and clears every per-cell override.
    const QList<QStringList>& rows() const;
    void setRows(const QList<QStringList>& rows);
    // Rows answered by a source instead of stored texts (see TextGridModel).
    void setRowSource(std::shared_ptr<GridRowSource> source);
    // Shows the source's data again after it changed outside the grid.
    void refreshRows();

    void setCellEditable(int row, int column, bool editable);
    void setRowEditable(int row, bool editable);
    void setCellColour(int row, int column, const QColor& colour);
    void setRowColour(int row, const QColor& colour);

    // "Enter moves to the next field": Enter, also when it ends an edit, moves on to the next
    // shown column of the row, from the last one to the first shown column after column 0 of the
    // next row (the last row goes on to the first). Off, Enter opens the cell's editor or ends the
    // edit and stays.
    bool enterMovesToNextField() const { return m_enterMoves; }
    void setEnterMovesToNextField(bool on) { m_enterMoves = on; }

    // "Double click on a header fits the column" to its contents and header text.
    bool headerDoubleClickFitsColumn() const { return m_headerFits; }
    void setHeaderDoubleClickFitsColumn(bool on) { m_headerFits = on; }

    // Selects whole rows, for read-only lists.
    bool rowSelection() const;
    void setRowSelection(bool on);

    // -1 when there is no current cell.
    int currentRow() const;
    int currentColumn() const;
    void setCurrentCell(int row, int column);

Q_SIGNALS:
    void cellEdited(int row, int column);
    void doubleClickedCell(int row, int column);
    // Ctrl+C and Ctrl+V with the current row selected: the window's Copy Row and Paste Row.
    void copyRowsRequested();
    void pasteRowsRequested();
    // Alt+Down or F4 on a cell, as on a drop-down.
    void dropDownRequested(int row, int column);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

protected Q_SLOTS:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    bool currentRowSelected() const;
    void copyCell() const;
    void pasteIntoCell();
    void moveToNextField();
    void fitColumn(int column);
    void applyRowHeight();

    TextGridModel* m_model;
    TextGridDelegate* m_delegate;
    bool m_enterMoves = false;
    bool m_headerFits = false;
};
