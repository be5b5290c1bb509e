#pragma once

#include <QObject>
#include <QUndoStack>

class PictureButton;
class QUndoCommand;
class QWidget;
class TextTable;

// The undo and redo of one editing window: its stack of steps, the Undo and Redo buttons of its
// band, and the keys Ctrl+Z (undo), Ctrl+Y and Ctrl+Shift+Z (redo) from anywhere in it. While a
// text box or an open cell editor holds the focus, the keys are that editor's own undo and redo.
// A button is enabled only while there is a step to take; its hint names the step.
class WindowUndo final : public QObject {
    Q_OBJECT
public:
    WindowUndo(QWidget* window, PictureButton* undoButton, PictureButton* redoButton,
               const TextTable& texts);
    ~WindowUndo() override;

    QUndoStack& stack() { return m_stack; }

    // As QUndoStack::push. A window pushes a step after it has made the change; the steps'
    // redo takes the window to the state after it.
    void push(QUndoCommand* step);
    // Each opening of the window starts with nothing to undo.
    void clear();

    // The buttons' captions and hints in the present language.
    void Set_Lang();

Q_SIGNALS:
    // After each push, undo, redo or clear.
    void stepped();

private:
    void showSteps();

    const TextTable& m_texts;
    QUndoStack m_stack;
    PictureButton* m_undoButton;
    PictureButton* m_redoButton;
};
