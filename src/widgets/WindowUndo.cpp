#include "widgets/WindowUndo.h"

#include "common/TextFormat.h"
#include "texts/TextTable.h"
#include "widgets/KeyHint.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>

namespace {
const QList<QKeySequence> UndoKeys{QKeySequence(Qt::CTRL | Qt::Key_Z)};
const QList<QKeySequence> RedoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                   QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)};

// The text box or cell editor that holds the focus and keeps an undo of its own; null when the
// focus is elsewhere. Editors claim the undo keys before the window's shortcuts see them (Qt's
// ShortcutOverride); this catches those keys the platform's key scheme leaves to the window
// (Ctrl+Y is not the editors' redo everywhere), so that they still act on the editor.
QObject* focusedEditor()
{
    QWidget* focus = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return line->isReadOnly() ? nullptr : line;
    if (auto* text = qobject_cast<QTextEdit*>(focus))
        return text->isReadOnly() ? nullptr : text;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(focus))
        return plain->isReadOnly() ? nullptr : plain;
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    return nullptr;
}
} // namespace

WindowUndo::WindowUndo(QWidget* window, PictureButton* undoButton, PictureButton* redoButton,
                       const TextTable& texts)
    : QObject(window)
    , m_texts(texts)
    , m_undoButton(undoButton)
    , m_redoButton(redoButton)
{
    connect(m_undoButton, &QPushButton::clicked, &m_stack, &QUndoStack::undo);
    connect(m_redoButton, &QPushButton::clicked, &m_stack, &QUndoStack::redo);
    const auto addKeys = [this, window](const QList<QKeySequence>& keys, const char* editorSlot,
                                        void (QUndoStack::*action)()) {
        for (const QKeySequence& key : keys) {
            auto* shortcut = new QShortcut(key, window);
            connect(shortcut, &QShortcut::activated, this, [this, editorSlot, action] {
                if (QObject* editor = focusedEditor())
                    QMetaObject::invokeMethod(editor, editorSlot);
                else
                    (m_stack.*action)();
            });
        }
    };
    addKeys(UndoKeys, "undo", &QUndoStack::undo);
    addKeys(RedoKeys, "redo", &QUndoStack::redo);
    // Every change of the stack, also a merge into the last step, passes here.
    connect(&m_stack, &QUndoStack::indexChanged, this, [this] {
        showSteps();
        Q_EMIT stepped();
    });
    showSteps();
}

// The stack clears itself when destroyed, after the window's buttons are gone.
WindowUndo::~WindowUndo()
{
    m_stack.disconnect(this);
}

void WindowUndo::push(QUndoCommand* step)
{
    m_stack.push(step);
}

void WindowUndo::clear()
{
    // QUndoStack says nothing when cleared empty; the cue is given all the same.
    if (m_stack.count() > 0)
        return m_stack.clear();
    showSteps();
    Q_EMIT stepped();
}

void WindowUndo::Set_Lang()
{
    m_undoButton->setText(m_texts.text(2300));
    m_redoButton->setText(m_texts.text(2301));
    showSteps();
}

void WindowUndo::showSteps()
{
    m_undoButton->setEnabled(m_stack.canUndo());
    m_redoButton->setEnabled(m_stack.canRedo());
    m_undoButton->setToolTip(KeyHint::withKeys(
        m_stack.canUndo() ? TextFormat::printf(m_texts.text(2302), m_stack.undoText())
                          : m_texts.text(2304),
        UndoKeys));
    m_redoButton->setToolTip(KeyHint::withKeys(
        m_stack.canRedo() ? TextFormat::printf(m_texts.text(2303), m_stack.redoText())
                          : m_texts.text(2305),
        RedoKeys));
}
