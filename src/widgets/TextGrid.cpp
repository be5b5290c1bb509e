#include "widgets/TextGrid.h"

#include "widgets/TextGridDelegate.h"
#include "widgets/TextGridModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

#include <algorithm>

namespace {
const QColor GridLine{218, 216, 204};
} // namespace

TextGrid::TextGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new TextGridModel(this))
    , m_delegate(new TextGridDelegate(this))
{
    setModel(m_model);
    setItemDelegate(m_delegate);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Tab goes on to the window's next control, as from every other control: a grid of 1024 rows
    // would otherwise keep the focus from the buttons and OK.
    setTabKeyNavigation(false);
    // The grids hold their row numbers in column 0 where they want them.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The grid line colour comes from the palette's Mid role in the styles we run under.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Mid, GridLine);
    setPalette(palette);
    applyRowHeight();

    connect(m_model, &TextGridModel::cellEdited, this, &TextGrid::cellEdited);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        Q_EMIT doubleClickedCell(index.row(), index.column());
    });
    // QTableView always fits a column on a double click on its handle; the setting decides here.
    disconnect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(horizontalHeader(), &QHeaderView::sectionHandleDoubleClicked, this,
            &TextGrid::fitColumn);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, &TextGrid::fitColumn);
}

void TextGrid::setColumns(const QList<Column>& columns)
{
    m_model->setColumns(columns);
    for (int column = 0; column < columns.size(); ++column) {
        setColumnWidth(column, columns[column].width);
        QTableView::setColumnHidden(column, columns[column].hidden);
    }
}

const QList<TextGrid::Column>& TextGrid::columns() const
{
    return m_model->columns();
}

int TextGrid::columnCount() const
{
    return m_model->columnCount();
}

void TextGrid::setHeaderText(int column, const QString& text)
{
    m_model->setHeaderText(column, text);
    // A translation longer than the designed width widens its column rather than being cut.
    setColumnWidth(column,
                   std::max(columns()[column].width, horizontalHeader()->sectionSizeHint(column)));
}

void TextGrid::setHeaderHint(int column, const QString& hint)
{
    m_model->setHeaderHint(column, hint);
}

void TextGrid::setColumnHidden(int column, bool hidden)
{
    m_model->setColumnHidden(column, hidden);
    QTableView::setColumnHidden(column, hidden);
}

int TextGrid::rowCount() const
{
    return m_model->rowCount();
}

void TextGrid::setRowCount(int rows)
{
    m_model->setRowCount(rows);
}

QString TextGrid::cell(int row, int column) const
{
    return m_model->cell(row, column);
}

void TextGrid::setCell(int row, int column, const QString& text)
{
    m_model->setCell(row, column, text);
}

QStringList TextGrid::rowTexts(int row) const
{
    return m_model->rowTexts(row);
}

void TextGrid::setRowTexts(int row, const QStringList& texts)
{
    m_model->setRowTexts(row, texts);
}

const QList<QStringList>& TextGrid::rows() const
{
    return m_model->rows();
}

void TextGrid::setRows(const QList<QStringList>& rows)
{
    m_model->setRows(rows);
}

void TextGrid::setRowSource(std::shared_ptr<GridRowSource> source)
{
    m_model->setRowSource(std::move(source));
}

void TextGrid::refreshRows()
{
    m_model->sourceChanged();
}

void TextGrid::setCellEditable(int row, int column, bool editable)
{
    m_model->setCellEditable(row, column, editable);
}

void TextGrid::setRowEditable(int row, bool editable)
{
    m_model->setRowEditable(row, editable);
}

void TextGrid::setCellColour(int row, int column, const QColor& colour)
{
    m_model->setCellColour(row, column, colour);
}

void TextGrid::setRowColour(int row, const QColor& colour)
{
    m_model->setRowColour(row, colour);
}

bool TextGrid::rowSelection() const
{
    return selectionBehavior() == QAbstractItemView::SelectRows;
}

void TextGrid::setRowSelection(bool on)
{
    setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
}

int TextGrid::currentRow() const
{
    return currentIndex().row();
}

int TextGrid::currentColumn() const
{
    return currentIndex().column();
}

void TextGrid::setCurrentCell(int row, int column)
{
    setCurrentIndex(m_model->index(row, column));
}

void TextGrid::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ShiftModifier) {
            selectionModel()->select(current, QItemSelectionModel::ClearAndSelect |
                                                  QItemSelectionModel::Rows);
            return event->accept();
        }
        if (event->matches(QKeySequence::Copy)) {
            currentRowSelected() ? Q_EMIT copyRowsRequested() : copyCell();
            return event->accept();
        }
        if (event->matches(QKeySequence::Paste)) {
            currentRowSelected() ? Q_EMIT pasteRowsRequested() : pasteIntoCell();
            return event->accept();
        }
        const bool dropDown =
            (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier) ||
            (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
        if (dropDown) {
            Q_EMIT dropDownRequested(current.row(), current.column());
            return event->accept();
        }
    }

    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!enter || state() == QAbstractItemView::EditingState) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (m_enterMoves && currentColumn() > 0) {
        moveToNextField();
        event->accept();
    } else if (current.isValid() && edit(current, QAbstractItemView::EditKeyPressed, event)) {
        event->accept();
    } else {
        // A cell without an editor leaves Enter to the window: in a list to choose from, Enter
        // chooses the current row.
        event->ignore();
    }
}

void TextGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab in an editor keeps the text and leaves the grid, as Tab on a cell does.
    const bool tab = hint == QAbstractItemDelegate::EditNextItem ||
                     hint == QAbstractItemDelegate::EditPreviousItem;
    QTableView::closeEditor(editor, tab ? QAbstractItemDelegate::NoHint : hint);
    if (tab)
        focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
    // The delegate ends an edit with this hint exactly when Enter was pressed in the editor.
    if (hint == QAbstractItemDelegate::SubmitModelCache && m_enterMoves && currentColumn() > 0)
        moveToNextField();
}

// Read-only lists select whole rows anyway: there Ctrl+C copies the cell.
bool TextGrid::currentRowSelected() const
{
    return !rowSelection() && selectionModel()->isRowSelected(currentRow(), QModelIndex());
}

void TextGrid::copyCell() const
{
    QGuiApplication::clipboard()->setText(cell(currentRow(), currentColumn()));
}

// As if the user had typed the text into the cell's editor: a list takes one of its items only.
void TextGrid::pasteIntoCell()
{
    const QModelIndex index = currentIndex();
    if (!(index.flags() & Qt::ItemIsEditable))
        return;
    const QString text = QGuiApplication::clipboard()->text().section(u'\n', 0, 0).remove(u'\r');
    const Column& column = columns()[index.column()];
    if (column.editor == Editor::List && !column.items.contains(text))
        return;
    m_model->setData(index, text);
}

void TextGrid::moveToNextField()
{
    const auto firstShownFrom = [this](int column) {
        while (column < columnCount() && isColumnHidden(column))
            ++column;
        return column < columnCount() ? column : -1;
    };
    int row = currentRow();
    int column = firstShownFrom(currentColumn() + 1);
    if (column < 0) {
        // The last row goes round to the first, as the lists are filled top to bottom.
        column = firstShownFrom(1);
        row = row + 1 < rowCount() ? row + 1 : 0;
    }
    if (column >= 0)
        setCurrentCell(row, column);
}

void TextGrid::fitColumn(int column)
{
    if (m_headerFits)
        resizeColumnToContents(column);
}

void TextGrid::applyRowHeight()
{
    // About 20 pixels for Verdana 8 pt, growing with a larger font.
    const int height = qMax(20, fontMetrics().height() + 7);
    for (QHeaderView* header : {verticalHeader(), horizontalHeader()})
        header->setMinimumSectionSize(qMin(header->minimumSectionSize(), height));
    verticalHeader()->setDefaultSectionSize(height);
    horizontalHeader()->setFixedHeight(height + 2);
    // Pictures of a row source fill the row with a small margin.
    setIconSize(QSize(height - 4, height - 4));
}

void TextGrid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        applyRowHeight();
    QTableView::changeEvent(event);
}
