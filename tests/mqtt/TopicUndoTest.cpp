// Undo and redo in the topic window and the template window, driven as a user drives them.

#include "TopicWindowFixture.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicSteps.h"
#include "mqtt/TFTopicTemplate.h"
#include "mqtt/TopicFile.h"
#include "mqtt/TopicUndoSupport.h"
#include "shell/Configurations.h"
#include "support/ModalDialog.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>
#include <random>

using namespace Qt::StringLiterals;
using namespace TopicUndoSupport;

namespace {

namespace Col = TopicColumns;

// Fixture for the topic window: SetUp writes a known topic file before each test, and the helpers
// drive the grids by keys and mouse clicks as a user would, so every change goes through the
// window's own handlers and its undo stack.
class TopicUndo : public TopicWindowFixture {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because the file written below goes to
        // state.File_MQTT_Set_Topic and the window reads that path when it opens.
        TopicWindowFixture::SetUp();

        // Two publish rows and a subscription, as a saved file brings them.
        TopicList publish(TopicListKind::Publish);
        TopicList subscribe(TopicListKind::Subscribe);
        // Both rows get QoS 1, type Int, dimension 2 and the on-change mark; Position is row * 2,
        // so row 0 gets 0 and row 1 gets 2.
        for (int row : {0, 1}) {
            publish.setCell(row, Col::Topic, u"t%1"_s.arg(row));
            publish.setCell(row, Col::QoS, u"1"_s);
            publish.setCell(row, Col::DataType, u"Int"_s);
            publish.setCell(row, Col::Dimension, u"2"_s);
            publish.setCell(row, Col::Position, u"%1"_s.arg(row * 2));
            publish.setCell(row, Col::PublishOnChange, u"Y"_s);
        }
        // Only row 0 of the subscribe list is filled, so later rows on that tab start empty and
        // can take a pasted row.
        subscribe.setCell(0, Col::Topic, u"s0"_s);
        subscribe.setCell(0, Col::QoS, u"2"_s);
        subscribe.setCell(0, Col::DataType, u"Int"_s);
        subscribe.setCell(0, Col::Dimension, u"1"_s);
        subscribe.setCell(0, Col::Position, u"0"_s);
        // Every test opens from this file, so a window closed by reject() in one loop pass reopens
        // on these same lists in the next.
        TopicFile::write(publish, subscribe, state.File_MQTT_Set_Topic);
    }

    // An ASSERT here returns only from this helper, not from the calling test, so a failed opening
    // shows up as later failures too.
    void open()
    {
        ASSERT_TRUE(window->FormShow());
        window->show();
        // The window is made active and the wait confirms it, because key clicks go to the focus
        // widget and would be lost in an inactive window.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    TextGrid* grid(const char* name) const
    {
        // Looks a child up by object name; the result is null if no child has that name.
        return window->findChild<TextGrid*>(QString::fromLatin1(name));
    }
    TextGrid* pub() const { return grid("ACG_Pub"); }
    TextGrid* sub() const { return grid("ACG_Sub"); }
    QTabWidget* tabs() const { return window->findChild<QTabWidget*>(u"PageControl1"_s); }
    QUndoStack& stack() const { return stackOf(window.get()); }

    // Static, so the same helper can click buttons in the modal template window, which is not the
    // fixture's window.
    static void click(const QWidget* parent, const char* name)
    {
        QTest::mouseClick(parent->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }
    void click(const char* name) const { click(window.get(), name); }

    static void select(TextGrid* g, int row, int column)
    {
        // The cell is made current and scrolled into view, and the grid takes focus, so that later
        // key clicks sent to the grid act on this cell.
        g->setCurrentCell(row, column);
        g->scrollTo(g->model()->index(row, column));
        g->setFocus();
    }

    // Types into a cell as a user does: select it, F2, type, Enter.
    static void typeInto(TextGrid* g, int row, int column, const QString& text)
    {
        select(g, row, column);
        // F2 opens the cell editor, which then has the focus, so the text and Return go to the
        // editor and Return commits it.
        QTest::keyClick(g, Qt::Key_F2);
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Events are processed before the caller reads the stack or the lists, so the committed
        // edit has been handled by then.
        QApplication::processEvents();
    }

    // The next (or previous) item of a list cell, chosen in its drop-down by the keyboard.
    static void choose(TextGrid* g, int row, int column, Qt::Key key)
    {
        select(g, row, column);
        QTest::keyClick(g, Qt::Key_F2);
        // The drop-down list has the focus after F2: Key_Down moves to the next item and Key_Up to
        // the previous one, and Return takes it.
        QTest::keyClick(QApplication::focusWidget(), key);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
    }

    static void tick(TextGrid* g, int row, int column)
    {
        // The cell is scrolled into view first, because visualRect gives a rectangle in the
        // viewport and the click lands at its centre.
        g->scrollTo(g->model()->index(row, column));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                          g->visualRect(g->model()->index(row, column)).center());
    }

    static void selectRow(TextGrid* g, int row)
    {
        // The row's Topic cell is made current and Shift+Space is sent, so that the keyboard Copy
        // and Paste that follow act on the whole row.
        select(g, row, Col::Topic);
        QTest::keyClick(g, Qt::Key_Space, Qt::ShiftModifier);
    }
};

// Every kind of change the topic window takes is one step: undone, the lists OK would save and
// the figure of bank 3 are those before it, with its list and cell shown; redone, those after it.
TEST_F(TopicUndo, EveryKindOfStepIsUndoneAndRedone)
{
    // name is also the text expected after "Undo: " in the button's tooltip, and tab, row and
    // column are where the undo must show the change.
    struct Case {
        const char* name;
        std::function<void()> act;
        int tab;
        int row;
        int column;
    };
    // Rows are counted from 0 in the code and from 1 in the names, so "row 3" is index 2; a typed
    // and a pasted Topic both make a step with the same name.
    const Case cases[] = {
        {"change Topic in row 3", [this] { typeInto(pub(), 2, Col::Topic, u"plant/new"_s); }, 0, 2,
         Col::Topic},
        {"change Mnemonic in row 1",
         [this] { typeInto(pub(), 0, Col::PublishMnemonic, u"Temperature"_s); }, 0, 0,
         Col::PublishMnemonic},
        {"change QoS in row 1", [this] { choose(pub(), 0, Col::QoS, Qt::Key_Down); }, 0, 0,
         Col::QoS},
        {"change OnTimer in row 2", [this] { tick(pub(), 1, Col::PublishOnTimer); }, 0, 1,
         Col::PublishOnTimer},
        {"change Template in row 1",
         [this] { typeInto(pub(), 0, Col::PublishTemplate, u"{\"v\": $VALUE$}"_s); }, 0, 0,
         Col::PublishTemplate},
        {"change Topic in row 3",
         [this] {
             // The paste goes to a selected cell with no editor open, and it yields the same kind
             // of step as typing.
             QGuiApplication::clipboard()->setText(u"pasted/topic"_s);
             select(pub(), 2, Col::Topic);
             QTest::keySequence(pub(), QKeySequence::Paste);
         },
         0, 2, Col::Topic},
        {"insert row 1",
         [this] {
             select(pub(), 0, Col::Topic);
             click("Btn_InsRow");
         },
         0, 0, Col::Topic},
        {"delete row 1",
         [this] {
             // The answer is set before the click, so the message box takes it and the row is
             // deleted without waiting for a click.
             MessageBox::setNextAnswer(MessageBox::Answer::Yes);
             select(pub(), 0, Col::Topic);
             click("Btn_DelRow");
         },
         0, 0, Col::Topic},
        {"paste row 3",
         [this] {
             // Row 3 is empty, so the paste goes ahead without an answer; in the next case row 2
             // holds t1, so Yes is set beforehand.
             select(pub(), 0, Col::Topic);
             click("Btn_CopyRow");
             select(pub(), 2, Col::Topic);
             click("Btn_PasteRow");
         },
         0, 2, Col::Topic},
        {"paste row 2",
         [this] {
             select(pub(), 0, Col::Topic);
             click("Btn_CopyRow");
             MessageBox::setNextAnswer(MessageBox::Answer::Yes);
             select(pub(), 1, Col::Topic);
             click("Btn_PasteRow");
         },
         0, 1, Col::Topic},
        {"paste row 2",
         [this] {
             // Tab 1 holds the subscribe grid; s0 is copied there and pasted into the empty row 2
             // by keyboard shortcuts, not by buttons.
             tabs()->setCurrentIndex(1);
             selectRow(sub(), 0);
             QTest::keySequence(sub(), QKeySequence::Copy);
             selectRow(sub(), 1);
             QTest::keySequence(sub(), QKeySequence::Paste);
         },
         1, 1, Col::Topic},
        {"set the template of row 2",
         [this] {
             // The action is registered before the double click, because the double click opens
             // the template window modally and the test can only act in it through this callback.
             whenModalOpens<TFTopicTemplate>([](TFTopicTemplate* t) {
                 QTest::keyClicks(t->findChild<QPlainTextEdit*>(u"RE_TopicTemplate"_s),
                                  u"$VALUE$"_s);
                 click(t, "Btn_OK");
             });
             doubleClickCell(pub(), 1, Col::PublishTemplate);
         },
         0, 1, Col::PublishTemplate},
        {"change Topic in row 2",
         [this] {
             tabs()->setCurrentIndex(1);
             typeInto(sub(), 1, Col::Topic, u"plant/set"_s);
         },
         1, 1, Col::Topic},
        {"delete row 1",
         [this] {
             tabs()->setCurrentIndex(1);
             MessageBox::setNextAnswer(MessageBox::Answer::Yes);
             select(sub(), 0, Col::Topic);
             click("Btn_DelRow");
         },
         1, 0, Col::Topic},
    };
    // Each case opens the window anew and closes it with reject(), so the stack starts at 0 and
    // "before" is the lists from SetUp.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox::clearShown();
        open();
        const Saved before = savedBy(window.get());
        ASSERT_EQ(stack().count(), 0);

        c.act();
        const Saved after = savedBy(window.get());
        // The bytes alone are compared here; the full Saved comparisons below also cover bank 3
        // and the rows past a list's end.
        EXPECT_NE(after.bytes, before.bytes) << "a change of what OK saves";
        ASSERT_EQ(stack().count(), 1);
        auto* undoButton = window->findChild<QPushButton*>(u"Btn_Undo"_s);
        EXPECT_TRUE(undoButton->isEnabled());
        EXPECT_TRUE(undoButton->toolTip().startsWith(u"Undo: "_s + QLatin1String(c.name)))
            << undoButton->toolTip().toStdString();

        // Elsewhere meanwhile: the undo shows where the step changed the lists.
        tabs()->setCurrentIndex(1 - c.tab);
        // Undo must give back all of before: the file bytes, the bank 3 text and every grid row.
        click("Btn_Undo");
        EXPECT_EQ(savedBy(window.get()), before);
        EXPECT_EQ(tabs()->currentIndex(), c.tab);
        TextGrid* shown = c.tab == 0 ? pub() : sub();
        EXPECT_EQ(shown->currentRow(), c.row);
        EXPECT_EQ(shown->currentColumn(), c.column);

        click("Btn_Redo");
        EXPECT_EQ(savedBy(window.get()), after);
        // Index 1 of a stack with one command means that the step is done again.
        EXPECT_EQ(stack().index(), 1);
        window->reject();
    }
}

// Typing in one cell is one step, also when the cell is edited again right after; the next cell,
// a check box and a row button each start a step of their own.
TEST_F(TopicUndo, TypingInOneCellIsOneStep)
{
    open();
    const Saved opening = savedBy(window.get());
    // The second typing in the same cell goes into the same step, so the count is still 1 after
    // both edits.
    typeInto(pub(), 2, Col::Topic, u"plant"_s);
    typeInto(pub(), 2, Col::Topic, u"/line4"_s);
    EXPECT_EQ(stack().count(), 1);
    const Saved typed = savedBy(window.get());

    // The mnemonic edit starts step 2 and each tick adds one more: 1 + 1 + 2 gives 4, even though
    // the second tick puts the check box back.
    typeInto(pub(), 2, Col::PublishMnemonic, u"m"_s);
    tick(pub(), 2, Col::PublishOnChange);
    tick(pub(), 2, Col::PublishOnChange);
    EXPECT_EQ(stack().count(), 4) << "a check box is a step each time";

    // In an open cell editor the keys are the editor's own: the window's steps stay.
    select(pub(), 3, Col::PublishMnemonic);
    QTest::keyClick(pub(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"abc"_s);
    // Ctrl+Z inside the open editor takes back the editor's own "abc" and leaves the window's
    // index at 4; Escape then closes the editor without a commit.
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QString());
    EXPECT_EQ(stack().index(), 4);
    QTest::keyClick(editor, Qt::Key_Escape);

    // The window's keys act while no cell editor is open.
    select(pub(), 0, Col::Topic);
    // Three undos take back the two ticks and the mnemonic, which gives "typed"; a fourth one
    // takes back the merged Topic typing.
    for (int step = 0; step < 3; ++step)
        QTest::keyClick(pub(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(savedBy(window.get()), typed);
    QTest::keyClick(pub(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(savedBy(window.get()), opening);
    EXPECT_FALSE(stack().canUndo());
}

// Copying a row changes no list, and a change that leaves the lists as they were is no step.
TEST_F(TopicUndo, WhatChangesNoListIsNoStep)
{
    open();
    select(pub(), 0, Col::Topic);
    click("Btn_CopyRow");
    // Row 20 and the rows below it are empty, so moving them down leaves the lists as they were
    // and no step is made.
    select(pub(), 20, Col::Topic);
    click("Btn_InsRow");                       // empty rows moved down over empty rows
    // Typing nothing and pressing Return closes the editor on t0 unchanged.
    typeInto(pub(), 0, Col::Topic, QString()); // the editor closed on the same text
    EXPECT_EQ(stack().count(), 0);
}

// A refused OK leaves the steps as they were; the next opening starts without any.
TEST_F(TopicUndo, RefusedOkKeepsTheStepsAndTheNextOpeningHasNone)
{
    open();
    const Saved opening = savedBy(window.get());
    typeInto(pub(), 2, Col::Topic, u"no data type"_s);
    // Row 3 has a Topic but no data type, so OK is refused and the window stays open with its
    // step.
    click("Btn_OK");
    EXPECT_TRUE(window->isVisible()) << "the check refuses the row";
    EXPECT_EQ(stack().count(), 1);
    click("Btn_Undo");
    EXPECT_EQ(savedBy(window.get()), opening);
    // The step is redone before reject(), so the reopened window's empty stack does not come from
    // an undone state.
    click("Btn_Redo");

    window->reject();
    // Any message box shown by the refused OK is cleared before the window opens again.
    MessageBox::clearShown();
    open();
    EXPECT_EQ(stack().count(), 0);
    EXPECT_FALSE(window->findChild<QPushButton*>(u"Btn_Undo"_s)->isEnabled());
    EXPECT_FALSE(window->findChild<QPushButton*>(u"Btn_Redo"_s)->isEnabled());
}

// Fifty steps of every kind at random, undone to the start, give the opening's lists; redone,
// the lists they made.
TEST_F(TopicUndo, FiftyRandomStepsUndoneGiveTheOpening)
{
    open();
    const Saved opening = savedBy(window.get());
    // The fixed seed makes the fifty steps the same in every run.
    std::mt19937 random(38);
    // The modulo gives a number from 0 to n - 1; every step uses only rows 0 to 7.
    const auto below = [&random](int n) { return int(random() % unsigned(n)); };
    const int textColumns[] = {Col::Topic, Col::Dimension, Col::Position, Col::PublishMnemonic};
    const std::function<void()> steps[] = {
        [&] { typeInto(pub(), below(8), textColumns[below(4)], u"x%1"_s.arg(below(100))); },
        [&] { tick(pub(), below(8), Col::PublishOnChange); },
        [&] { choose(pub(), below(8), Col::QoS, below(2) ? Qt::Key_Down : Qt::Key_Up); },
        [&] {
            select(pub(), below(8), Col::Topic);
            click("Btn_InsRow");
        },
        [&] {
            MessageBox::setNextAnswer(MessageBox::Answer::Yes);
            select(pub(), below(8), Col::Topic);
            click("Btn_DelRow");
        },
        [&] {
            select(pub(), below(8), Col::Topic);
            click("Btn_CopyRow");
            const int target = below(8);
            // Yes is set only when holdsText finds text in the target row, with the publish
            // check-box columns passed to it; pasting into an empty row asks nothing.
            if (GridRows::holdsText(pub()->rowTexts(target),
                                    TopicColumns::checkBoxColumns(TopicListKind::Publish)))
                MessageBox::setNextAnswer(MessageBox::Answer::Yes);
            select(pub(), target, Col::Topic);
            click("Btn_PasteRow");
        },
    };
    for (int step = 0; step < 50; ++step)
        steps[below(int(std::size(steps)))]();
    const Saved last = savedBy(window.get());
    // Some draws change no list, for example an insert over empty rows or a paste of a row onto
    // the same row, and repeated typing in one cell merges into one step, so fewer than 50 steps
    // are expected.
    EXPECT_GT(stack().count(), 30);

    select(pub(), 0, Col::Topic);
    // Undo is clicked until the stack can undo no more, which reaches the state from before the
    // first step, however many steps were merged.
    while (stack().canUndo())
        click("Btn_Undo");
    EXPECT_EQ(savedBy(window.get()), opening);
    while (stack().canRedo())
        click("Btn_Redo");
    EXPECT_EQ(savedBy(window.get()), last);
}

// Undo and redo show where a step changed the lists or the template.
TEST(TopicSteps, PlaceOfTheChange)
{
    const struct {
        const char* name;
        QString from;
        QString to;
        int cursor;
    } texts[] = {
        {"typed at the end", u"ab"_s, u"abcd"_s, 4}, {"typed inside", u"ab"_s, u"aXb"_s, 2},
        {"deleted inside", u"aXb"_s, u"ab"_s, 1},    {"one letter of a run", u"aa"_s, u"aaa"_s, 3},
        {"the same", u"ab"_s, u"ab"_s, 2},
    };
    // The expected cursor is where the change ends in the new text once the common start is taken
    // off: for "aa" to "aaa" the start "aa" is shared, so the position is 3; for "aXb" to "ab" it
    // is 1.
    for (const auto& c : texts)
        EXPECT_EQ(TopicSteps::changeEnd(c.from, c.to), c.cursor) << c.name;

    // Column 0 holds the row numbers here, as the "renumbered" case shows: a change there alone
    // gives no cell.
    const TextRows rows = GridRows::numberedRows(4, 3);
    TextRows changed = rows;
    // Cells [2][2] and [3][1] both change, and firstDifference must give the one met first in row
    // order, which is (2, 2).
    changed[2][2] = u"x"_s;
    changed[3][1] = u"y"_s;
    TextRows renumbered = rows;
    renumbered[1][0] = u"9"_s;
    const struct {
        const char* name;
        TextRows to;
        std::optional<TopicSteps::Cell> cell;
    } lists[] = {
        {"the first changed cell", changed, TopicSteps::Cell{2, 2}},
        {"the row numbers aside", renumbered, std::nullopt},
        {"the same", rows, std::nullopt},
    };
    for (const auto& c : lists) {
        const std::optional<TopicSteps::Cell> found = TopicSteps::firstDifference(rows, c.to);
        ASSERT_EQ(found.has_value(), c.cell.has_value()) << c.name;
        if (found) {
            EXPECT_EQ(found->row, c.cell->row) << c.name;
            EXPECT_EQ(found->column, c.cell->column) << c.name;
        }
    }
}

// The template window: the text it gives back to the topic window is the one before a step once
// the step is undone, and the one after it once redone.
class TemplateUndo : public TopicUndo {
protected:
    // The topic window opened on a file whose first publish row has the template.
    void openWithTemplate(const QString& shown)
    {
        // The file from SetUp is read, the template is set in publish row 0, and the file is
        // written back before the window opens, so the template arrives in the grid as a saved
        // file brings it.
        TopicFile::Content content = TopicFile::read(state.File_MQTT_Set_Topic);
        content.publish.setCell(0, Col::PublishTemplate, shown);
        TopicFile::write(content.publish, content.subscribe, state.File_MQTT_Set_Topic);
        open();
    }

    // Opens the template window on that template and works in it.
    void inTemplateWindow(std::function<void(TFTopicTemplate*)> act)
    {
        // As in the topic cases, the callback is registered before the double click that opens the
        // modal window.
        whenModalOpens<TFTopicTemplate>(std::move(act));
        doubleClickCell(pub(), 0, Col::PublishTemplate);
    }

    static QPlainTextEdit* box(TFTopicTemplate* t)
    {
        return t->findChild<QPlainTextEdit*>(u"RE_TopicTemplate"_s);
    }
};

TEST_F(TemplateUndo, EveryKindOfStepIsUndoneAndRedone)
{
    // A no-break space and a line separator, which the box would give back changed.
    const QString stored = u"{\"v\":\u00A0$VALUE$}\u2028$TIME$"_s;
    // Each act works at the end of the text: Backspace twice removes the last two characters of
    // stored, and "all replaced" overwrites the whole text with "new".
    const struct {
        const char* name;
        std::function<void(QPlainTextEdit*)> act;
    } cases[] = {
        {"typed", [](QPlainTextEdit* b) { QTest::keyClicks(b, u" more"_s); }},
        {"a line break", [](QPlainTextEdit* b) { QTest::keyClick(b, Qt::Key_Return); }},
        {"deleted",
         [](QPlainTextEdit* b) {
             QTest::keyClick(b, Qt::Key_Backspace);
             QTest::keyClick(b, Qt::Key_Backspace);
         }},
        {"pasted",
         [](QPlainTextEdit* b) {
             QGuiApplication::clipboard()->setText(u"$DESC$"_s);
             QTest::keySequence(b, QKeySequence::Paste);
         }},
        {"all replaced",
         [](QPlainTextEdit* b) {
             QTest::keySequence(b, QKeySequence::SelectAll);
             QTest::keyClicks(b, u"new"_s);
         }},
    };
    openWithTemplate(stored);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case opens the template window again on stored, makes one step, undoes it, redoes
        // it, undoes it again and presses OK, so the grid gets stored back.
        inTemplateWindow([&c, &stored](TFTopicTemplate* t) {
            EXPECT_EQ(stackOf(t).count(), 0);
            QPlainTextEdit* text = box(t);
            text->moveCursor(QTextCursor::End);
            c.act(text);
            const QString after = t->templateText();
            EXPECT_NE(after, stored);
            EXPECT_EQ(stackOf(t).count(), 1);
            EXPECT_TRUE(t->findChild<QPushButton*>(u"Btn_Undo"_s)
                            ->toolTip()
                            .startsWith(u"Undo: edit the template"_s));
            click(t, "Btn_Undo");
            EXPECT_EQ(t->templateText().toUtf8(), stored.toUtf8());
            click(t, "Btn_Redo");
            EXPECT_EQ(t->templateText().toUtf8(), after.toUtf8());
            click(t, "Btn_Undo");
            click(t, "Btn_OK");
        });
        EXPECT_EQ(pub()->cell(0, Col::PublishTemplate).toUtf8(), stored.toUtf8());
    }
    // All cases return stored unchanged, so the topic window never records a step.
    EXPECT_EQ(stack().count(), 0) << "the template came back unchanged: no step";
}

// The box's own undo steps are the window's: the keys undo in the box while it holds the focus,
// and the window's Undo takes back the same amount of typing.
TEST_F(TemplateUndo, TypingIsAStepAsTheBoxsOwnUndoHasIt)
{
    openWithTemplate(u"a"_s);
    inTemplateWindow([](TFTopicTemplate* t) {
        QPlainTextEdit* text = box(t);
        text->moveCursor(QTextCursor::End);
        // "bc", the line break and "de" are three steps, split as the box's own undo splits them.
        QTest::keyClicks(text, u"bc"_s);
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, u"de"_s);
        EXPECT_EQ(stackOf(t).count(), 3);

        // Ctrl+Z in the box removes "de", and the window's count falls to 2 rather than the index
        // only moving.
        QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(t->templateText(), u"abc\n"_s) << "the box's own undo";
        EXPECT_EQ(stackOf(t).count(), 2) << "and the window's step went with it";
        // The window's Undo then takes back the line break and puts the cursor at 3, the end of
        // "abc".
        click(t, "Btn_Undo");
        EXPECT_EQ(t->templateText(), u"abc"_s);
        EXPECT_EQ(text->textCursor().position(), 3) << "where the step changed the text";
        click(t, "Btn_Undo");
        EXPECT_EQ(t->templateText(), u"a"_s);
        EXPECT_FALSE(stackOf(t).canUndo());
        click(t, "Btn_Cancel");
    });
}

TEST_F(TemplateUndo, FiftyRandomStepsUndoneGiveTheOpening)
{
    const QString stored = u"first\u00A0line\nsecond"_s;
    openWithTemplate(stored);
    inTemplateWindow([&stored](TFTopicTemplate* t) {
        // The same seed as the topic test makes the sequence repeatable; a Delete at the end of
        // the text removes nothing, so only more than 10 steps are expected.
        std::mt19937 random(38);
        QPlainTextEdit* text = box(t);
        QString last;
        for (int step = 0; step < 50; ++step) {
            switch (random() % 4) {
            case 0:
                QTest::keyClicks(text, u"w%1 "_s.arg(random() % 100));
                break;
            case 1:
                QTest::keyClick(text, Qt::Key_Return);
                break;
            case 2:
                QTest::keyClick(text, Qt::Key_Backspace);
                break;
            case 3:
                // The cursor goes to the start or the end of the text before Delete, and the next
                // typing goes on from there.
                text->moveCursor(random() % 2 ? QTextCursor::Start : QTextCursor::End);
                QTest::keyClick(text, Qt::Key_Delete);
                break;
            }
        }
        last = t->templateText();
        EXPECT_GT(stackOf(t).count(), 10);
        while (stackOf(t).canUndo())
            click(t, "Btn_Undo");
        // Undoing every step must give back stored exactly, no-break space included, which the
        // UTF-8 comparison checks byte for byte.
        EXPECT_EQ(t->templateText().toUtf8(), stored.toUtf8());
        while (stackOf(t).canRedo())
            click(t, "Btn_Redo");
        EXPECT_EQ(t->templateText(), last);
        click(t, "Btn_Cancel");
    });
}

// Each opening of the template window starts without steps.
TEST_F(TemplateUndo, NextOpeningHasNoSteps)
{
    openWithTemplate(u"x"_s);
    // The window is opened twice and Cancel closes it after typing, so the second opening checks
    // that the step from the first did not remain.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        inTemplateWindow([](TFTopicTemplate* t) {
            EXPECT_EQ(stackOf(t).count(), 0);
            EXPECT_FALSE(t->findChild<QPushButton*>(u"Btn_Undo"_s)->isEnabled());
            QTest::keyClicks(box(t), u"typed"_s);
            EXPECT_EQ(stackOf(t).count(), 1);
            click(t, "Btn_Cancel");
        });
    }
}

} // namespace
