/*
 * Carries out the row operations on a fixed-size list of cell rows. Deleting and inserting shift
 * only the cells after column 0 between neighbouring rows, so the numbers in column 0 stay put and
 * the row count never changes. Pasting takes two steps: pasteStep decides what the window must do
 * first, then pasteRow writes the clipboard.
 */
#include "common/GridRows.h"

#include "common/TextRules.h"

namespace GridRows {

namespace {
// Empties all columns after column 0.
void clearRow(QStringList& row)
{
    for (qsizetype column = 1; column < row.size(); ++column)
        row[column].clear();
}

// The cells after column 0 of `from` into `to`; the row numbers stay where they are.
void moveCells(const QStringList& from, QStringList& to)
{
    // Copies as many columns as `to` has, so `from` must have at least as many columns as `to`.
    for (qsizetype column = 1; column < to.size(); ++column)
        to[column] = from[column];
}
} // namespace

void Grid_Delete_Row(TextRows& rows, int row)
{
    Q_ASSERT(row >= 0 && row < rows.size());
    // Walks top to bottom so that each row is read before it is overwritten. Deleting row 1 of
    // rows 0..3 moves row 2 into row 1 and row 3 into row 2, then empties row 3.
    for (qsizetype r = row; r + 1 < rows.size(); ++r)
        moveCells(rows[r + 1], rows[r]);
    clearRow(rows.last());
}

void Grid_Insert_Row(TextRows& rows, int row, bool mark)
{
    Q_ASSERT(row >= 0 && row < rows.size());
    // Walks bottom to top for the same reason, so the last row's cells are overwritten first and
    // lost. Inserting at row 1 of rows 0..3 moves row 2 into row 3 and row 1 into row 2, then
    // empties row 1.
    for (qsizetype r = rows.size() - 1; r > row; --r)
        moveCells(rows[r - 1], rows[r]);
    clearRow(rows[row]);
    // The size check keeps a grid with only the number column from being written past its end.
    if (mark && rows[row].size() > 1)
        rows[row][1] = QStringLiteral("Y");
}

QStringList Grid_Copy_Row(const TextRows& rows, int row)
{
    // mid(1) drops the row number, so the clipboard holds one entry fewer than the row has
    // columns.
    return rows[row].mid(1);
}

bool holdsText(const QStringList& row, const QList<bool>& checkBoxColumns)
{
    for (qsizetype column = 1; column < row.size(); ++column) {
        // A column beyond the end of checkBoxColumns counts as a text column.
        const bool checkBox = column < checkBoxColumns.size() && checkBoxColumns[column];
        if (!checkBox && !TextRules::trimmed(row[column]).isEmpty())
            return true;
    }
    return false;
}

PasteStep pasteStep(const TextRows& rows, int row, bool copied, const QStringList& clipboard,
                    const QList<bool>& checkBoxColumns)
{
    if (!copied)
        return PasteStep::NothingCopied;
    const QStringList& target = rows[row];
    // A clipboard of 3 texts fits only rows of 4 columns, the first being the row number.
    if (clipboard.size() != target.size() - 1)
        return PasteStep::WrongColumns;
    return holdsText(target, checkBoxColumns) ? PasteStep::AskOverwrite : PasteStep::Paste;
}

void pasteRow(TextRows& rows, int row, const QStringList& clipboard)
{
    Q_ASSERT(clipboard.size() == rows[row].size() - 1);
    for (qsizetype column = 1; column < rows[row].size(); ++column)
        rows[row][column] = clipboard[column - 1];
}

TextRows numberedRows(int count, int columns)
{
    // Each row starts as `columns` empty strings. Column 0 then gets 1-based numbers, so row 0
    // reads "1".
    TextRows rows(count, QStringList(columns));
    for (int r = 0; r < count; ++r)
        rows[r][0] = QString::number(r + 1);
    return rows;
}

} // namespace GridRows
