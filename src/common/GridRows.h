#pragma once

#include <QList>
#include <QStringList>

// The row operations of the table editors, on rows of cell texts whose column 0 holds the row
// numbers. "All columns" below means every column after column 0, hidden ones included; the
// number of rows never changes.
using TextRows = QList<QStringList>;

namespace GridRows {

// Moves every later row up by one and empties the last row.
void Grid_Delete_Row(TextRows& rows, int row);

// Moves rows from `row` down by one, losing the last row's content, and empties `row`; with
// `mark`, column 1 of `row` receives "Y".
void Grid_Insert_Row(TextRows& rows, int row, bool mark);

// The texts of all columns of the row, in column order: what the row clipboard holds.
QStringList Grid_Copy_Row(const TextRows& rows, int row);

// Whether the row holds text (blanks do not count) in a column after column 0 that is not a
// check box: such a row is the user's data, not an empty row with default switches.
bool holdsText(const QStringList& row, const QList<bool>& checkBoxColumns);

// What pasting the clipboard into `row` needs before it may happen.
enum class PasteStep {
    NothingCopied, // no row was copied in this grid (entry 1502)
    WrongColumns,  // the clipboard does not fit the grid (entry 1501)
    AskOverwrite,  // the row holds text outside its check boxes (entry 1500)
    Paste,
};
PasteStep pasteStep(const TextRows& rows, int row, bool copied, const QStringList& clipboard,
                    const QList<bool>& checkBoxColumns);

// Copies the clipboard into all columns of the row; the clipboard must fit (pasteStep).
void pasteRow(TextRows& rows, int row, const QStringList& clipboard);

// `count` rows of `columns` columns, numbered 1.. in column 0, every other cell empty.
TextRows numberedRows(int count, int columns);

} // namespace GridRows
