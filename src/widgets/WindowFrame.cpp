/*
 * Builds the frame shared by dialog windows: a title band with code and description labels, a
 * content widget that takes all extra height, and a button band with OK and Cancel on the right.
 * OK runs Btn_OKClick, which accepts, and Cancel rejects. Ctrl+Return and Ctrl+Enter, and Save
 * after okSavesFile, go through pressOk. After setPageControl, Ctrl+Tab and Ctrl+PageDown step
 * forward through the visible, enabled pages, and Ctrl+Shift+Tab and Ctrl+PageUp step back. Escape
 * asks unsavedEditsQuestion first, and a show or hide made by the program restores placement and
 * calls opening or closing.
 */
#include "widgets/WindowFrame.h"

#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowLook.h"
#include "widgets/WindowPlacement.h"
#include "widgets/WindowUndo.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// Fixed in height, so resizing the window changes only the content between the bands.
QWidget* makeBand(QWidget* parent, const char* objectName, int height)
{
    auto* band = new QWidget(parent);
    band->setObjectName(QString::fromLatin1(objectName));
    band->setFixedHeight(height);
    return band;
}
} // namespace

WindowFrame::WindowFrame(QWidget* parent, const QString& swCode)
    : QDialog(parent)
    , P_Title(makeBand(this, "P_Title", TitleHeight))
    , L_SW_Code(WindowLook::makeCodeLabel(P_Title))
    , L_SW_Desc(WindowLook::makeDescLabel(P_Title))
    , P_Button(makeBand(this, "P_Button", ButtonBandHeight))
    , Btn_OK(new PictureButton(P_Button, "Btn_OK", QStringLiteral("ok")))
    , Btn_Cancel(new PictureButton(P_Button, "Btn_Cancel", QStringLiteral("cancel")))
    , m_content(new QWidget(this))
{
    WindowLook::apply(this);
    // Removes the title bar's "?" button.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    L_SW_Code->setText(swCode);

    auto* buttons = new QHBoxLayout(P_Button);
    buttons->setContentsMargins(8, 6, 8, 6);
    buttons->addStretch();
    for (PictureButton* button : {Btn_OK, Btn_Cancel}) {
        button->setMinimumWidth(96);
        buttons->addWidget(button);
    }

    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    frame->addWidget(P_Title);
    frame->addWidget(m_content, 1);
    frame->addWidget(P_Button);

    connect(Btn_OK, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Return and the keypad's Enter are different keys, so each gets its own shortcut.
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), &WindowFrame::pressOk);
    addShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), &WindowFrame::pressOk);
}

void WindowFrame::addShortcut(const QKeySequence& keys, void (WindowFrame::*action)())
{
    // The shortcut is a child of the window, lives as long as the window and acts while the window
    // is active.
    connect(new QShortcut(keys, this), &QShortcut::activated, this, action);
}

void WindowFrame::okSavesFile()
{
    addShortcut(QKeySequence::Save, &WindowFrame::pressOk);
}

void WindowFrame::setPageControl(QTabWidget* pages)
{
    // One page control per window; a second call would register every key twice.
    Q_ASSERT(!m_pages);
    m_pages = pages;
    for (const QKeySequence& keys :
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)})
        addShortcut(keys, &WindowFrame::showNextPage);
    // Ctrl+Shift+Tab can arrive as Backtab, so both sequences are bound.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
                                     QKeySequence(Qt::CTRL | Qt::Key_PageUp)})
        addShortcut(keys, &WindowFrame::showPreviousPage);
}

// The edit under way in a field or cell is committed as a click on OK would: by taking the focus.
void WindowFrame::pressOk()
{
    // A shortcut does nothing while OK is hidden or disabled, as a click could not reach it
    // either.
    if (!Btn_OK->isVisible() || !Btn_OK->isEnabled())
        return;
    Btn_OK->setFocus(Qt::ShortcutFocusReason);
    Btn_OK->click();
}

void WindowFrame::showNextPage()
{
    const int count = m_pages->count();
    // Tries at most count-1 other pages, wrapping around: with 4 pages and page 3 current it tries
    // 0, 1 and 2. If none is visible and enabled, the current page stays.
    for (int step = 1; step < count; ++step) {
        const int page = (m_pages->currentIndex() + step) % count;
        if (m_pages->isTabVisible(page) && m_pages->isTabEnabled(page))
            return m_pages->setCurrentIndex(page);
    }
}

void WindowFrame::showPreviousPage()
{
    const int count = m_pages->count();
    for (int step = 1; step < count; ++step) {
        // Adding count keeps the value non-negative before %, so from page 0 of 4 it tries 3, 2
        // and 1.
        const int page = (m_pages->currentIndex() - step + count) % count;
        if (m_pages->isTabVisible(page) && m_pages->isTabEnabled(page))
            return m_pages->setCurrentIndex(page);
    }
}

void WindowFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        const QString question = unsavedEditsQuestion();
        // Asks only when unsavedEditsQuestion gives a question; when the answer is false the key
        // is accepted here and never reaches QDialog, so the window stays open.
        if (!question.isEmpty() && !MessageBox::question(this, question))
            return event->accept();
    }
    QDialog::keyPressEvent(event);
}

void WindowFrame::setClientSize(int width, int height, Sizing sizing)
{
    if (sizing == Sizing::Fixed) {
        // The user cannot resize the window.
        setFixedSize(width, height);
    } else {
        // A window of grids or pages may also fill the screen.
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        // The given size is both the start size and the smallest.
        setMinimumSize(width, height);
        resize(width, height);
    }
}

PictureButton* WindowFrame::addButton(const char* objectName, const QString& iconName)
{
    // Added at the end of the button band's layout, so after OK, Cancel and any button added
    // before.
    auto* button = new PictureButton(P_Button, objectName, iconName);
    button->setMinimumWidth(96);
    P_Button->layout()->addWidget(button);
    return button;
}

WindowUndo* WindowFrame::addUndo(const TextTable& texts)
{
    // At most one undo and redo pair per window.
    Q_ASSERT(!findChild<WindowUndo*>());
    PictureButton* undo = addButton("Btn_Undo", QStringLiteral("undo"));
    PictureButton* redo = addButton("Btn_Redo", QStringLiteral("redo"));
    return new WindowUndo(this, undo, redo, texts);
}

void WindowFrame::enterPressesOk()
{
    // Makes OK the dialog's default button, which QDialog presses on Enter.
    Btn_OK->setDefault(true);
}

void WindowFrame::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Not when the platform shows it again after a minimising.
    if (event->spontaneous())
        return;
    // Runs on each show the program makes, before opening().
    WindowPlacement::open(this);
    opening();
}

void WindowFrame::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // closing() only for a hide the program makes, matching showEvent.
    if (!event->spontaneous())
        closing();
}

void WindowFrame::Btn_OKClick()
{
    accept();
}
