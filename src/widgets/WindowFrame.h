#pragma once

#include <QDialog>

class PictureButton;
class QLabel;
class QTabWidget;
class TextTable;
class WindowUndo;

// The frame of every modal window: the 69-pixel header band P_Title with L_SW_Code and L_SW_Desc,
// the content between, and the 40-pixel button band P_Button with Btn_OK and Btn_Cancel. Btn_OK
// runs Btn_OKClick (by default: close with OK), Btn_Cancel closes with Cancel. Every opening
// places the window as WindowPlacement says: where it was, or centred, and within the screen.
//
// Keys of every window: Ctrl+Return presses OK from anywhere in it; Escape closes it as Cancel
// does, but asks first while the window holds edits that OK would keep (unsavedEditsQuestion).
class WindowFrame : public QDialog {
    Q_OBJECT
public:
    static constexpr int TitleHeight = 69;
    static constexpr int ButtonBandHeight = 40;

    WindowFrame(QWidget* parent, const QString& swCode);

protected:
    // The area between the two bands, for the window's own controls.
    QWidget* content() const { return m_content; }

    // Fixed client size, or an initial size the user may change (and maximise). Either is the
    // preferred size: a smaller screen shrinks the window.
    enum class Sizing { Fixed, Resizable };
    void setClientSize(int width, int height, Sizing sizing);

    virtual void Btn_OKClick();

    // For windows that choose an entry (a new name, a row of a list): Enter in a field presses
    // Btn_OK. Elsewhere Enter does only what the field under the focus does with it.
    void enterPressesOk();
    // For windows whose OK saves a file: Ctrl+S presses OK as well.
    void okSavesFile();
    // The window's pages: Ctrl+Tab and Ctrl+PageDown show the next one, Ctrl+Shift+Tab and
    // Ctrl+PageUp the previous one, from anywhere in the window (round at the ends).
    void setPageControl(QTabWidget* pages);
    // The question Escape asks while the window holds edits that OK would keep; empty (the
    // default) when it holds none, and Escape closes at once. Cancel never asks: the user chose it.
    virtual QString unsavedEditsQuestion() const { return {}; }

    // At every opening and closing of the window, not when the platform hides it for a
    // minimising and shows it again: what the user typed meanwhile stays.
    virtual void opening() {}
    virtual void closing() {}

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // A further button of the band, after those already there.
    PictureButton* addButton(const char* objectName, const QString& iconName);
    // The window's undo and redo: their buttons Btn_Undo and Btn_Redo, after those already in
    // the band, and their keys. Once per window.
    WindowUndo* addUndo(const TextTable& texts);

    QWidget* P_Title;
    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QWidget* P_Button;
    PictureButton* Btn_OK;
    PictureButton* Btn_Cancel;

private:
    void addShortcut(const QKeySequence& keys, void (WindowFrame::*action)());
    void pressOk();
    void showNextPage();
    void showPreviousPage();

    QWidget* m_content;
    QTabWidget* m_pages = nullptr;
};
