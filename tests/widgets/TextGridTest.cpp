/*
 * Tests a table widget whose cells hold plain strings and whose columns are described by Column
 * records (header, hint, editor kind, items, width, colour, hidden). The fixture builds seven
 * columns in the order of Col and three rows numbered in column 0. Tests drive the grid with real
 * mouse and key events through QTest and check cell texts, the current cell, focus, pixel colours
 * and the signals for edits, double clicks, row copy and paste, and drop-downs. Setters called
 * from code must never emit cellEdited, while every change the user makes emits it once. Editors
 * exist only during an edit and are deleted later, so settle() flushes queued calls and deferred
 * deletes before anything is checked.
 */
#include "widgets/TextGrid.h"
#include "widgets/TextGridModel.h"
#include "widgets/WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <functional>
#include <utility>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Editor = TextGrid::Editor;
using Cell = std::pair<int, int>;

// The enumerators are the column indices in the order given to setColumns; Columns equals the
// column count, 7.
enum Col { Number, Name, Secret, On, Type, Unit, Note, Columns };

// The items of the Type list column, reused as cell texts in the large test.
const QStringList Types = {u"Bool"_s, u"Int"_s, u"Float"_s};

// A window with a grid of three rows shaped like the channel editor's: row numbers in a grey
// column 0, a hidden column, a check box, a list, an editable list and free text.
class TextGridTest : public testing::Test {
protected:
    void SetUp() override
    {
        WindowLook::apply(&window);
        grid = new TextGrid(&window);
        // Columns without an editor are edited as free text, as the editing tests show for Name
        // and Note; Secret is hidden from the start.
        grid->setColumns({
            {.header = u"No."_s, .editor = Editor::ReadOnly, .width = 30, .colour = Qt::lightGray},
            {.header = u"Name"_s, .hint = u"Name of the variable"_s, .width = 90},
            {.header = u"Secret"_s, .hidden = true},
            {.header = u"On"_s, .editor = Editor::CheckBox, .width = 30},
            {.header = u"Type"_s, .editor = Editor::List, .items = Types},
            {.header = u"Unit"_s, .editor = Editor::EditableList, .items = {u"ms"_s, u"s"_s}},
            {.header = u"Note"_s, .width = 80},
        });
        // Only row numbers are set; all other cells start empty.
        grid->setRowCount(3);
        for (int row = 0; row < 3; ++row)
            grid->setCell(row, Number, QString::number(row + 1));
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(grid);
        window.resize(520, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // With the grid focused, key() and type() reach the grid until an editor opens and takes
        // the focus.
        grid->setFocus();
    }

    QPoint centre(int row, int column) const
    {
        // The centre of the cell's rectangle in viewport coordinates, which is where click() sends
        // the mouse.
        return grid->visualRect(grid->gridModel()->index(row, column)).center();
    }
    void click(int row, int column) const
    {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre(row, column));
    }
    // Keys go to the focused widget, so while editing they reach the open editor rather than the
    // grid.
    static void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    static void type(const QString& text)
    {
        // Sends one key click per character.
        for (const QChar c : text)
            QTest::keyClicks(QApplication::focusWidget(), QString(c));
    }
    // The delegate ends an edit on Return through a queued call; closed editors go by
    // deleteLater.
    static void settle()
    {
        // processEvents runs the queued end of an edit, but it does not deliver DeferredDelete
        // events. Those are sent explicitly so that closed editors are really gone.
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Cell current() const { return {grid->currentRow(), grid->currentColumn()}; }
    // An open editor takes the focus from the grid.
    bool editing() const { return QApplication::focusWidget() != grid; }

    QWidget window;
    TextGrid* grid = nullptr;
};

TEST_F(TextGridTest, CellsRoundTripWithoutAnnouncingEdits)
{
    QSignalSpy edited(grid, &TextGrid::cellEdited);
    grid->setCell(1, Note, u"hello"_s);
    // Row 3 does not exist among the three rows, so this write is ignored and reading it gives an
    // empty string.
    grid->setCell(3, Note, u"outside"_s);
    grid->setRowTexts(
        2, {u"3"_s, u"Speed"_s, u"x"_s, u"Y"_s, u"Int"_s, u"ms"_s, u"fast"_s, u"drop"_s});
    grid->setRowTexts(0, {u"1"_s, u"Short"_s});

    EXPECT_EQ(grid->cell(1, Note), u"hello"_s);
    EXPECT_EQ(grid->cell(3, Note), QString());
    EXPECT_EQ(grid->rowTexts(2),
              (QStringList{u"3"_s, u"Speed"_s, u"x"_s, u"Y"_s, u"Int"_s, u"ms"_s, u"fast"_s}));
    EXPECT_EQ(grid->rowTexts(0), (QStringList{u"1"_s, u"Short"_s, {}, {}, {}, {}, {}}));
    EXPECT_EQ(grid->columnCount(), int(Columns));
    EXPECT_EQ(edited.size(), 0);

    // More rows keep the texts and start empty; fewer drop the last ones.
    grid->setRowCount(5);
    EXPECT_EQ(grid->cell(2, Name), u"Speed"_s);
    EXPECT_EQ(grid->rowTexts(4), QStringList(Columns));
    grid->setRowCount(2);
    EXPECT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->cell(1, Note), u"hello"_s);

    // All rows at once, keeping the current cell.
    grid->setCurrentCell(1, Note);
    QList<QStringList> rows = grid->rows();
    rows.append({u"3"_s, u"New"_s});
    rows[0][Name] = u"Changed"_s;
    grid->setRows(rows);
    EXPECT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->cell(0, Name), u"Changed"_s);
    EXPECT_EQ(grid->rowTexts(2), (QStringList{u"3"_s, u"New"_s, {}, {}, {}, {}, {}}));
    EXPECT_EQ(current(), (Cell{1, Note}));
    EXPECT_EQ(edited.size(), 0);
}

TEST_F(TextGridTest, UserEditsAreStoredAndAnnounced)
{
    struct Case {
        const char* how;
        std::function<void()> open;
        QString typed;
        QString expected;
    };
    grid->setCell(1, Note, u"old"_s);
    const Case cases[] = {
        {"typing", [] {}, u"abc"_s, u"abc"_s},
        {"F2",
         [] {
             key(Qt::Key_F2);
             key(Qt::Key_End);
         },
         u" more"_s, u"old more"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        QSignalSpy edited(grid, &TextGrid::cellEdited);
        click(1, Note);
        c.open();
        type(c.typed);
        EXPECT_TRUE(editing());
        key(Qt::Key_Return);
        settle();
        EXPECT_EQ(grid->cell(1, Note), c.expected);
        ASSERT_EQ(edited.size(), 1);
        // The signal carries row and column, here 1 and 6.
        EXPECT_EQ(edited[0], (QVariantList{1, int(Note)}));
        // The old text is restored so the next case starts from "old".
        grid->setCell(1, Note, u"old"_s);
    }

    // Escape, or Return on an unchanged text, changes nothing and says nothing.
    QSignalSpy edited(grid, &TextGrid::cellEdited);
    click(0, Name);
    // Typing opens an editor holding "zz"; Escape discards it. F2 then Return on the unchanged
    // empty text must emit nothing.
    type(u"zz"_s);
    key(Qt::Key_Escape);
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    settle();
    EXPECT_EQ(grid->cell(0, Name), QString());
    EXPECT_EQ(edited.size(), 0);

    // Read-only and locked cells open no editor.
    grid->setCellEditable(2, Note, false);
    for (const Cell& locked : {Cell{2, Note}, Cell{1, Number}}) {
        click(locked.first, locked.second);
        type(u"q"_s);
        key(Qt::Key_F2);
        EXPECT_FALSE(editing());
    }
    EXPECT_EQ(grid->cell(2, Note), QString());
    EXPECT_EQ(grid->cell(1, Number), u"2"_s);
}

TEST_F(TextGridTest, CheckBoxTogglesByClickAndSpaceUnlessLocked)
{
    // The check box is toggled either by clicking its cell or by Space on the current cell.
    const std::pair<const char*, std::function<void(int)>> inputs[] = {
        {"click", [this](int row) { click(row, On); }},
        {"space",
         [this](int row) {
             grid->setCurrentCell(row, On);
             key(Qt::Key_Space);
         }},
    };
    grid->setCellEditable(2, On, false);
    for (const auto& [name, toggle] : inputs) {
        SCOPED_TRACE(name);
        // Starting empty, the first toggle gives "Y" and the second "N". The locked row 2 keeps
        // its "Y", so only two edits are announced.
        grid->setCell(0, On, QString()); // empty counts as unchecked
        grid->setCell(2, On, u"Y"_s);
        QSignalSpy edited(grid, &TextGrid::cellEdited);
        toggle(0);
        EXPECT_EQ(grid->cell(0, On), u"Y"_s);
        toggle(0);
        EXPECT_EQ(grid->cell(0, On), u"N"_s);
        toggle(2);
        EXPECT_EQ(grid->cell(2, On), u"Y"_s);
        EXPECT_EQ(edited.size(), 2);
        EXPECT_FALSE(editing());
        // No QCheckBox child exists, so the check box is drawn rather than kept as a widget.
        EXPECT_TRUE(grid->findChildren<QCheckBox*>().isEmpty());
    }
}

TEST_F(TextGridTest, ListsOfferTheirItemsAndStoreTheChosenText)
{
    struct Case {
        int column;
        std::function<void(QComboBox*)> choose;
        QString expected;
    };
    // Down moves the Type list from "Int" to the next item, "Float". The editable Unit list
    // accepts "min" even though it is not among its items.
    const Case cases[] = {
        {Type, [](QComboBox*) { key(Qt::Key_Down); }, u"Float"_s},
        {Type, [](QComboBox* box) { box->setCurrentIndex(0); }, u"Bool"_s},
        {Unit, [](QComboBox* box) { box->setCurrentIndex(1); }, u"s"_s},
        {Unit, [](QComboBox*) { type(u"min"_s); }, u"min"_s},
    };
    grid->setCell(1, Type, u"Int"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        grid->setCell(1, Unit, QString());
        QSignalSpy edited(grid, &TextGrid::cellEdited);
        click(1, c.column);
        key(Qt::Key_F2);
        // While editing exactly one combo box exists; after Return and settle() it is gone again.
        const QList<QComboBox*> boxes = grid->findChildren<QComboBox*>();
        ASSERT_EQ(boxes.size(), 1);
        QComboBox* box = boxes.first();
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        EXPECT_EQ(items, c.column == Type ? Types : (QStringList{u"ms"_s, u"s"_s}));
        EXPECT_EQ(box->isEditable(), c.column == Unit);
        c.choose(box);
        key(Qt::Key_Return);
        settle();
        EXPECT_EQ(grid->cell(1, c.column), c.expected);
        EXPECT_EQ(edited.size(), 1);
        EXPECT_TRUE(grid->findChildren<QComboBox*>().isEmpty());
    }
}

TEST_F(TextGridTest, HiddenColumnKeepsItsCells)
{
    EXPECT_TRUE(grid->isColumnHidden(Secret));
    EXPECT_TRUE(grid->columns()[Secret].hidden);
    grid->setCell(0, Secret, u"kept"_s);
    // The third text lands in the hidden Secret column and is kept there.
    grid->setRowTexts(1, {u"2"_s, u"a"_s, u"b"_s});
    EXPECT_EQ(grid->cell(0, Secret), u"kept"_s);
    EXPECT_EQ(grid->rowTexts(1)[Secret], u"b"_s);
    // The hidden Secret column takes no width: On starts right where Name ends.
    EXPECT_EQ(grid->columnViewportPosition(On),
              grid->columnViewportPosition(Name) + grid->columnWidth(Name));

    grid->setColumnHidden(Note, true);
    EXPECT_TRUE(grid->columns()[Note].hidden);
    grid->setCell(2, Note, u"still here"_s);
    EXPECT_EQ(grid->cell(2, Note), u"still here"_s);
    grid->setColumnHidden(Note, false);
    EXPECT_FALSE(grid->isColumnHidden(Note));
}

TEST_F(TextGridTest, EnterMovesToTheNextShownFieldWhenOn)
{
    struct Case {
        bool on;
        Cell start;
        Cell expected;
    };
    // Name (1) skips the hidden Secret (2) and lands on On (3). From Note, the last column, Enter
    // moves to Name of the next row, not column 0, and from the last row it wraps to row 0. From
    // Number, and whenever the setting is off, the current cell stays where it is.
    const Case cases[] = {
        {true, {0, Name}, {0, On}},                                     // past the hidden column
        {true, {0, Unit}, {0, Note}},     {true, {0, Note}, {1, Name}}, // to the next row, past
                                                                        // column 0
        {true, {2, Note}, {0, Name}}, // from the last row back to the first
        {true, {1, Number}, {1, Number}}, {false, {0, Name}, {0, Name}}, {false, {0, On}, {0, On}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.on ? "on " : "off ") << c.start.first << "," << c.start.second);
        grid->setEnterMovesToNextField(c.on);
        grid->setCurrentCell(c.start.first, c.start.second);
        key(Qt::Key_Return);
        EXPECT_EQ(current(), c.expected);
        // Off, Enter opens the editor of an editable text cell instead.
        EXPECT_EQ(editing(), !c.on && c.start.second == Name);
        if (editing())
            key(Qt::Key_Escape);
        // Enter never changes the check box cell, even when it lands on it or starts there.
        EXPECT_EQ(grid->cell(0, On), QString());
    }

    // Ending an edit with Enter moves on too, over columns hidden at run time.
    grid->setColumnHidden(On, true);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        grid->setEnterMovesToNextField(on);
        click(1, Name);
        type(u"v"_s);
        key(Qt::Key_Enter);
        settle();
        EXPECT_EQ(grid->cell(1, Name), u"v"_s);
        EXPECT_EQ(current(), (on ? Cell{1, Type} : Cell{1, Name}));
        EXPECT_FALSE(editing());
        grid->setCell(1, Name, QString());
    }
}

TEST_F(TextGridTest, HeaderDoubleClickFitsTheColumnOnlyWhenOn)
{
    QHeaderView* header = grid->horizontalHeader();
    const QString wide = u"a rather long note that does not fit"_s;
    grid->setCell(1, Note, wide);
    const int narrow = grid->columnWidth(Note);
    // Double clicks are tried both 10 pixels into the Note section and on its last pixel, the edge
    // where a header resize handle sits.
    const auto section = [&] {
        return QPoint(header->sectionViewportPosition(Note) + 10, header->height() / 2);
    };
    const auto handle = [&] {
        return QPoint(header->sectionViewportPosition(Note) + header->sectionSize(Note) - 1,
                      header->height() / 2);
    };
    const std::pair<const char*, std::function<QPoint()>> places[] = {{"section", section},
                                                                      {"handle", handle}};
    for (const auto& [where, at] : places) {
        SCOPED_TRACE(where);
        grid->setColumnWidth(Note, narrow);
        grid->setHeaderDoubleClickFitsColumn(false);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at());
        // With fitting off, neither place changes the width.
        EXPECT_EQ(grid->columnWidth(Note), narrow);

        grid->setHeaderDoubleClickFitsColumn(true);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, at());
        // With fitting on, only Note is widened to more than its text's width; Name keeps its 90.
        EXPECT_GT(grid->columnWidth(Note), grid->fontMetrics().horizontalAdvance(wide));
        EXPECT_EQ(grid->columnWidth(Name), 90);
    }
}

TEST_F(TextGridTest, HeaderShowsTextAndHintOfItsColumn)
{
    const TextGridModel* model = grid->gridModel();
    const auto hint = [&](int column) {
        // The header hint is served as the tool tip role of the model's horizontal header data; a
        // column without a hint gives an empty string.
        return model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
    };
    EXPECT_EQ(hint(Name), u"Name of the variable"_s);
    EXPECT_EQ(hint(Note), QString());
    grid->setHeaderText(Note, u"Notiz"_s);
    grid->setHeaderHint(Note, u"Freier Text"_s);
    EXPECT_EQ(model->headerData(Note, Qt::Horizontal, Qt::DisplayRole).toString(), u"Notiz"_s);
    EXPECT_EQ(hint(Note), u"Freier Text"_s);

    QHeaderView* header = grid->horizontalHeader();
    const QPoint at(header->sectionViewportPosition(Note) + 5, header->height() / 2);
    // A tool tip help event is sent directly to the header viewport, so the shown tip can be
    // checked without hovering.
    QHelpEvent event(QEvent::ToolTip, at, header->viewport()->mapToGlobal(at));
    QApplication::sendEvent(header->viewport(), &event);
    EXPECT_EQ(QToolTip::text(), u"Freier Text"_s);
    QToolTip::hideText();
}

TEST_F(TextGridTest, RowSelectionDoubleClickAndCurrentCell)
{
    QSignalSpy doubled(grid, &TextGrid::doubleClickedCell);
    grid->setRowSelection(true);
    // In row selection mode a click selects the whole row. A double click still reports the cell,
    // even in the read-only column.
    click(1, Number);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre(1, Number));
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(1, {}));
    EXPECT_EQ(grid->currentRow(), 1);
    ASSERT_EQ(doubled.size(), 1);
    EXPECT_EQ(doubled[0], (QVariantList{1, int(Number)}));

    // Turning row selection off leaves only the current cell selected.
    grid->setRowSelection(false);
    grid->setCurrentCell(2, Type);
    EXPECT_EQ(current(), (Cell{2, Type}));
    EXPECT_EQ(grid->selectionModel()->selectedIndexes().size(), 1);
}

TEST_F(TextGridTest, ColoursOverrideInOrderAndClearWithTheRows)
{
    const auto colour = [&](int row, int column) {
        // Reads the background the model reports for a cell; no colour at all comes back as an
        // invalid QColor.
        return grid->gridModel()->index(row, column).data(Qt::BackgroundRole).value<QColor>();
    };
    grid->setRowColour(1, Qt::yellow);
    grid->setCellColour(1, Note, Qt::red);
    // A cell colour wins over its row's colour, and a row colour over the column's. Column 0
    // otherwise shows its light grey, and other cells have no colour.
    EXPECT_EQ(colour(1, Number), QColor(Qt::yellow));
    EXPECT_EQ(colour(1, Note), QColor(Qt::red));
    EXPECT_EQ(colour(0, Number), QColor(Qt::lightGray));
    EXPECT_FALSE(colour(0, Note).isValid());

    // Filling the rows anew clears the overrides.
    const std::pair<const char*, std::function<void()>> resets[] = {
        {"row count", [this] { grid->setRowCount(3); }},
        {"rows", [this] { grid->setRows(grid->rows()); }},
    };
    for (const auto& [name, reset] : resets) {
        SCOPED_TRACE(name);
        grid->setRowColour(1, Qt::yellow);
        grid->setCellColour(1, Note, Qt::red);
        grid->setCellEditable(0, Name, false);
        EXPECT_FALSE(grid->gridModel()->isCellEditable(0, Name));
        reset();
        EXPECT_EQ(colour(1, Number), QColor(Qt::lightGray));
        EXPECT_FALSE(colour(1, Note).isValid());
        EXPECT_TRUE(grid->gridModel()->isCellEditable(0, Name));
    }
}

TEST(TextGridLargeTest, FillsAndScrollsToTheEndWithoutCellWidgets)
{
    QWidget window;
    WindowLook::apply(&window);
    auto* grid = new TextGrid(&window);
    // 17 columns: the read-only number, then 16 whose editors cycle with column % 4 (1 check box,
    // 2 list, 0 and 3 text). Column 16 is hidden.
    QList<TextGrid::Column> columns{{.header = u"No."_s, .editor = Editor::ReadOnly, .width = 40}};
    for (int column = 1; column < 17; ++column) {
        const Editor editor = column % 4 == 1   ? Editor::CheckBox
                              : column % 4 == 2 ? Editor::List
                                                : Editor::Text;
        columns.append({.header = QString::number(column),
                        .editor = editor,
                        .items = Types,
                        .hidden = column == 16});
    }
    grid->setColumns(columns);
    QList<QStringList> rows;
    for (int row = 0; row < 1024; ++row) {
        QStringList texts{QString::number(row + 1)};
        for (int column = 1; column < 17; ++column)
            texts.append(column % 4 == 1 ? u"Y"_s : Types[row % 3]);
        rows.append(texts);
    }
    grid->setRows(rows);
    grid->resize(600, 400);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    grid->scrollToBottom();
    QApplication::processEvents();
    // Two pixels above the viewport's bottom lies the last row, index 1023.
    EXPECT_EQ(grid->rowAt(grid->viewport()->height() - 2), 1023);
    EXPECT_EQ(grid->cell(1023, 0), u"1024"_s);
    const auto widgets = [&] {
        return grid->findChildren<QLineEdit*>().size() + grid->findChildren<QComboBox*>().size() +
               grid->findChildren<QCheckBox*>().size();
    };
    // After filling and scrolling, no line edit, combo box or check box exists, so the cells are
    // only drawn.
    EXPECT_EQ(widgets(), 0);

    // Only the cell being edited has a widget.
    grid->setFocus();
    // Column 3 is a text column (3 % 4 = 3), so F2 opens a single QLineEdit.
    grid->setCurrentCell(1023, 3);
    QTest::keyClick(grid, Qt::Key_F2);
    EXPECT_EQ(grid->findChildren<QLineEdit*>().size(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Escape closes the editor through deleteLater, so the deletion is flushed before counting.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(widgets(), 0);
}

// A header text longer than its column's designed width (a translation) widens the column; a
// shorter one gives the designed width back.
TEST_F(TextGridTest, HeaderTextIsNeverCut)
{
    const QString longText = u"Zeitgesteuert veroeffentlichen"_s;
    // A header text wider than the designed 80 pixels widens the column to at least the text's
    // width. A short text brings back exactly 80.
    grid->setHeaderText(Note, longText);
    EXPECT_GE(grid->columnWidth(Note),
              grid->horizontalHeader()->fontMetrics().horizontalAdvance(longText));
    grid->setHeaderText(Note, u"Note"_s);
    EXPECT_EQ(grid->columnWidth(Note), 80);
}

} // namespace

namespace {

// Tab and Shift+Tab leave the grid for the neighbouring controls, from a cell and from an open
// editor, whose text is kept; the arrows still move between cells.
TEST_F(TextGridTest, TabLeavesTheGridAndArrowsMoveBetweenCells)
{
    auto* before = new QLineEdit(&window);
    auto* after = new QLineEdit(&window);
    window.layout()->addWidget(before);
    window.layout()->addWidget(after);
    // The tab order becomes before, grid, after, so Tab and Shift+Tab have neighbours to reach.
    QWidget::setTabOrder(before, grid);
    QWidget::setTabOrder(grid, after);
    before->show();
    after->show();
    grid->setCurrentCell(0, Name);
    grid->setFocus();

    // Right from Name skips the hidden Secret column.
    key(Qt::Key_Right);
    EXPECT_EQ(current(), Cell(0, On)) << "past the hidden column";
    key(Qt::Key_Down);
    EXPECT_EQ(current(), Cell(1, On));
    // Tab leaves the grid for the next control instead of moving to the next cell.
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), before);

    grid->setCurrentCell(2, Note);
    grid->setFocus();
    key(Qt::Key_F2);
    ASSERT_TRUE(editing());
    type(u"kept"_s);
    // Tab from an open editor commits "kept" to the cell and then leaves the grid.
    key(Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), after);
    EXPECT_EQ(grid->cell(2, Note), u"kept"_s);
}

// Ctrl+C and Ctrl+V copy and paste a cell's text without an editor: a list takes only one of its
// items, a read-only cell nothing, a text its first line. With the current row selected
// (Shift+Space) they ask the window to copy or paste rows instead; Alt+Down and F4 ask for the
// cell's drop-down.
TEST_F(TextGridTest, KeyboardCopiesAndPastesCellsAndRows)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    QSignalSpy edited(grid, &TextGrid::cellEdited);
    QSignalSpy copyRows(grid, &TextGrid::copyRowsRequested);
    QSignalSpy pasteRows(grid, &TextGrid::pasteRowsRequested);
    QSignalSpy dropDown(grid, &TextGrid::dropDownRequested);
    // Makes a cell current, then sends the key sequence to the grid itself rather than to an
    // editor.
    const auto keyAt = [this](int row, int column, const QKeySequence& keys) {
        grid->setCurrentCell(row, column);
        QTest::keySequence(grid, keys);
    };

    grid->setCell(0, Name, u"Tank"_s);
    keyAt(0, Name, QKeySequence::Copy);
    EXPECT_EQ(clipboard->text(), u"Tank"_s);
    // The paste writes the copied "Tank" straight into the cell, without opening an editor, and
    // counts as one user edit.
    keyAt(1, Name, QKeySequence::Paste);
    EXPECT_EQ(grid->cell(1, Name), u"Tank"_s);
    EXPECT_EQ(edited.count(), 1) << "a paste is the user's edit";
    EXPECT_FALSE(editing());

    const struct {
        const char* clipboard;
        int column;
        const char* expected;
    } pastes[] = {
        {"Int", Type, "Int"},  // one of the list's items
        {"Tank", Type, "Int"}, // not among them: the cell keeps its text
        {"s", Unit, "s"},      // an editable list takes any text
        {"9", Number, "1"},    // read-only
        {"first\r\nsecond", Note, "first"},
    };
    for (const auto& p : pastes) {
        clipboard->setText(QString::fromUtf8(p.clipboard));
        // Each paste goes into row 0 of the case's column; the list and read-only cases must leave
        // the cell's earlier text.
        keyAt(0, p.column, QKeySequence::Paste);
        EXPECT_EQ(grid->cell(0, p.column), QString::fromUtf8(p.expected)) << p.clipboard;
    }

    clipboard->setText(u"unchanged"_s);
    grid->setCurrentCell(2, Note);
    // Shift+Space selects the current row. After that, Copy and Paste only emit the row requests
    // and leave the clipboard and the cell untouched.
    QTest::keyClick(grid, Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(2, {}));
    EXPECT_FALSE(editing()) << "Shift+Space types no blank into the cell";
    QTest::keySequence(grid, QKeySequence::Copy);
    QTest::keySequence(grid, QKeySequence::Paste);
    EXPECT_EQ(copyRows.count(), 1);
    EXPECT_EQ(pasteRows.count(), 1);
    EXPECT_EQ(clipboard->text(), u"unchanged"_s);
    EXPECT_EQ(grid->cell(2, Note), QString());
    // Moving the cursor ends row mode, so Copy works on the cell again and emits no further row
    // request.
    key(Qt::Key_Left);
    QTest::keySequence(grid, QKeySequence::Copy);
    EXPECT_EQ(copyRows.count(), 1) << "a cell again once the cursor moves";

    // F4 and Alt+Down each emit one drop-down request with the current row and column.
    keyAt(1, Unit, QKeySequence(Qt::Key_F4));
    keyAt(2, Type, QKeySequence(Qt::ALT | Qt::Key_Down));
    ASSERT_EQ(dropDown.count(), 2);
    EXPECT_EQ(dropDown[0], (QVariantList{1, int(Unit)}));
    EXPECT_EQ(dropDown[1], (QVariantList{2, int(Type)}));
}

// The current cell shows where the keyboard is: a strong frame while the grid has the focus, a
// thin dotted one while the focus is elsewhere.
TEST_F(TextGridTest, CurrentCellShowsWhetherTheGridHasTheFocus)
{
    auto* elsewhere = new QLineEdit(&window);
    window.layout()->addWidget(elsewhere);
    elsewhere->show();
    grid->setCurrentCell(1, Note);
    const QRect cell = grid->visualRect(grid->gridModel()->index(1, Note));
    // Reads the two leftmost pixel columns of the cell at its vertical centre, scaled by the
    // device pixel ratio, with the alpha channel masked off.
    const auto frameColumns = [&] {
        const QImage picture = grid->viewport()->grab().toImage();
        const qreal scale = picture.devicePixelRatio();
        QList<QRgb> columns;
        for (int x : {cell.left(), cell.left() + 1})
            columns.append(picture.pixel(int(x * scale), int(cell.center().y() * scale)) &
                           0xFFFFFF);
        return columns;
    };

    grid->setFocus();
    ASSERT_TRUE(grid->hasFocus());
    // With focus, both pixels are black, so the frame is at least two pixels wide.
    EXPECT_EQ(frameColumns(), (QList<QRgb>{0x000000, 0x000000}));

    elsewhere->setFocus();
    ASSERT_FALSE(grid->hasFocus());
    const QList<QRgb> unfocused = frameColumns();
    // Without focus, the outermost pixel is no longer black.
    EXPECT_NE(unfocused[0], 0x000000u);
    // The dotted frame: somewhere down the cell's left edge, inside it, a grey dot.
    const QImage picture = grid->viewport()->grab().toImage();
    const qreal scale = picture.devicePixelRatio();
    bool dotted = false;
    // Scans the pixel column just inside the left edge, between two pixels below the top and two
    // above the bottom, for a mid-grey dot.
    for (int y = cell.top() + 2; y < cell.bottom() - 1; ++y)
        dotted |=
            (picture.pixel(int((cell.left() + 1) * scale), int(y * scale)) & 0xFFFFFF) == 0x808080u;
    EXPECT_TRUE(dotted);
}

} // namespace
