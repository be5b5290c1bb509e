/*
 * Edits and draws the cells of a TextGrid from what the model answers for each cell: EditorRole
 * picks the editor, ItemsRole fills a drop-down, and EditRole holds the text. Text cells get a
 * frameless line edit, and List and EditableList cells get a frameless combo box whose pick is
 * committed at once through commitChoice. Check-box and read-only cells get no editor. Check-box
 * cells are drawn here as a style indicator, on when the text is "Y", and editorEvent toggles them
 * by writing "N" or "Y" through setData. Every paint ends with paintCurrentFrame, which frames
 * only the view's current index.
 */
#include "widgets/TextGridDelegate.h"

#include "widgets/TextGridColumn.h"
#include "widgets/TextGridModel.h"
#include "widgets/WindowLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {
using Editor = TextGridColumn::Editor;

// Pen of the double frame drawn while the grid has the focus; the grey one below is drawn dotted
// while it does not.
const QColor FocusedFrame{0, 0, 0};
const QColor UnfocusedFrame{128, 128, 128};

// An index with no int under EditorRole reads as 0, which is Editor::Text.
Editor editorOf(const QModelIndex& index)
{
    return Editor(index.data(TextGridModel::EditorRole).toInt());
}

// An option without a widget, such as one built outside a view, falls back to the application's
// style.
QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// The indicator size comes from the style's metrics and is centred in the cell; paintCheckBox
// draws the box there, and sizeHint derives the cell's size from it.
QRect indicatorRect(const QStyleOptionViewItem& option)
{
    QStyle* style = styleOf(option);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}
} // namespace

TextGridDelegate::TextGridDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{}

// Returning nullptr for CheckBox and ReadOnly means the view opens no editor; check boxes change
// in editorEvent instead.
QWidget* TextGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex& index) const
{
    switch (editorOf(index)) {
    case Editor::Text: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(false);
        return edit;
    }
    case Editor::List:
    case Editor::EditableList: {
        auto* box = new QComboBox(parent);
        box->setFrame(false);
        // The choices are read from the model each time an editor opens, so a changed items list
        // shows on the next edit.
        box->addItems(index.data(TextGridModel::ItemsRole).toStringList());
        if (editorOf(index) == Editor::EditableList) {
            box->setEditable(true);
            // The typed text goes into the cell, never into the list of choices.
            box->setInsertPolicy(QComboBox::NoInsert);
        }
        // activated fires only on the user's pick, not on setCurrentIndex in setEditorData, so
        // loading the cell's text commits nothing.
        connect(box, &QComboBox::activated, this, &TextGridDelegate::commitChoice);
        return box;
    }
    case Editor::CheckBox:
    case Editor::ReadOnly:
        break;
    }
    return nullptr;
}

void TextGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        edit->setText(text);
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // findText gives -1 for a text that is not among the items, which leaves a plain List box
        // with no choice; an editable box still shows the text.
        box->setCurrentIndex(box->findText(text));
        if (box->isEditable())
            box->setEditText(text);
    }
}

void TextGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
        // Goes through setData with EditRole, so the model's editability check and cellEdited
        // apply to typed text too.
        model->setData(index, edit->text());
    } else if (auto* box = qobject_cast<QComboBox*>(editor)) {
        // A text that is not among the items stays until the user picks one.
        if (box->isEditable() || box->currentIndex() >= 0)
            model->setData(index, box->currentText());
    }
}

void TextGridDelegate::commitChoice()
{
    // The sender is the combo box that emitted activated; commitData makes the view call
    // setModelData with it.
    if (auto* editor = qobject_cast<QWidget*>(sender()))
        Q_EMIT commitData(editor);
}

void TextGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    // The current cell gets a frame of its own below, whatever the style draws for focus.
    QStyleOptionViewItem plain = option;
    plain.state &= ~QStyle::State_HasFocus;
    if (editorOf(index) == Editor::CheckBox)
        paintCheckBox(painter, plain, index);
    else
        QStyledItemDelegate::paint(painter, plain, index);
    // Gets the original option, with its focus flag, which decides between the strong and the
    // dotted frame.
    paintCurrentFrame(painter, option, index);
}

void TextGridDelegate::paintCheckBox(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const
{
    QStyleOptionViewItem cell = option;
    // Check-box columns answer no DisplayRole, so drawing the item gives its background and
    // selection without a letter.
    initStyleOption(&cell, index);
    QStyle* style = styleOf(cell);
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, cell.widget);

    QStyleOptionViewItem box = cell;
    box.rect = indicatorRect(cell);
    // The indicator shows neither selection nor focus, and only "Y" turns it on: an empty cell or
    // any other text draws it off.
    box.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
    box.state |=
        index.data(Qt::EditRole).toString() == u"Y"_s ? QStyle::State_On : QStyle::State_Off;
    // A box the user cannot change looks disabled, with a grey inside that stands out from
    // the window's near-white: the styles fill it with the base or the window colour.
    if (!(index.flags() & Qt::ItemIsUserCheckable)) {
        box.state &= ~QStyle::State_Enabled;
        box.palette.setCurrentColorGroup(QPalette::Disabled);
        for (const QPalette::ColorRole inside :
             {QPalette::Base, QPalette::Window, QPalette::Button})
            box.palette.setColor(QPalette::Disabled, inside, WindowLook::FrameSilver);
        for (const QPalette::ColorRole mark : {QPalette::Text, QPalette::WindowText})
            box.palette.setColor(QPalette::Disabled, mark, WindowLook::LabelGrey);
    }
    // The style may fill the indicator from the palette set above; a user-checkable box keeps the
    // cell's palette.
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, cell.widget);
}

// The keyboard's place in the grid: a strong frame while the grid has the focus (the view marks
// the current cell State_HasFocus then), a thin dotted one while the focus is elsewhere.
void TextGridDelegate::paintCurrentFrame(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index)
{
    // Only the view's current index gets a frame; an option whose widget is no item view draws
    // none.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view || view->currentIndex() != index)
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (option.state & QStyle::State_HasFocus) {
        // drawRect with a 1-pixel pen covers one pixel past the width and height, so the rect is
        // shrunk by one to stay inside the cell. The second rect, one pixel in, makes the frame 2
        // pixels thick: for a 64x20 cell at 0,0 the lines run at x 0 and 63, then at 1 and 62.
        const QRect frame = option.rect.adjusted(0, 0, -1, -1);
        painter->setPen(QPen(FocusedFrame, 1));
        painter->drawRect(frame);
        painter->drawRect(frame.adjusted(1, 1, -1, -1));
    } else {
        painter->setPen(QPen(UnfocusedFrame, 1, Qt::DotLine));
        // Inset one pixel further on every side, the dotted frame sits just inside where the
        // strong one would be.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

QSize TextGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (editorOf(index) != Editor::CheckBox)
        return QStyledItemDelegate::sizeHint(option, index);
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // A check-box cell asks for the indicator plus 8 pixels of width and 4 of height; a 13x13
    // indicator gives 21x17.
    return indicatorRect(cell).size() + QSize(8, 4);
}

bool TextGridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (editorOf(index) != Editor::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    // A locked or ReadOnly check box changes nothing, and returning false leaves the event to the
    // view.
    if (!(index.flags() & Qt::ItemIsUserCheckable))
        return false;
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The view sends the release only when the press was on the same cell.
        toggle = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                 option.rect.contains(static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only Space and Select toggle; other keys go on to the view.
        toggle = key->key() == Qt::Key_Space || key->key() == Qt::Key_Select;
        break;
    }
    default:
        break;
    }
    if (!toggle)
        return false;
    // The new value comes from the current text, so an empty cell counts as unchecked and becomes
    // "Y". The result is setData's, false when the model refuses the write.
    const bool checked = index.data(Qt::EditRole).toString() == u"Y"_s;
    return model->setData(index, checked ? u"N"_s : u"Y"_s);
}
