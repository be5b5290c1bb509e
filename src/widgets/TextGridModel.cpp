/*
 * Holds the cells of a TextGrid as texts per row, or reads and writes them through a GridRowSource
 * when one is set, and answers the view's roles from them and from the column definitions.
 * Overrides for single cells and rows (locks and colours) sit in hashes keyed by row, or by row
 * and column, and are cleared whenever the columns, the row count or the source change. Each
 * change is announced with the matching model signal: a reset for the columns or the source, row
 * inserts and removals for the row count, and dataChanged for texts. cellEdited comes only from
 * setData.
 */
#include "widgets/TextGridModel.h"

#include "common/GridRowSource.h"

namespace {
bool isCheckBox(const TextGridColumn& column)
{
    return column.editor == TextGridColumn::Editor::CheckBox;
}

// Text colour of the cells the source reports muted.
const QColor MutedText{128, 128, 128};
} // namespace

TextGridModel::TextGridModel(QObject* parent)
    : QAbstractTableModel(parent)
{}

// A reset, because the column count and every cell's role data may change. Each stored row is
// padded with empty texts or cut at the end to the new width: {"a","b","c"} with two columns
// becomes {"a","b"}.
void TextGridModel::setColumns(const QList<TextGridColumn>& columns)
{
    beginResetModel();
    m_columns = columns;
    for (QStringList& row : m_rows)
        row.resize(m_columns.size());
    clearOverrides();
    endResetModel();
}

void TextGridModel::setHeaderText(int column, const QString& text)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].header = text;
    // Only this header section is announced, so the view repaints it without touching the cells.
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void TextGridModel::setHeaderHint(int column, const QString& hint)
{
    if (column < 0 || column >= m_columns.size())
        return;
    m_columns[column].hint = hint;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

void TextGridModel::setColumnHidden(int column, bool hidden)
{
    // Emits no signal.
    if (column >= 0 && column < m_columns.size())
        m_columns[column].hidden = hidden;
}

void TextGridModel::setRowCount(int rows)
{
    // A row count means stored texts, so a source is dropped first; that reset empties m_rows, so
    // old is then 0 and every row is inserted anew.
    if (m_source)
        setRowSource(nullptr);
    // A negative count is taken as 0.
    rows = qMax(0, rows);
    const int old = int(m_rows.size());
    // Going from 10 rows to 7 removes rows 7 to 9; going from 7 to 10 inserts rows 7 to 9, each
    // holding one empty text per column.
    if (rows < old) {
        beginRemoveRows({}, rows, old - 1);
        m_rows.resize(rows);
        endRemoveRows();
    } else if (rows > old) {
        beginInsertRows({}, old, rows - 1);
        m_rows.resize(rows, QStringList(m_columns.size()));
        endInsertRows();
    }
    // The overrides of all rows are dropped, not only those of removed rows, and all cells are
    // announced because their colours and locks may change; with no overrides nothing more is
    // emitted.
    if (!m_lockedCells.isEmpty() || !m_cellColours.isEmpty() || !m_rowColours.isEmpty()) {
        clearOverrides();
        announceAllChanged();
    }
}

void TextGridModel::setRows(const QList<QStringList>& rows)
{
    // Resizing rather than resetting keeps the current cell, e.g. after a row was deleted.
    setRowCount(int(rows.size()));
    for (qsizetype row = 0; row < rows.size(); ++row) {
        // A row of the right width is shared, not copied: filling 2048 rows stays cheap.
        m_rows[row] = rows[row];
        // Only a row of the wrong width is resized, which gives it its own copy, apart from the
        // caller's list.
        if (m_rows[row].size() != m_columns.size())
            m_rows[row].resize(m_columns.size());
    }
    // One dataChanged over the whole grid instead of one per row.
    announceAllChanged();
}

void TextGridModel::setRowSource(std::shared_ptr<GridRowSource> source)
{
    beginResetModel();
    m_source = std::move(source);
    // The stored texts are thrown away, so setting a null source afterwards leaves a grid of no
    // rows.
    m_rows.clear();
    clearOverrides();
    endResetModel();
}

void TextGridModel::sourceChanged()
{
    announceAllChanged();
}

void TextGridModel::announceAllChanged()
{
    // An empty grid has no valid corner indexes, so nothing is emitted then.
    if (rowCount() > 0 && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

bool TextGridModel::contains(int row, int column) const
{
    // Uses rowCount() rather than m_rows, so the check also holds while a source answers.
    return row >= 0 && row < rowCount() && column >= 0 && column < m_columns.size();
}

QString TextGridModel::text(int row, int column) const
{
    // Unchecked: callers check contains() first or pass an index of this model.
    return m_source ? m_source->cell(row, column) : m_rows[row][column];
}

QString TextGridModel::cell(int row, int column) const
{
    return contains(row, column) ? text(row, column) : QString();
}

void TextGridModel::setCell(int row, int column, const QString& text)
{
    // Writing the same text emits nothing. Editability is not checked, so the program may write
    // locked and ReadOnly cells. The source's answer to setCell is ignored, and cellEdited is
    // never emitted.
    if (!contains(row, column) || this->text(row, column) == text)
        return;
    if (m_source)
        m_source->setCell(row, column, text);
    else
        m_rows[row][column] = text;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed);
}

QStringList TextGridModel::rowTexts(int row) const
{
    if (m_source) {
        QStringList texts;
        // The loop condition also checks the row, so an out-of-range row yields an empty list, as
        // with stored texts.
        for (int column = 0; row >= 0 && row < rowCount() && column < m_columns.size(); ++column)
            texts.append(m_source->cell(row, column));
        return texts;
    }
    return row >= 0 && row < m_rows.size() ? m_rows[row] : QStringList();
}

void TextGridModel::setRowTexts(int row, const QStringList& texts)
{
    if (m_source)
        setRowSource(nullptr);
    if (row < 0 || row >= m_rows.size() || m_columns.isEmpty())
        return;
    QStringList& cells = m_rows[row];
    // With three columns, {"a"} becomes {"a","",""} and {"a","b","c","d"} becomes {"a","b","c"}.
    cells = texts.mid(0, m_columns.size());
    cells.resize(m_columns.size());
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

bool TextGridModel::isCellEditable(int row, int column) const
{
    // Any of three things locks a cell: a ReadOnly column, a setCellEditable(false) override, or
    // the source's own answer.
    return contains(row, column) && m_columns[column].editor != TextGridColumn::Editor::ReadOnly &&
           !m_lockedCells.contains(key(row, column)) &&
           (!m_source || m_source->isCellEditable(row, column));
}

void TextGridModel::setCellEditable(int row, int column, bool editable)
{
    if (!contains(row, column))
        return;
    // Only locks are stored, so making a cell editable removes its key, and an unlocked cell holds
    // no entry.
    if (editable)
        m_lockedCells.remove(key(row, column));
    else
        m_lockedCells.insert(key(row, column));
    // A check box shows whether it can be changed.
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed);
}

void TextGridModel::setRowEditable(int row, bool editable)
{
    // Rows out of range are skipped cell by cell in setCellEditable; every cell gets its own
    // dataChanged.
    for (int column = 0; column < m_columns.size(); ++column)
        setCellEditable(row, column, editable);
}

QColor TextGridModel::cellColour(int row, int column) const
{
    if (!contains(row, column))
        return {};
    // A row set red with one of its cells set blue shows that cell blue and the rest red; clearing
    // the cell's colour makes it red again.
    if (const auto own = m_cellColours.constFind(key(row, column)); own != m_cellColours.cend())
        return *own;
    if (const auto own = m_rowColours.constFind(row); own != m_rowColours.cend())
        return *own;
    const TextGridColumn& definition = m_columns[column];
    // Without a source no row has a group, so only the column's colour applies; a group past the
    // end of groupColours also falls back to it.
    const int group = m_source ? m_source->rowGroup(row) : -1;
    return group >= 0 && group < definition.groupColours.size() ? definition.groupColours[group]
                                                                : definition.colour;
}

void TextGridModel::setCellColour(int row, int column, const QColor& colour)
{
    if (!contains(row, column))
        return;
    // An invalid colour removes the cell's override, so the row's or the column's colour shows
    // again.
    if (colour.isValid())
        m_cellColours.insert(key(row, column), colour);
    else
        m_cellColours.remove(key(row, column));
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::BackgroundRole});
}

void TextGridModel::setRowColour(int row, const QColor& colour)
{
    if (row < 0 || row >= rowCount() || m_columns.isEmpty())
        return;
    if (colour.isValid())
        m_rowColours.insert(row, colour);
    else
        m_rowColours.remove(row);
    // Announced for BackgroundRole only, since the texts do not change.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::BackgroundRole});
}

void TextGridModel::clearOverrides()
{
    m_lockedCells.clear();
    m_cellColours.clear();
    m_rowColours.clear();
}

int TextGridModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no index has children.
    if (parent.isValid())
        return 0;
    return m_source ? m_source->rowCount() : int(m_rows.size());
}

int TextGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TextGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const int column = index.column();
    // The column is used unchecked; a valid index of this model always lies within m_columns.
    const TextGridColumn& definition = m_columns[column];
    switch (role) {
    case Qt::DisplayRole:
        // The delegate draws the box instead of the letter.
        return isCheckBox(definition) ? QVariant() : QVariant(text(row, column));
    case Qt::EditRole:
        return text(row, column);
    case Qt::DecorationRole:
        return m_source ? m_source->decoration(row, column) : QVariant();
    case Qt::ForegroundRole:
        return m_source && m_source->isCellMuted(row, column) ? QVariant(MutedText) : QVariant();
    case Qt::ToolTipRole:
        if (m_source) {
            if (const QString hint = m_source->cellHint(row, column); !hint.isEmpty())
                return hint;
        }
        return {};
    case Qt::TextAlignmentRole:
        // Handed over as an int, the form the view reads for TextAlignmentRole.
        return int(definition.alignment.toInt());
    case Qt::BackgroundRole:
        // With no override, group colour or column colour the colour is invalid and no value is
        // returned, so the style's base colour shows.
        if (const QColor colour = cellColour(row, column); colour.isValid())
            return colour;
        return {};
    case EditorRole:
        return int(definition.editor);
    case ItemsRole:
        return definition.items;
    default:
        return {};
    }
}

bool TextGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // A check box writes through this path too: the delegate passes "Y" or "N". A locked cell
    // refuses every edit.
    if (role != Qt::EditRole || !index.isValid() || !isCellEditable(index.row(), index.column()))
        return false;
    const QString edited = value.toString();
    // Unchanged text counts as stored but emits nothing, so closing an editor without a change
    // stays quiet.
    if (edited == text(index.row(), index.column()))
        return true;
    if (m_source) {
        // A refused edit shows what the data still holds.
        const bool stored = m_source->setCell(index.row(), index.column(), edited);
        Q_EMIT dataChanged(index, index);
        // cellEdited only when the source kept the text.
        if (stored)
            Q_EMIT cellEdited(index.row(), index.column());
        return stored;
    }
    m_rows[index.row()][index.column()] = edited;
    Q_EMIT dataChanged(index, index);
    Q_EMIT cellEdited(index.row(), index.column());
    return true;
}

Qt::ItemFlags TextGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // An editable check-box cell is user-checkable rather than editable, so the view opens no
    // editor and the delegate toggles it; a locked cell is only enabled and selectable.
    if (isCellEditable(index.row(), index.column()))
        flags |=
            isCheckBox(m_columns[index.column()]) ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

QVariant TextGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The vertical header numbers rows from 1, while the model counts from 0.
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    if (section < 0 || section >= m_columns.size())
        return {};
    const TextGridColumn& definition = m_columns[section];
    switch (role) {
    case Qt::DisplayRole:
        return definition.header;
    case Qt::ToolTipRole:
        return definition.hint.isEmpty() ? QVariant() : QVariant(definition.hint);
    case Qt::TextAlignmentRole:
        // The header keeps the column's horizontal alignment but is always centred vertically.
        return int((definition.alignment & Qt::AlignHorizontal_Mask).toInt() | Qt::AlignVCenter);
    default:
        return {};
    }
}
