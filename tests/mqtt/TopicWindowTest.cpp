/*
 * Drives the MQTT topic window through its widgets as a user would: buttons are clicked and grids
 * found by object name, cells are typed into or set directly, and message boxes are answered from
 * answers queued beforehand with MessageBox::setNextAnswer. Each test then checks what the window
 * shows, where it puts the cursor, and whether the topic file was written. The fixture supplies
 * the configuration, the topic window and its template window. whenModalOpens registers a handler
 * that runs while the template dialog is modal, so the test can read and press it.
 * TopicWindowBank3 compares the bank 3 figure in the window with the size that BankCompiler gives
 * for the same rows.
 */
#include "TopicWindowFixture.h"
#include "compiler/BankCompiler.h"
#include "configuration/FolderSources.h"
#include "iolink/IoLinkConfiguration.h"
#include "mqtt/Bank3Room.h"
#include "mqtt/TFMQTT_Set_Topic.h"
#include "mqtt/TFTopicTemplate.h"
#include "mqtt/TopicFile.h"
#include "shell/Configurations.h"
#include "state/AppState.h"
#include "support/ModalDialog.h"
#include "support/TestSupport.h"
#include "support/WindowTestFixture.h"
#include "widgets/MessageBox.h"
#include "widgets/TextGrid.h"
#include "widgets/TextGridModel.h"
#include "widgets/WindowLook.h"

#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

namespace Col = TopicColumns;

// Helpers shared by the tests below; every one finds its widget by object name, so renaming a
// widget in the window breaks these lookups.
class TopicWindow : public TopicWindowFixture {
protected:
    void open()
    {
        // FormShow fills the window, for example from the topic file, before it is shown. The
        // assertion ends the test at once when it refuses, as it does for a file that is not well
        // formed.
        ASSERT_TRUE(window->FormShow());
        window->show();
        // Waiting for exposure lets the focus and mouse checks that follow act on a mapped window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    TextGrid* grid(const char* name) const
    {
        // Returns null when no grid has that name, and the callers use the result without
        // checking.
        return window->findChild<TextGrid*>(QString::fromLatin1(name));
    }

    void click(const char* name)
    {
        // The tests read the results straight after this call, so the click's handler, together
        // with any queued message box answers, has run by the time it returns.
        QTest::mouseClick(window->findChild<QPushButton*>(QString::fromLatin1(name)),
                          Qt::LeftButton);
    }

    // Types into a cell as a user does: select it, type, Enter.
    void typeInto(TextGrid* g, int row, int column, const QString& text)
    {
        g->setCurrentCell(row, column);
        g->scrollTo(g->model()->index(row, column));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        // F2 opens the cell editor and moves the focus into it, so the focus widget is now the
        // editor, not the grid.
        QWidget* editor = QApplication::focusWidget();
        QTest::keyClicks(editor, text);
        // Return commits the editor's text to the model; processEvents then delivers anything the
        // commit posted, before the caller reads the cell.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    // Fills a row that passes the OK check, writing to the model directly rather than through an
    // editor. The topic is "t" plus the row and the position is row*2, matching the dimension of
    // 2. For example, row 3 gets topic "t3" at position 6.
    void validPublishRow(int row)
    {
        TextGrid* pub = grid("ACG_Pub");
        pub->setCell(row, Col::Topic, u"t%1"_s.arg(row));
        pub->setCell(row, Col::QoS, u"1"_s);
        pub->setCell(row, Col::DataType, u"Int"_s);
        pub->setCell(row, Col::Dimension, u"2"_s);
        pub->setCell(row, Col::Position, u"%1"_s.arg(row * 2));
        pub->setCell(row, Col::PublishOnChange, u"Y"_s);
    }
};

TEST_F(TopicWindow, OpensWithNumberedEmptyListsAndItsColumns)
{
    open();
    TextGrid* pub = grid("ACG_Pub");
    TextGrid* sub = grid("ACG_Sub");
    // Both lists always show 1024 rows. Column 0 holds the 1-based row number, so row index 1023
    // reads "1024".
    EXPECT_EQ(pub->rowCount(), 1024);
    EXPECT_EQ(sub->rowCount(), 1024);
    EXPECT_EQ(pub->cell(1023, 0), u"1024"_s);
    EXPECT_EQ(pub->cell(0, Col::Topic), QString());
    for (int hidden : {7, 8, 11, 14, 15, 16})
        EXPECT_TRUE(pub->isColumnHidden(hidden)) << hidden;
    for (int hidden : {2, 7, 8, 9, 10, 12, 13})
        EXPECT_TRUE(sub->isColumnHidden(hidden)) << hidden;
    EXPECT_FALSE(pub->isColumnHidden(Col::PublishTemplate));
    EXPECT_FALSE(pub->isColumnHidden(0)) << "the row numbers are in view";
    EXPECT_GT(pub->columnWidth(0), 0);
    EXPECT_EQ(pub->columnViewportPosition(0), 0);
    EXPECT_EQ(pub->model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), u"Topic"_s);
    EXPECT_EQ(pub->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
              u"Insert the MQTT Topic"_s);
    EXPECT_EQ(window->findChild<QTabWidget*>(u"PageControl1"_s)->currentIndex(), 0);
    EXPECT_EQ(window->windowTitle(), u"Set MQTT Topics"_s);
}

// At every opening the keyboard is in the publish grid's first cell, also when it was elsewhere
// the last time: typing fills the topic of row 1.
TEST_F(TopicWindow, OpensWithTheKeyboardInTheFirstCell)
{
    // The second pass proves that the focus is reset on reopening, even though the first pass left
    // it on the subscribe page's tab bar and closed the window with reject.
    for (int opening = 0; opening < 2; ++opening) {
        open();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        TextGrid* pub = grid("ACG_Pub");
        EXPECT_EQ(QApplication::focusWidget(), pub) << opening;
        EXPECT_EQ(pub->currentIndex(), pub->model()->index(0, Col::Topic)) << opening;
        // With the focus on the grid, a plain key starts editing the current cell, and Return
        // commits the edit.
        QTest::keyClicks(QApplication::focusWidget(), u"a"_s);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(pub->cell(0, Col::Topic), u"a"_s) << opening;
        // Left on the subscribe page's tab bar.
        window->findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(1);
        window->findChild<QTabWidget*>(u"PageControl1"_s)->tabBar()->setFocus();
        window->reject();
    }
}

TEST_F(TopicWindow, TypedRowIsSavedOnlyAfterTheCheckPasses)
{
    open();
    TextGrid* pub = grid("ACG_Pub");
    // Only the topic is typed. The check then refuses row 1 (index 0) because it has no data type,
    // so nothing is written and the window stays open.
    typeInto(pub, 0, Col::Topic, u"plant/line4/temp"_s);
    EXPECT_EQ(pub->cell(0, Col::Topic), u"plant/line4/temp"_s);

    click("Btn_OK");
    EXPECT_EQ(MessageBox::shownTexts(),
              QStringList{u"Error row 1!! [MQTT Publish] Data Type must be selected"_s});
    EXPECT_FALSE(QFileInfo::exists(state.File_MQTT_Set_Topic));
    EXPECT_TRUE(window->isVisible());

    MessageBox::clearShown();
    // Dimension and Position go through the editor as a user types them; the other cells are set
    // directly. After that the row passes and OK saves and closes.
    pub->setCell(0, Col::QoS, u"0"_s);
    pub->setCell(0, Col::DataType, u"Float"_s);
    typeInto(pub, 0, Col::Dimension, u"4"_s);
    typeInto(pub, 0, Col::Position, u"12"_s);
    pub->setCell(0, Col::PublishOnChange, u"Y"_s);
    click("Btn_OK");
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    EXPECT_FALSE(window->isVisible());
    const TopicFile::Content saved = TopicFile::read(state.File_MQTT_Set_Topic);
    EXPECT_EQ(saved.publish.usedRows(), 1);
    EXPECT_EQ(saved.publish.cell(0, Col::Position), u"12"_s);
}

TEST_F(TopicWindow, CancelDiscardsTheEdits)
{
    open();
    // The first OK writes "t0" to the file. Reopening shows it again, which proves the grids are
    // refilled from the file at each opening and unsaved edits are lost.
    validPublishRow(0);
    click("Btn_OK");
    open();
    grid("ACG_Pub")->setCell(0, Col::Topic, u"changed"_s);
    const QByteArray before = TestSupport::readFile(state.File_MQTT_Set_Topic);
    click("Btn_Cancel");
    EXPECT_EQ(TestSupport::readFile(state.File_MQTT_Set_Topic), before);
    open();
    EXPECT_EQ(grid("ACG_Pub")->cell(0, Col::Topic), u"t0"_s);
}

TEST_F(TopicWindow, EnterJumpsToTheNextFieldWhenTheSettingIsOn)
{
    state.Enable_Jump_Field_Tables = true;
    open();
    TextGrid* pub = grid("ACG_Pub");
    // The mnemonic is the last publish column, so its index is the column count minus 1.
    const int mnemonic = int(TopicColumns::columns(TopicListKind::Publish).size()) - 1;
    pub->setCurrentCell(4, mnemonic);
    pub->setFocus();
    // Return on the last column wraps to the Topic of the next row: row 4 goes to row 5.
    QTest::keyClick(pub, Qt::Key_Return);
    EXPECT_EQ(pub->currentRow(), 5);
    EXPECT_EQ(pub->currentColumn(), Col::Topic);

    // From the last row, index 1023, the wrap goes back to row 0.
    pub->setCurrentCell(1023, mnemonic);
    QTest::keyClick(pub, Qt::Key_Return);
    EXPECT_EQ(pub->currentRow(), 0);
    EXPECT_EQ(pub->currentColumn(), Col::Topic);

    // Skips the hidden columns: from Position to the Template, past IP address and input template.
    pub->setCurrentCell(2, Col::Position);
    QTest::keyClick(pub, Qt::Key_Return);
    EXPECT_EQ(pub->currentColumn(), Col::PublishTemplate);
}

TEST_F(TopicWindow, TemplateWindowFromPublishAndSubscribeCells)
{
    open();
    TextGrid* pub = grid("ACG_Pub");
    pub->setCell(2, Col::PublishTemplate, u"{\"t\": $VALUE$}"_s);
    QStringList legend;
    // The handler is set before the double click because the dialog is modal. It reads the keyword
    // legend, checks that the cell's text arrived, replaces it, and presses OK so the new text is
    // written back to the cell.
    whenModalOpens<TFTopicTemplate>([&legend](TFTopicTemplate* t) {
        auto* keywords = t->findChild<TextGrid*>(u"ASG_Keywords"_s);
        for (int row = 0; row < keywords->rowCount(); ++row)
            legend.append(keywords->cell(row, 0));
        EXPECT_EQ(t->findChild<QPlainTextEdit*>(u"RE_TopicTemplate"_s)->toPlainText(),
                  u"{\"t\": $VALUE$}"_s);
        EXPECT_EQ(t->windowTitle(), u"Set Template"_s);
        t->findChild<QPlainTextEdit*>(u"RE_TopicTemplate"_s)->setPlainText(u"line 1\n$TIME$"_s);
        QTest::mouseClick(t->findChild<QPushButton*>(u"Btn_OK"_s), Qt::LeftButton);
    });
    doubleClickCell(pub, 2, Col::PublishTemplate);
    // The publish legend has three keywords; the subscribe legend below has only $VALUE$.
    EXPECT_EQ(legend, (QStringList{u"$VALUE$"_s, u"$DESC$"_s, u"$TIME$"_s}));
    EXPECT_EQ(pub->cell(2, Col::PublishTemplate), u"line 1\n$TIME$"_s);

    window->findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(1);
    TextGrid* sub = grid("ACG_Sub");
    sub->setCell(0, Col::SubscribeTemplate, u"$VALUE$"_s);
    legend.clear();
    // The handler is registered again for the second opening. This time the text is changed but
    // Cancel is pressed, so the cell must keep its old value.
    whenModalOpens<TFTopicTemplate>([&legend](TFTopicTemplate* t) {
        auto* keywords = t->findChild<TextGrid*>(u"ASG_Keywords"_s);
        for (int row = 0; row < keywords->rowCount(); ++row)
            legend.append(keywords->cell(row, 0));
        t->findChild<QPlainTextEdit*>(u"RE_TopicTemplate"_s)->setPlainText(u"changed"_s);
        QTest::mouseClick(t->findChild<QPushButton*>(u"Btn_Cancel"_s), Qt::LeftButton);
    });
    doubleClickCell(sub, 0, Col::SubscribeTemplate);
    EXPECT_EQ(legend, QStringList{u"$VALUE$"_s});
    EXPECT_EQ(sub->cell(0, Col::SubscribeTemplate), u"$VALUE$"_s) << "Cancel keeps the cell";
}

TEST_F(TopicWindow, DoubleClickOnAnotherColumnOpensNoTemplateWindow)
{
    open();
    // Only the template columns open the dialog; a double click on Position must leave it hidden.
    doubleClickCell(grid("ACG_Pub"), 0, Col::Position);
    EXPECT_FALSE(templateWindow->isVisible());
}

TEST_F(TopicWindow, RowButtons)
{
    open();
    TextGrid* pub = grid("ACG_Pub");
    validPublishRow(0);
    validPublishRow(1);

    // No row has been copied yet, so Paste gives the error even though row 1 holds data.
    pub->setCurrentCell(1, Col::Topic);
    click("Btn_PasteRow");
    EXPECT_EQ(MessageBox::lastText(), u"Error!!! Copy a valid row before Paste it"_s);

    pub->setCurrentCell(0, Col::Topic);
    click("Btn_CopyRow");
    pub->setCurrentCell(5, Col::Topic);
    click("Btn_PasteRow");
    EXPECT_EQ(pub->cell(5, Col::Topic), u"t0"_s);

    // Row 1 is in use, so Paste asks before it overwrites. The queued No keeps "t1".
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    pub->setCurrentCell(1, Col::Topic);
    click("Btn_PasteRow");
    EXPECT_EQ(MessageBox::lastText(), u"Row Already used. Do you want to overwrite the values?"_s);
    EXPECT_EQ(pub->cell(1, Col::Topic), u"t1"_s);

    // A publish row cannot be pasted into the subscribe list.
    window->findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(1);
    // The copied row comes from the publish list, so the subscribe list refuses it as if nothing
    // had been copied.
    grid("ACG_Sub")->setCurrentCell(0, Col::Topic);
    click("Btn_PasteRow");
    EXPECT_EQ(MessageBox::lastText(), u"Error!!! Copy a valid row before Paste it"_s);
    window->findChild<QTabWidget*>(u"PageControl1"_s)->setCurrentIndex(0);

    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    pub->setCurrentCell(0, Col::Topic);
    // The queued Yes confirms the delete: row 1 moves up into row 0. Column 0 still reads "1",
    // because the row numbers belong to the positions, not to the moved contents.
    click("Btn_DelRow");
    EXPECT_EQ(MessageBox::lastText(), u"Are you sure to delete the Row number 1"_s);
    EXPECT_EQ(pub->cell(0, Col::Topic), u"t1"_s);
    EXPECT_EQ(pub->cell(0, 0), u"1"_s);

    pub->setCurrentCell(0, Col::Topic);
    // Insert empties row 0 and pushes its contents down one row.
    click("Btn_InsRow");
    EXPECT_EQ(pub->cell(0, Col::Topic), QString());
    EXPECT_EQ(pub->cell(1, Col::Topic), u"t1"_s);
}

// The keyboard's way to the row buttons and the template window: Shift+Space selects the row,
// Ctrl+C and Ctrl+V copy and paste it as Copy Row and Paste Row do (with the same question before
// a row in use is overwritten); a cell's text goes alone when no row is selected. Alt+Down and F4
// on the Template cell open the template window, and its column's hint says so.
TEST_F(TopicWindow, RowsAndTemplatesByKeyboard)
{
    open();
    TextGrid* pub = grid("ACG_Pub");
    validPublishRow(0);
    validPublishRow(1);
    pub->setFocus();
    // Shift+Space selects the whole row. This makes Copy and Paste act on rows rather than on the
    // single current cell.
    const auto selectRow = [pub](int row) {
        pub->setCurrentCell(row, Col::Topic);
        QTest::keyClick(pub, Qt::Key_Space, Qt::ShiftModifier);
    };

    selectRow(0);
    QTest::keySequence(pub, QKeySequence::Copy);
    selectRow(5);
    QTest::keySequence(pub, QKeySequence::Paste);
    // Column 0 is skipped because it holds each row's own number, which is not copied.
    EXPECT_EQ(pub->rowTexts(5).mid(1), pub->rowTexts(0).mid(1));
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    selectRow(1);
    QTest::keySequence(pub, QKeySequence::Paste);
    EXPECT_EQ(MessageBox::lastText(), u"Row Already used. Do you want to overwrite the values?"_s);
    EXPECT_EQ(pub->cell(1, Col::Topic), u"t1"_s);

    // setCurrentCell without Shift+Space leaves no row selected, so only the Topic text is copied,
    // and the QoS of row 7 stays empty.
    pub->setCurrentCell(1, Col::Topic);
    QTest::keySequence(pub, QKeySequence::Copy);
    pub->setCurrentCell(7, Col::Topic);
    QTest::keySequence(pub, QKeySequence::Paste);
    EXPECT_EQ(pub->cell(7, Col::Topic), u"t1"_s);
    EXPECT_EQ(pub->cell(7, Col::QoS), QString()) << "the cell alone";

    // Both keys are tried, and each pass sets its own handler. The dialog is closed with reject,
    // so the cell keeps its text.
    for (const QKeySequence& keys :
         {QKeySequence(Qt::Key_F4), QKeySequence(Qt::ALT | Qt::Key_Down)}) {
        bool opened = false;
        whenModalOpens<TFTopicTemplate>([&opened](TFTopicTemplate* t) {
            opened = true;
            t->reject();
        });
        pub->setCurrentCell(2, Col::PublishTemplate);
        QTest::keySequence(pub, keys);
        EXPECT_TRUE(opened) << keys.toString().toStdString();
    }
    const QString hint =
        pub->model()->headerData(Col::PublishTemplate, Qt::Horizontal, Qt::ToolTipRole).toString();
    EXPECT_TRUE(hint.endsWith(u"(Alt+Down, F4)"_s)) << hint.toStdString();
}

// A list ends at its first row without a Topic; OK says so before rows typed after it are lost.
TEST_F(TopicWindow, RowsAfterAnEmptyTopicAreNeverDroppedWithoutAWord)
{
    open();
    auto* tabs = window->findChild<QTabWidget*>(u"PageControl1"_s);
    TextGrid* pub = grid("ACG_Pub");
    TextGrid* sub = grid("ACG_Sub");
    // Rows 0, 1, 3 and 4 are filled and row 2 has no topic. The publish list therefore ends at row
    // 3 (1-based), with 2 filled rows after it.
    validPublishRow(0);
    validPublishRow(1);
    validPublishRow(3);
    validPublishRow(4);
    const int subscribeMnemonic = int(TopicColumns::columns(TopicListKind::Subscribe).size()) - 1;
    // Subscribe row index 1 has text but no topic, and row index 0 is empty. The subscribe list
    // therefore ends at its row 1, with 1 filled row after it.
    sub->setCell(1, subscribeMnemonic, u"typed without a topic"_s);
    // The cursor starts on row 0, so finding it on row 2 afterwards proves that the refusal moved
    // it.
    pub->setCurrentCell(0, Col::Topic);

    // No refuses the save: the file is not written, and the cursor goes to the Topic cell of the
    // row that ends the list.
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    click("Btn_OK");
    EXPECT_EQ(MessageBox::shownTexts(),
              QStringList{u"MQTT Publish: row 3 has no Topic. The list ends there, so 2 filled "
                          "row(s) after it will not be saved. Save anyway?"_s});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QFileInfo::exists(state.File_MQTT_Set_Topic));
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_EQ(pub->currentRow(), 2);
    EXPECT_EQ(pub->currentColumn(), Col::Topic);

    // Yes for the publish list, then the subscribe list asks for itself.
    MessageBox::clearShown();
    // The two answers are used in order. Yes accepts the publish gap, and the subscribe question
    // then gets No, which switches to its tab and selects its row 0.
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    click("Btn_OK");
    EXPECT_EQ(MessageBox::shownTexts().size(), 2);
    EXPECT_EQ(MessageBox::lastText(),
              u"MQTT Subscribe: row 1 has no Topic. The list ends there, so 1 filled row(s) after "
              "it will not be saved. Save anyway?"_s);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(sub->currentRow(), 0);
    EXPECT_FALSE(QFileInfo::exists(state.File_MQTT_Set_Topic));

    // Both questions get Yes and the file is written. Only the rows before each gap are saved: 2
    // publish rows and no subscribe rows.
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible());
    const TopicFile::Content saved = TopicFile::read(state.File_MQTT_Set_Topic);
    EXPECT_EQ(saved.publish.usedRows(), 2) << "the file format still ends the list there";
    EXPECT_EQ(saved.subscribe.usedRows(), 0);
}

TEST_F(TopicWindow, ListsWithoutGapsSaveWithoutAQuestion)
{
    open();
    validPublishRow(0);
    constexpr int retained = 2;
    // Column 2 holds a check box. A value there alone does not count as a filled row, so no gap is
    // reported.
    grid("ACG_Pub")->setCell(1, retained, u"N"_s); // a check box alone fills no row
    click("Btn_OK");
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    EXPECT_FALSE(window->isVisible());
}

// A publish row with neither trigger passes the check but would never publish: OK says so once,
// then saves.
TEST_F(TopicWindow, OkWarnsAboutPublishRowsWithNeitherTriggerAndStillSaves)
{
    open();
    TextGrid* pub = grid("ACG_Pub");
    for (const int row : {0, 1, 2})
        validPublishRow(row);
    // Row 1 (index 1) has neither trigger. Row 2 publishes on the timer instead, so only "row 2:
    // t1" is named in the warning.
    pub->setCell(1, Col::PublishOnChange, u"N"_s);
    pub->setCell(2, Col::PublishOnChange, QString());
    pub->setCell(2, Col::PublishOnTimer, u"Y"_s);
    pub->setCell(2, Col::PublishTime, u"500"_s);
    // Past the end of the list a row holds no topic and counts for nothing.
    pub->setCell(4, Col::PublishMnemonic, u"typed without a topic"_s);

    // Row 3 has no topic, so the mnemonic in row 4 lies past the end of the list and the gap
    // question comes first. pendingAnswers of 0 shows that both queued answers were used, one for
    // each of the two messages.
    MessageBox::setNextAnswer(MessageBox::Answer::Yes); // the rows past the end are dropped
    MessageBox::setNextAnswer(MessageBox::Answer::Ok);
    click("Btn_OK");
    EXPECT_EQ(MessageBox::pendingAnswers(), 0);
    ASSERT_EQ(MessageBox::shownTexts().size(), 2);
    EXPECT_EQ(MessageBox::lastText(),
              u"Warning!! These publish topics have neither \"OnChange\" nor \"OnTimer\" "
              "ticked, so the converter never publishes them:\n[MQTT Publish] row 2: t1"_s);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(TopicFile::read(state.File_MQTT_Set_Topic).publish.usedRows(), 3);

    open();
    MessageBox::clearShown();
    // The reopened grid holds the 3 saved rows, since the dropped row 4 was never saved. " y",
    // with a leading space and a lower-case letter, counts as ticked, so this OK shows nothing.
    pub->setCell(1, Col::PublishOnTimer, u" y"_s);
    pub->setCell(1, Col::PublishTime, u"500"_s);
    click("Btn_OK");
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty());
    EXPECT_FALSE(window->isVisible());
}

// A refused check shows the tab and selects the cell its message names.
TEST_F(TopicWindow, RefusedCheckSelectsTheCellOfTheFault)
{
    const struct {
        const char* name;
        int tab;
        int row;
        int column;
    } cases[] = {{"publish position", 0, 1, Col::Position},
                 {"subscribe data type", 1, 0, Col::DataType},
                 {"subscribe QoS", 1, 0, Col::QoS}};
    for (const auto& c : cases) {
        MessageBox::clearShown();
        open();
        QApplication::setActiveWindow(window.get());
        auto* tabs = window->findChild<QTabWidget*>(u"PageControl1"_s);
        TextGrid* pub = grid("ACG_Pub");
        TextGrid* sub = grid("ACG_Sub");
        validPublishRow(0);
        validPublishRow(1);
        // A whole subscribe row given in column order; column 0 is the row number. The cases below
        // then spoil one of its cells.
        sub->setRowTexts(0, {u"1"_s, u"s"_s, QString(), u"2"_s, u"Int"_s, u"1"_s, u"0"_s});
        // A publish position of 2000 is refused. For the subscribe cases, the named cell is
        // emptied instead.
        if (c.tab == 0)
            pub->setCell(c.row, c.column, u"2000"_s);
        else
            sub->setCell(c.row, c.column, QString());
        // The other tab is shown before OK, so finding c.tab current afterwards proves that the
        // refusal switched to it.
        tabs->setCurrentIndex(1 - c.tab);
        MessageBox::setNextAnswer(MessageBox::Answer::Ok);
        click("Btn_OK");
        EXPECT_EQ(MessageBox::shownTexts().size(), 1) << c.name;
        EXPECT_TRUE(window->isVisible()) << c.name;
        EXPECT_EQ(tabs->currentIndex(), c.tab) << c.name;
        TextGrid* g = c.tab == 0 ? pub : sub;
        EXPECT_EQ(g->currentRow(), c.row) << c.name;
        EXPECT_EQ(g->currentColumn(), c.column) << c.name;
        EXPECT_TRUE(g->hasFocus()) << c.name;
        window->hide();
    }
}

// What the user types into the refused cell replaces its value.
TEST_F(TopicWindow, TypingAfterARefusalReplacesTheRefusedValue)
{
    open();
    QApplication::setActiveWindow(window.get());
    TextGrid* pub = grid("ACG_Pub");
    validPublishRow(0);
    // Typing through the editor leaves the grid focused on the Position cell. The refusal then
    // keeps that cell current with the focus in the grid.
    typeInto(pub, 0, Col::Position, u"2000"_s);
    MessageBox::setNextAnswer(MessageBox::Answer::Ok);
    click("Btn_OK");
    ASSERT_TRUE(pub->hasFocus());
    // A key typed on the focused cell starts a new edit. Its text replaces "2000" rather than
    // being added to it, so the cell reads "5".
    QTest::keyClick(pub, '5');
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(pub->cell(0, Col::Position), u"5"_s);
}

TEST_F(TopicWindow, FaultyFileOpensWithTheRowsReadAndSaysWhere)
{
    // Row 1 has four attributes and row 2 has only Topic. Both rows still appear, and one message
    // names Retained.
    TestSupport::writeFile(
        state.File_MQTT_Set_Topic,
        "<MQTT_Set_Topic><MQTT_Publish><row Topic=\"a\" Retained=\"Y\" QoS=\"1\" "
        "Mnemonic=\"m\"/><row Topic=\"b\"/></MQTT_Publish></MQTT_Set_Topic>");
    open();
    EXPECT_EQ(grid("ACG_Pub")->cell(0, Col::Topic), u"a"_s);
    EXPECT_EQ(grid("ACG_Pub")->cell(1, Col::Topic), u"b"_s);
    ASSERT_EQ(MessageBox::shownTexts().size(), 1);
    EXPECT_TRUE(MessageBox::lastText().contains(u"Retained"_s));
}

TEST_F(TopicWindow, FileThatIsNotWellFormedKeepsTheWindowClosed)
{
    TestSupport::writeFile(state.File_MQTT_Set_Topic, "<MQTT_Set_Topic><MQTT_Publish>");
    // exec returns Rejected without showing the window, and the message names the topic file.
    EXPECT_EQ(window->exec(), QDialog::Rejected);
    EXPECT_TRUE(MessageBox::lastText().contains(u"MQTT_Set_Topic.xml"_s));
}

} // namespace

namespace {

// The figure under the grids: what bank 3 would take, as the compiler writes it.
class TopicWindowBank3 : public TopicWindow {
protected:
    // The figure sits under the grids; the tests read it only through its text and its text
    // colour.
    QLabel* label() const { return window->findChild<QLabel*>(u"L_Bank3_Room"_s); }

    qint64 shownBytes() const
    {
        // The text reads as "Bank 3: N of 131072 bytes", so word 2 is N: "Bank 3: 512 of 131072
        // bytes" gives 512. A text with fewer words makes value() return an empty string, which
        // reads as 0.
        const QStringList words = label()->text().split(u' ');
        EXPECT_EQ(words.size(), 6) << label()->text().toStdString();
        return words.value(2).toLongLong();
    }

    TopicList rows(const char* name, TopicListKind kind) const
    {
        TopicList list(kind);
        // The grid model's rows are copied into a list of the given kind, with nothing from the
        // file involved.
        list.rows() = grid(name)->gridModel()->rows();
        return list;
    }

    // The grids' rows compiled with the configuration's ParGen.xml.
    qint64 compiledBytes() const
    {
        // The folder is removed when the method returns. ParGen.xml is copied into it so the
        // compile uses the same broker texts as the window.
        QTemporaryDir compiled;
        QFile::copy(state.File_ParGen, compiled.filePath(u"ParGen.xml"_s));
        TopicList publish = rows("ACG_Pub", TopicListKind::Publish);
        TopicList subscribe = rows("ACG_Sub", TopicListKind::Subscribe);
        // QoS takes no room, but the compiler refuses a row without one.
        for (TopicList* list : {&publish, &subscribe}) {
            for (int row = 0; row < TopicList::RowCount; ++row)
                list->setCell(row, Col::QoS, u"1"_s);
        }
        TopicFile::write(publish, subscribe, compiled.filePath(u"MQTT_Set_Topic.xml"_s));
        BankCompiler compiler;
        // Both folder arguments are the temporary folder, so the compile reads only the two files
        // written there.
        compiler.Compile_Banks(FolderSources::read(compiled.path(), compiled.path()));
        return compiler.bank(3).size();
    }

    bool red() const
    {
        // Red is told apart by the label's WindowText colour alone.
        return label()->palette().color(QPalette::WindowText) == WindowLook::RefusalRed;
    }
};

TEST_F(TopicWindowBank3, FigureFollowsEveryChangeOfTheRows)
{
    // The broker URL and client id are written before opening. This way the very first step
    // already shows a size other than the starting 0.
    TestSupport::writeFile(state.File_ParGen,
                           "<Par_Gen><MQTT_Server_URL>broker.plant</MQTT_Server_URL>"
                           "<MQTT_Client_ID>line-4</MQTT_Client_ID></Par_Gen>");
    open();
    TextGrid* pub = grid("ACG_Pub");
    TextGrid* sub = grid("ACG_Sub");
    auto* tabs = window->findChild<QTabWidget*>(u"PageControl1"_s);
    const struct {
        const char* name;
        std::function<void()> change;
    } steps[] = {
        {"opened with the broker's texts", [] {}},
        {"a topic typed", [&] { typeInto(pub, 0, Col::Topic, u"plant/line4/temp"_s); }},
        {"a template typed",
         [&] { typeInto(pub, 0, Col::PublishTemplate, u"{\"v\": $VALUE$}"_s); }},
        {"a mnemonic typed",
         [&] { typeInto(pub, 0, Col::PublishMnemonic, u"Temperature of line 4"_s); }},
        {"a second row", [&] { typeInto(pub, 1, Col::Topic, u"plant/line4/level"_s); }},
        {"a row inserted before it ends the list there",
         [&] {
             // The empty row inserted at index 1 ends the list there, so the second topic leaves
             // bank 3 and the figure must shrink.
             pub->setCurrentCell(1, Col::Topic);
             click("Btn_InsRow");
         }},
        {"the row deleted again",
         [&] {
             MessageBox::setNextAnswer(MessageBox::Answer::Yes);
             pub->setCurrentCell(1, Col::Topic);
             click("Btn_DelRow");
         }},
        {"the first row pasted after the second",
         [&] {
             pub->setCurrentCell(0, Col::Topic);
             click("Btn_CopyRow");
             pub->setCurrentCell(2, Col::Topic);
             click("Btn_PasteRow");
         }},
        {"the first topic emptied", [&] { pub->setCell(0, Col::Topic, QString()); }},
        {"a subscription",
         [&] {
             tabs->setCurrentIndex(1);
             typeInto(sub, 0, Col::Topic, u"plant/line4/set"_s);
             typeInto(sub, 0, Col::SubscribeTemplate, u"$VALUE$"_s);
         }},
    };
    qint64 before = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        // The steps build on each other, and each must change the figure; the figure must also
        // equal a fresh compile of the grid rows.
        EXPECT_NE(shownBytes(), before) << "every step changes the bank";
        EXPECT_EQ(shownBytes(), compiledBytes());
        EXPECT_EQ(label()->text(), u"Bank 3: %1 of 131072 bytes"_s.arg(shownBytes()));
        EXPECT_FALSE(red());
        before = shownBytes();
    }
}

TEST_F(TopicWindowBank3, TopicsThatDoNotFitShowRedAndAskBeforeSaving)
{
    open();
    validPublishRow(0);
    EXPECT_FALSE(red());
    // A mnemonic of Bank3Room::Region characters alone pushes the figure past the region, which
    // turns the label red.
    grid("ACG_Pub")->setCell(0, Col::PublishMnemonic, QString(Bank3Room::Region, u'm'));
    EXPECT_TRUE(red());
    EXPECT_GT(shownBytes(), Bank3Room::Region);

    // No keeps the window open with nothing saved; the Yes that follows saves even though the rows
    // do not fit.
    MessageBox::setNextAnswer(MessageBox::Answer::No);
    click("Btn_OK");
    EXPECT_EQ(MessageBox::shownTexts(),
              QStringList{u"The topics do not fit in bank 3: they would take %1 of 131072 bytes, "
                          "and the compile will refuse them. Save anyway?"_s.arg(shownBytes())});
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(QFileInfo::exists(state.File_MQTT_Set_Topic));

    MessageBox::setNextAnswer(MessageBox::Answer::Yes);
    click("Btn_OK");
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(QFileInfo::exists(state.File_MQTT_Set_Topic));
}

// With IO-Link channels that send nothing, every topic meets no datum: one warning, then saved.
TEST_F(TopicWindowBank3, OkWarnsOnceAboutTopicsThatMeetNoDatumAndStillSaves)
{
    open();
    for (int row = 0; row < 12; ++row)
        validPublishRow(row);
    click("Btn_OK");
    // The first save happens while no IOLink_SetAccess.xml exists, so there is nothing to compare
    // the topics with.
    EXPECT_TRUE(MessageBox::shownTexts().isEmpty()) << "no IOLink_SetAccess.xml: no warning";
    EXPECT_FALSE(window->isVisible());

    // An IO-Link configuration with no channels is saved, so no topic meets any datum.
    IoLinkConfiguration({},
                        {state.Conf_Folder, state.IODD_Catalog_Folder, state.IOLink_StaDef_Folder})
        .Save_Configuration(state.File_IOLink_SetAccess);
    open();
    click("Btn_OK");
    const QStringList shown = MessageBox::shownTexts();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(u"Warning!! These topics do not meet the data"_s))
        << shown[0].toStdString();
    // The single warning names some of the topics and ends by counting the rest.
    EXPECT_TRUE(shown[0].endsWith(u"\nand 2 more"_s)) << shown[0].toStdString();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(TopicFile::read(state.File_MQTT_Set_Topic).publish.usedRows(), 12);
}

} // namespace
