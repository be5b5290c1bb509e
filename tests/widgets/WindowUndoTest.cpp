/*
 * Tests the window-level undo of WindowUndo and the StateStep commands pushed onto its stack. A
 * fresh UndoWindow is built for each test, then shown and activated so that key clicks reach the
 * focused widget. Each step holds a before and an after value and a setter lambda that writes one
 * of them back into the window's count or name. The tests check the undo and redo buttons'
 * tooltips and enabled state, the Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z keys inside and outside editors,
 * the merging of typing steps and the stepped signal. The last two tests drive StateStep on a bare
 * QUndoStack.
 */
#include "widgets/WindowUndo.h"
#include "widgets/StateStep.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowFrame.h"

#include "support/TestSupport.h"
#include "texts/TextTable.h"
#include "widgets/PictureButton.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A window with a counter that its button steps up (one step "add N" each click), a name
// field whose typing is one merged step, and the editors whose own undo the keys must reach.
class UndoWindow final : public WindowFrame {
public:
    // Members are initialised in declaration order, which matches this list, so undo exists before
    // any widget. The grid is created without a parent and is reparented when the layout adds it.
    explicit UndoWindow(const TextTable& texts)
        : WindowFrame(nullptr, u"T"_s)
        , undo(addUndo(texts))
        , box(new QPushButton(u"add"_s, content()))
        , name(new QLineEdit(content()))
        , line(new QLineEdit(content()))
        , plain(new QPlainTextEdit(content()))
        , rich(new QTextEdit(content()))
        , combo(new QComboBox(content()))
        , grid(new TextGrid)
    {
        // An editable combo has a lineEdit(), which the editor tests type into.
        combo->setEditable(true);
        // One column and two rows make sure cell (0,0) exists for the F2 editor case.
        grid->setColumns({TextGridColumn{}});
        grid->setRowCount(2);
        auto* layout = new QVBoxLayout(content());
        for (QWidget* widget :
             std::initializer_list<QWidget*>{box, name, line, plain, rich, combo, grid})
            layout->addWidget(widget);
        // Each click raises count first and then pushes a step named after the new value, with an
        // empty Merge so clicks never merge. For example, the third click pushes "add 3" with
        // before 2 and after 3.
        connect(box, &QPushButton::clicked, this, [this] {
            const int before = count++;
            push(u"add %1"_s.arg(count), before, count, {});
        });
        // textEdited fires only for user edits and not for setText, so the step's setter restoring
        // the text does not push again. The shared merge id and key fold consecutive typing into
        // one step, and shownName supplies its before value.
        connect(name, &QLineEdit::textEdited, this, [this](const QString& text) {
            push(u"name"_s, shownName, text, {1, u"name"_s});
            shownName = text;
        });
        setClientSize(600, 700, Sizing::Fixed);
        undo->Set_Lang();
    }

    // Adds an int step whose setter writes only count.
    void push(const QString& text, int before, int after, StateStep<int>::Merge merge)
    {
        undo->push(new StateStep<int>(
            text, before, after, [this](int n) { count = n; }, std::move(merge)));
    }
    // Adds a text step. Its setter updates shownName before setText, so typing after an undo or
    // redo takes the restored text as its before value.
    void push(const QString& text, QString before, QString after, StateStep<QString>::Merge merge)
    {
        undo->push(new StateStep<QString>(
            text, std::move(before), std::move(after),
            [this](const QString& shown) {
                shownName = shown;
                name->setText(shown);
            },
            std::move(merge)));
    }

    // Looks the button up by object name and returns null when none matches, which the caller
    // asserts against.
    PictureButton* button(const char* objectName) const
    {
        return findChild<PictureButton*>(QString::fromLatin1(objectName));
    }

    WindowUndo* undo;
    QPushButton* box;
    QLineEdit* name;
    QLineEdit* line;
    QPlainTextEdit* plain;
    QTextEdit* rich;
    QComboBox* combo;
    TextGrid* grid;
    // Changed only through the "add" steps and their setter.
    int count = 0;
    // The text recorded by the last name step or restored by its setter.
    QString shownName;
};

class WindowUndoTest : public testing::Test {
protected:
    // The window must be active for setFocus and key clicks to land; the ASSERT ends the test
    // early if it never becomes active.
    void SetUp() override
    {
        texts.Fill_Default_Texts();
        window = std::make_unique<UndoWindow>(texts);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Sends the key to whatever has focus, the same as a user pressing it, so both shortcuts and
    // editors get their chance.
    void keys(QKeyCombination combination)
    {
        QTest::keyClick(QApplication::focusWidget(), combination.key(),
                        combination.keyboardModifiers());
    }
    void addSteps(int n)
    {
        for (int i = 0; i < n; ++i)
            QTest::mouseClick(window->box, Qt::LeftButton);
    }

    TextTable texts;
    std::unique_ptr<UndoWindow> window;
};

// The cases run in order on one window, and each builds on the state left by the one before. For
// example, two clicks give count 2, the first undo gives 1 with "add 2" to redo, and clear empties
// both hints while count stays 2.
TEST_F(WindowUndoTest, ButtonsAreEnabledOnlyWithAStepAndTheirHintsNameIt)
{
    PictureButton* undo = window->button("Btn_Undo");
    PictureButton* redo = window->button("Btn_Redo");
    ASSERT_TRUE(undo && redo);
    EXPECT_EQ(undo->text(), u"Undo"_s);
    EXPECT_EQ(redo->text(), u"Redo"_s);

    struct Case {
        const char* what;
        std::function<void()> act;
        int count;
        QString undoHint;
        QString redoHint;
    };
    const std::vector<Case> cases{
        {"at the start", [] {}, 0, u"Nothing to undo (Ctrl+Z)"_s,
         u"Nothing to redo (Ctrl+Y, Ctrl+Shift+Z)"_s},
        {"two steps", [this] { addSteps(2); }, 2, u"Undo: add 2 (Ctrl+Z)"_s,
         u"Nothing to redo (Ctrl+Y, Ctrl+Shift+Z)"_s},
        {"undo button", [undo] { QTest::mouseClick(undo, Qt::LeftButton); }, 1,
         u"Undo: add 1 (Ctrl+Z)"_s, u"Redo: add 2 (Ctrl+Y, Ctrl+Shift+Z)"_s},
        {"undo button again", [undo] { QTest::mouseClick(undo, Qt::LeftButton); }, 0,
         u"Nothing to undo (Ctrl+Z)"_s, u"Redo: add 1 (Ctrl+Y, Ctrl+Shift+Z)"_s},
        {"redo button", [redo] { QTest::mouseClick(redo, Qt::LeftButton); }, 1,
         u"Undo: add 1 (Ctrl+Z)"_s, u"Redo: add 2 (Ctrl+Y, Ctrl+Shift+Z)"_s},
        {"a new step drops the redo", [this] { addSteps(1); }, 2, u"Undo: add 2 (Ctrl+Z)"_s,
         u"Nothing to redo (Ctrl+Y, Ctrl+Shift+Z)"_s},
        {"clear", [this] { window->undo->clear(); }, 2, u"Nothing to undo (Ctrl+Z)"_s,
         u"Nothing to redo (Ctrl+Y, Ctrl+Shift+Z)"_s},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(window->count, c.count) << c.what;
        EXPECT_EQ(undo->toolTip(), c.undoHint) << c.what;
        EXPECT_EQ(redo->toolTip(), c.redoHint) << c.what;
        // The buttons' enabled state must follow the stack and agree with the "Nothing" wording of
        // the hints.
        EXPECT_EQ(undo->isEnabled(), window->undo->stack().canUndo()) << c.what;
        EXPECT_EQ(redo->isEnabled(), window->undo->stack().canRedo()) << c.what;
        EXPECT_EQ(undo->isEnabled(), !c.undoHint.startsWith(u"Nothing"_s)) << c.what;
        EXPECT_EQ(redo->isEnabled(), !c.redoHint.startsWith(u"Nothing"_s)) << c.what;
    }
}

// The focus sits on a plain button, so the window takes the keys. Count goes 3, 2, 1, 2, 3 and
// then stays 3, since the redo side is empty.
TEST_F(WindowUndoTest, KeysUndoAndRedoFromAnywhereButAnEditor)
{
    addSteps(3);
    window->box->setFocus();
    struct Case {
        QKeyCombination key;
        int count;
    };
    const std::vector<Case> cases{
        {Qt::CTRL | Qt::Key_Z, 2},
        {Qt::CTRL | Qt::Key_Z, 1},
        {Qt::CTRL | Qt::Key_Y, 2},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, 3},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Z, 3}, // nothing left to redo
        {Qt::CTRL | Qt::Key_Z, 2},
    };
    for (const Case& c : cases) {
        keys(c.key);
        EXPECT_EQ(window->count, c.count) << QKeySequence(c.key).toString().toStdString();
    }
}

// While a text box or a cell editor holds the focus, the keys undo and redo its typing and leave
// the window's steps alone.
TEST_F(WindowUndoTest, AnEditorWithTheFocusKeepsTheKeysForItsOwnUndo)
{
    struct Case {
        const char* editor;
        std::function<QWidget*()> focus;       // gives the focus, returns the editor
        std::function<QString(QWidget*)> text; // the editor's text
    };
    // Shared by the line edit and the combo, whose editor is a QLineEdit.
    const auto lineText = [](QWidget* w) { return qobject_cast<QLineEdit*>(w)->text(); };
    const std::vector<Case> cases{
        {"line edit", [this] { return window->line; }, lineText},
        {"plain text edit", [this] { return window->plain; },
         [](QWidget* w) { return qobject_cast<QPlainTextEdit*>(w)->toPlainText(); }},
        {"text edit", [this] { return window->rich; },
         [](QWidget* w) { return qobject_cast<QTextEdit*>(w)->toPlainText(); }},
        {"editable combo", [this] { return window->combo->lineEdit(); }, lineText},
        {"grid's open editor",
         [this]() -> QWidget* {
             // F2 opens the cell's editor, which takes the focus, so focusWidget() returns it; the
             // text lambda gives an empty string if it is not a QLineEdit.
             window->grid->setFocus();
             window->grid->setCurrentCell(0, 0);
             QTest::keyClick(window->grid, Qt::Key_F2);
             return QApplication::focusWidget();
         },
         [](QWidget* w) {
             return qobject_cast<QLineEdit*>(w) ? qobject_cast<QLineEdit*>(w)->text() : QString();
         }},
    };
    addSteps(2);
    for (const Case& c : cases) {
        QWidget* editor = c.focus();
        ASSERT_TRUE(editor) << c.editor;
        editor->setFocus();
        // Only these editor kinds are expected; any other focus target stops the test.
        ASSERT_TRUE(qobject_cast<QLineEdit*>(editor) || editor == window->plain ||
                    editor == window->rich)
            << c.editor;
        QTest::keyClicks(editor, u"xy"_s);
        ASSERT_EQ(c.text(editor), u"xy"_s) << c.editor;

        // Each key acts on the editor's own typing. Count staying at 2 and the stack index staying
        // at 2 show that no window step moved.
        keys(Qt::CTRL | Qt::Key_Z);
        EXPECT_EQ(c.text(editor), QString()) << c.editor;
        EXPECT_EQ(window->count, 2) << c.editor;
        keys(Qt::CTRL | Qt::Key_Y);
        EXPECT_EQ(c.text(editor), u"xy"_s) << c.editor << " Ctrl+Y";
        keys(Qt::CTRL | Qt::Key_Z);
        keys(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);
        EXPECT_EQ(c.text(editor), u"xy"_s) << c.editor << " Ctrl+Shift+Z";
        EXPECT_EQ(window->count, 2) << c.editor;
        EXPECT_EQ(window->undo->stack().index(), 2) << c.editor;
        // Moves the focus off the editor so the next case starts from the window.
        window->box->setFocus();
    }
    // Back outside the editors the keys are the window's again.
    keys(Qt::CTRL | Qt::Key_Z);
    // With the focus back on the button, Ctrl+Z undoes "add 2", taking count from 2 to 1.
    EXPECT_EQ(window->count, 1);
}

// Where the platform's key scheme does not make a key the editor's own (Ctrl+Y is not the
// editors' redo everywhere), the editor leaves it to the window: it still undoes or redoes the
// editor's typing, never a step of the window behind it.
class LeavesShortcutsToTheWindow final : public QObject {
protected:
    // Swallows ShortcutOverride so the editor cannot claim the key for itself and it goes on as a
    // shortcut; every other event passes through.
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::ShortcutOverride;
    }
};

// For each editor and each key, the editor's text must flip between empty and "xy" while count
// stays 2.
TEST_F(WindowUndoTest, KeysAnEditorLeavesToTheWindowStillActOnTheEditor)
{
    LeavesShortcutsToTheWindow filter;
    struct Case {
        const char* editor;
        QWidget* widget;
        std::function<QString()> text;
    };
    const std::vector<Case> cases{
        {"line edit", window->line, [this] { return window->line->text(); }},
        {"plain text edit", window->plain, [this] { return window->plain->toPlainText(); }},
        {"text edit", window->rich, [this] { return window->rich->toPlainText(); }},
        {"editable combo", window->combo->lineEdit(),
         [this] { return window->combo->lineEdit()->text(); }},
    };
    addSteps(2);
    for (const Case& c : cases) {
        // Installed for one editor at a time and removed after its case, so only the editor under
        // test has its override swallowed.
        c.widget->installEventFilter(&filter);
        c.widget->setFocus();
        QTest::keyClicks(c.widget, u"xy"_s);
        for (const auto& [key, text] :
             {std::pair{Qt::CTRL | Qt::Key_Z, QString()}, std::pair{Qt::CTRL | Qt::Key_Y, u"xy"_s},
              std::pair{Qt::CTRL | Qt::Key_Z, QString()},
              std::pair{Qt::CTRL | Qt::SHIFT | Qt::Key_Z, u"xy"_s}}) {
            keys(key);
            EXPECT_EQ(c.text(), text)
                << c.editor << " " << QKeySequence(key).toString().toStdString();
            EXPECT_EQ(window->count, 2) << c.editor;
        }
        c.widget->removeEventFilter(&filter);
    }
}

// "abc" merges into one step. The click's step sits between that step and "de", which is why "de"
// makes a third step.
TEST_F(WindowUndoTest, TypingInOneFieldIsOneStepAndTypingBackLeavesNone)
{
    window->name->setFocus();
    QTest::keyClicks(window->name, u"abc"_s);
    EXPECT_EQ(window->undo->stack().count(), 1);
    addSteps(1);
    window->name->setFocus();
    QTest::keyClicks(window->name, u"de"_s);
    ASSERT_EQ(window->undo->stack().count(), 3); // the button's step came between
    EXPECT_EQ(window->undo->stack().undoText(), u"name"_s);

    // Undo order: "de", then "add 1", then "abc", leaving the field empty; one redo restores "abc"
    // with count still 0.
    window->undo->stack().undo();
    EXPECT_EQ(window->name->text(), u"abc"_s);
    window->undo->stack().undo();
    window->undo->stack().undo();
    EXPECT_EQ(window->name->text(), QString());
    window->undo->stack().redo();
    EXPECT_EQ(window->name->text(), u"abc"_s);
    EXPECT_EQ(window->count, 0);

    // Typing the field back to what it was undoes nothing: the step is dropped.
    window->undo->clear();
    window->name->setFocus();
    QTest::keyClick(window->name, Qt::Key_End);
    QTest::keyClicks(window->name, u"x"_s);
    QTest::keyClick(window->name, Qt::Key_Backspace);
    EXPECT_EQ(window->undo->stack().count(), 0);
}

TEST_F(WindowUndoTest, SteppedFollowsEveryChangeOfTheStack)
{
    // Counts emissions, so each action must emit exactly one.
    QSignalSpy stepped(window->undo, &WindowUndo::stepped);
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    const std::vector<Case> cases{
        {"push", [this] { addSteps(1); }},
        {"merge",
         [this] {
             // This push and the next share merge id 1 and key 0, so the second folds into the
             // first yet still emits once.
             window->push(u"n"_s, u""_s, u"a"_s, {1, 0});
         }},
        {"merged",
         [this] {
             window->push(u"n"_s, u"a"_s, u"ab"_s, {1, 0});
         }},
        {"undo", [this] { window->undo->stack().undo(); }},
        {"redo", [this] { window->undo->stack().redo(); }},
        {"clear", [this] { window->undo->clear(); }},
        {"clear when empty", [this] { window->undo->clear(); }},
    };
    for (const Case& c : cases) {
        // Clear on an empty stack must emit as well.
        const qsizetype before = stepped.count();
        c.act();
        EXPECT_EQ(stepped.count(), before + 1) << c.what;
    }
}

// QUndoStack::push calls redo. Nothing being shown right after the push shows that the first redo
// is skipped, and undo then redo show 1 and then 2.
TEST(StateStepTest, ShowsTheStatesItHoldsButNotAtItsFirstRedo)
{
    std::vector<int> shown;
    QUndoStack stack;
    stack.push(new StateStep<int>(u"s"_s, 1, 2, [&](int n) { shown.push_back(n); }));
    EXPECT_TRUE(shown.empty());
    stack.undo();
    stack.redo();
    EXPECT_EQ(shown, (std::vector<int>{1, 2}));
}

TEST(StateStepTest, MergesOnlyTheSameIdAndKey)
{
    struct Case {
        const char* what;
        StateStep<int>::Merge first;
        StateStep<int>::Merge second;
        int steps;
    };
    // A Merge holds an id and a key, which may be text or a QPoint; an empty Merge never merges.
    const std::vector<Case> cases{
        {"same id and key", {7, u"a"_s}, {7, u"a"_s}, 1},
        {"same id, other key", {7, u"a"_s}, {7, u"b"_s}, 2},
        {"other id, same key", {7, u"a"_s}, {8, u"a"_s}, 2},
        {"no id", {}, {}, 2},
        {"cell key", {7, QPoint(3, 4)}, {7, QPoint(3, 4)}, 1},
        {"other cell", {7, QPoint(3, 4)}, {7, QPoint(4, 3)}, 2},
    };
    for (const Case& c : cases) {
        int state = 0;
        const auto show = [&](int n) { state = n; };
        QUndoStack stack;
        stack.push(new StateStep<int>(u"s"_s, 0, 1, show, c.first));
        stack.push(new StateStep<int>(u"s"_s, 1, 2, show, c.second));
        EXPECT_EQ(stack.count(), c.steps) << c.what;
        stack.undo();
        // A merged step runs from 0 to 2, so its undo shows 0; two separate steps undo only the
        // top one, back to 1.
        EXPECT_EQ(state, c.steps == 1 ? 0 : 1) << c.what;
    }
}

} // namespace
