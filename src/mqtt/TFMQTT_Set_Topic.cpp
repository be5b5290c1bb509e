/*
 * Runs the window that edits the publish and subscribe topic lists, one grid per tab, and reads
 * and writes them through TopicFile. FormShow must run before each exec: it loads the file (with a
 * recovery copy on top when one is given), clears the copy flags, notes the shown rows for the
 * unsaved-edits question and starts the undo steps. Every text change in a grid reaches
 * Rows_Changed through the model's dataChanged, so the Bank3Room figure follows each edit. The row
 * buttons move that figure's rows before setting the grid, then record an undo step. OK checks the
 * lists, asks about bank 3 and dropped rows, warns, then writes.
 */
#include "mqtt/TFMQTT_Set_Topic.h"

#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/TextFormat.h"
#include "common/Xml.h"
#include "mqtt/PublishTriggers.h"
#include "mqtt/TFTopicPick.h"
#include "mqtt/TFTopicTemplate.h"
#include "mqtt/TopicCheck.h"
#include "mqtt/TopicCoverage.h"
#include "mqtt/TopicFile.h"
#include "mqtt/TopicPick.h"
#include "state/AppState.h"
#include "state/RecoveryFolder.h"
#include "widgets/KeyHint.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/TextGrid.h"
#include "widgets/TextGridModel.h"
#include "widgets/WindowLook.h"
#include "widgets/WindowRecovery.h"

#include <QFileInfo>
#include <QLabel>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

#include <tuple>

namespace {
using Editor = TopicColumn::Editor;

const QColor rowNumberGrey{236, 235, 228};
// Open the template window from the Template cell, as a drop-down opens.
const QList<QKeySequence> TemplateWindowKeys{QKeySequence(Qt::ALT | Qt::Key_Down),
                                             QKeySequence(Qt::Key_F4)};

// The row-number column is read-only, and the template column becomes a list the user may also
// type into. The last return is reached only for a value outside the enum.
TextGrid::Editor gridEditor(Editor editor)
{
    switch (editor) {
    case Editor::RowNumber:
        return TextGrid::Editor::ReadOnly;
    case Editor::Text:
        return TextGrid::Editor::Text;
    case Editor::CheckBox:
        return TextGrid::Editor::CheckBox;
    case Editor::List:
        return TextGrid::Editor::List;
    case Editor::TemplateList:
        return TextGrid::Editor::EditableList;
    }
    return TextGrid::Editor::Text;
}

// The width comes from the column's attribute name: the three long text columns get 220, two
// medium ones 110, other text columns 72 and the remaining editors 64.
int columnWidth(const TopicColumn& column)
{
    if (column.editor == Editor::RowNumber)
        return 40;
    const QByteArray name = column.attribute;
    if (name == "Topic" || name == "Template" || name == "Mnemonic")
        return 220;
    if (name == "InputTemplate" || name == "IPAddress")
        return 110;
    return column.editor == Editor::Text ? 72 : 64;
}
} // namespace

// m_steps is built from *m_undo, so m_undo must stay declared before m_steps in the header,
// because members are initialised in declaration order, not in the order of this list.
TFMQTT_Set_Topic::TFMQTT_Set_Topic(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , PageControl1(new QTabWidget(content()))
    , TS_MQTT_Publish(new QWidget)
    , TS_MQTT_Subscribe(new QWidget)
    , ACG_Pub(makeGrid(TopicListKind::Publish, "ACG_Pub"))
    , ACG_Sub(makeGrid(TopicListKind::Subscribe, "ACG_Sub"))
    , L_Bank3_Room(new QLabel(content()))
    , Btn_DelRow(addButton("Btn_DelRow", QStringLiteral("row-delete")))
    , Btn_InsRow(addButton("Btn_InsRow", QStringLiteral("row-insert")))
    , Btn_CopyRow(addButton("Btn_CopyRow", QStringLiteral("row-copy")))
    , Btn_PasteRow(addButton("Btn_PasteRow", QStringLiteral("row-paste")))
    , Btn_PickIOLink(addButton("Btn_PickIOLink", QStringLiteral("pick-iolink")))
    , m_pickWindow(new TFTopicPick(state, this))
    , m_undo(addUndo(state.Texts))
    , m_steps(*m_undo, [this](const TopicLists& lists) { showLists(lists); })
{
    setObjectName(QStringLiteral("FMQTT_Set_Topic"));
    // The recovery helper gets fileBytes as a callback rather than as a snapshot, so each call
    // yields what OK would save at that moment.
    m_recovery = new WindowRecovery(this, m_state.Texts, [this] { return fileBytes(); });
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The grids carry their own frames; a second frame around the page only adds lines, and
    // painting its full-height edges is a good part of showing the window.
    PageControl1->setDocumentMode(true);
    TS_MQTT_Publish->setObjectName(QStringLiteral("TS_MQTT_Publish"));
    TS_MQTT_Subscribe->setObjectName(QStringLiteral("TS_MQTT_Subscribe"));
    // The publish page is added first, so tab index 0 is publish and 1 is subscribe; activeGrid,
    // activeKind, showCell and Set_Lang's tab texts all rely on this order.
    for (auto [page, grid] :
         {std::pair{TS_MQTT_Publish, ACG_Pub}, std::pair{TS_MQTT_Subscribe, ACG_Sub}}) {
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        PageControl1->addTab(page, QString());
    }
    L_Bank3_Room->setObjectName(QStringLiteral("L_Bank3_Room"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(PageControl1);
    layout->addWidget(L_Bank3_Room);
    // Every change of a grid's texts passes here: typing, the row buttons, filling.
    for (TextGrid* grid : {ACG_Pub, ACG_Sub}) {
        connect(grid->gridModel(), &QAbstractItemModel::dataChanged, this,
                [this, grid](const QModelIndex& first, const QModelIndex& last,
                             const QList<int>& roles) {
                    // Only changes that can alter text are passed on; an empty role list means
                    // that every role may have changed.
                    if (roles.isEmpty() || roles.contains(Qt::DisplayRole) ||
                        roles.contains(Qt::EditRole))
                        Rows_Changed(grid, first.row(), last.row());
                });
    }

    connect(Btn_DelRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_DelRowClick);
    connect(Btn_InsRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_InsRowClick);
    connect(Btn_CopyRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_CopyRowClick);
    connect(Btn_PasteRow, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_PasteRowClick);
    connect(Btn_PickIOLink, &QPushButton::clicked, this, &TFMQTT_Set_Topic::Btn_PickIOLinkClick);
    for (TextGrid* grid : {ACG_Pub, ACG_Sub}) {
        // A grid's own copy and paste requests go through the button handlers, so they act on the
        // current row of the active tab's grid.
        connect(grid, &TextGrid::copyRowsRequested, this, &TFMQTT_Set_Topic::Btn_CopyRowClick);
        connect(grid, &TextGrid::pasteRowsRequested, this, &TFMQTT_Set_Topic::Btn_PasteRowClick);
        // A typed edit records an undo step here, while dataChanged above keeps the bank 3 figure
        // in step.
        connect(grid, &TextGrid::cellEdited, this,
                [this, grid](int row, int column) { Cell_Edited(grid, row, column); });
    }
    setPageControl(PageControl1);
    okSavesFile();

    setClientSize(1240, 337, Sizing::Resizable);
    // Set_Lang runs last because it sets texts on the grids and buttons built above and draws the
    // bank 3 figure.
    Set_Lang();
}

// Builds a grid with one column per topic column of the list, hidden where the column is not
// shown, and a fixed TopicList::RowCount rows. A double click and a cell's drop-down request both
// go to one handler, which acts only on the Template column.
TextGrid* TFMQTT_Set_Topic::makeGrid(TopicListKind kind, const char* name)
{
    auto* grid = new TextGrid;
    grid->setObjectName(QString::fromLatin1(name));
    QList<TextGrid::Column> columns;
    for (const TopicColumn& column : TopicColumns::columns(kind)) {
        TextGrid::Column c;
        c.editor = gridEditor(column.editor);
        c.items = column.items;
        c.width = columnWidth(column);
        c.hidden = !column.shown;
        if (column.editor == Editor::RowNumber) {
            c.colour = rowNumberGrey;
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        }
        columns.append(c);
    }
    grid->setColumns(columns);
    grid->setRowCount(TopicList::RowCount);
    connect(grid, &TextGrid::doubleClickedCell, this,
            [this, grid](int row, int column) { ACG_MQTT_DblClickCell(grid, row, column); });
    connect(grid, &TextGrid::dropDownRequested, this,
            [this, grid](int row, int column) { ACG_MQTT_DblClickCell(grid, row, column); });
    return grid;
}

// Sets every visible text from the text table, for both grids and the windows this one owns.
void TFMQTT_Set_Topic::Set_Lang()
{
    setWindowTitle(m_state.text(3300));
    WindowLook::setText(L_SW_Desc, m_state.text(3301));
    const QList<PictureButton*> buttons{Btn_OK,     Btn_Cancel,  Btn_DelRow,
                                        Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    // The six buttons take consecutive entries: button i gets caption 3302 + i and tool tip 3308 +
    // i, so Btn_OK uses 3302 and 3308 and Btn_PasteRow 3307 and 3313; the list's order must follow
    // these entries.
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setText(m_state.text(3302 + i));
        buttons[i]->setToolTip(m_state.text(3308 + i));
    }
    Btn_PickIOLink->setText(m_state.text(3500));
    Btn_PickIOLink->setToolTip(m_state.text(3501));
    m_undo->Set_Lang();
    m_pickWindow->Set_Lang();
    for (auto [grid, kind] : {std::pair{ACG_Pub, TopicListKind::Publish},
                              std::pair{ACG_Sub, TopicListKind::Subscribe}}) {
        const QList<TopicColumn>& columns = TopicColumns::columns(kind);
        for (int c = 0; c < columns.size(); ++c) {
            grid->setHeaderText(c, m_state.text(columns[c].headerEntry));
            // A negative hintEntry means the column has no hint, and it gets an empty one.
            QString hint =
                columns[c].hintEntry >= 0 ? m_state.text(columns[c].hintEntry) : QString();
            // The Template column's hint also names the keys that open the template window.
            if (c == TopicColumns::templateColumn(kind))
                hint = KeyHint::withKeys(hint, TemplateWindowKeys);
            grid->setHeaderHint(c, hint);
        }
    }
    PageControl1->setTabText(0, m_state.text(3333));
    PageControl1->setTabText(1, m_state.text(3334));
    // The figure's caption is itself a text entry, so it is drawn again in the new language.
    Show_Bank3_Room();
}

// Hands the grid's full rows and the changed range to Bank3Room, so only those rows are measured
// again.
void TFMQTT_Set_Topic::Rows_Changed(TextGrid* grid, int first, int last)
{
    const TopicListKind kind = grid == ACG_Pub ? TopicListKind::Publish : TopicListKind::Subscribe;
    m_bank3Room.setRows(kind, rowsOf(grid), first, last);
    Show_Bank3_Room();
}

void TFMQTT_Set_Topic::Show_Bank3_Room()
{
    L_Bank3_Room->setText(
        TextFormat::printf(m_state.text(3530), m_bank3Room.length(), Bank3Room::Region));
    QPalette palette = L_Bank3_Room->palette();
    // Once the length goes past the region, the text turns refusal red; otherwise it keeps the
    // window's normal text colour.
    palette.setColor(QPalette::WindowText, m_bank3Room.fits()
                                               ? this->palette().color(QPalette::WindowText)
                                               : WindowLook::RefusalRed);
    L_Bank3_Room->setPalette(palette);
}

// --- Lists and grids -------------------------------------------------------------------------

TextRows TFMQTT_Set_Topic::rowsOf(TextGrid* grid) const
{
    return grid->gridModel()->rows();
}

void TFMQTT_Set_Topic::setRows(TextGrid* grid, const TextRows& rows)
{
    grid->gridModel()->setRows(rows);
}

void TFMQTT_Set_Topic::fillGrid(TextGrid* grid, const TopicList& list)
{
    setRows(grid, list.rows());
}

TopicLists TFMQTT_Set_Topic::lists() const
{
    return {rowsOf(ACG_Pub), rowsOf(ACG_Sub)};
}

// For a step that is undone or redone, only the grids whose rows differ from the step's lists are
// set, so an unchanged grid is left alone. The cell shown is the first difference of the first
// changed list, publish before subscribe. When neither differs, no cell is selected.
void TFMQTT_Set_Topic::showLists(const TopicLists& lists)
{
    std::optional<std::pair<TopicListKind, TopicSteps::Cell>> shown;
    for (auto [grid, kind, rows] :
         {std::tuple{ACG_Pub, TopicListKind::Publish, &lists.publish},
          std::tuple{ACG_Sub, TopicListKind::Subscribe, &lists.subscribe}}) {
        const std::optional<TopicSteps::Cell> changed =
            TopicSteps::firstDifference(rowsOf(grid), *rows);
        if (!changed)
            continue;
        setRows(grid, *rows);
        if (!shown)
            shown = {kind, *changed};
    }
    if (shown)
        showCell(shown->first, shown->second.row, shown->second.column);
}

// Records the lists after a typed edit as an undo step, with a merge value built from the same
// list, row and column.
void TFMQTT_Set_Topic::Cell_Edited(TextGrid* grid, int row, int column)
{
    const TopicListKind kind = grid == ACG_Pub ? TopicListKind::Publish : TopicListKind::Subscribe;
    m_steps.record(TopicSteps::cellEdited(m_state.Texts, kind, row, column), lists(),
                   TopicSteps::cellMerge(kind, row, column));
}

// Wraps a copy of the grid's rows in a TopicList of the given kind; the caller must pass the kind
// that matches the grid.
TopicList TFMQTT_Set_Topic::listOf(TextGrid* grid, TopicListKind kind) const
{
    TopicList list(kind);
    list.rows() = rowsOf(grid);
    return list;
}

TextGrid* TFMQTT_Set_Topic::activeGrid() const
{
    // Index 0 is publish, as the constructor adds that page first.
    return PageControl1->currentIndex() == 0 ? ACG_Pub : ACG_Sub;
}

TopicListKind TFMQTT_Set_Topic::activeKind() const
{
    return PageControl1->currentIndex() == 0 ? TopicListKind::Publish : TopicListKind::Subscribe;
}

bool TFMQTT_Set_Topic::FormShow(const QByteArray* recovered)
{
    // The working mode and byte sizes go back to the header's defaults on every opening; OK and
    // the template window read them.
    Working_Mode = 1;
    Byte_IN = 1440;
    Byte_OUT = 1440;
    PageControl1->setCurrentIndex(0);
    TopicFile::Content content;
    std::optional<TopicFile::Content> restored;
    // Both reads happen before the grids change, so a file or recovery copy that cannot be read
    // returns false with the grids untouched.
    try {
        content = TopicFile::read(m_state.File_MQTT_Set_Topic);
        if (recovered) {
            pugi::xml_document document;
            Xml::loadBuffer(document, *recovered, m_state.File_MQTT_Set_Topic);
            // The recovered lists are only parsed here; they are shown after the baseline is
            // noted.
            restored = TopicFile::fromDocument(document, m_state.File_MQTT_Set_Topic);
        }
    } catch (const KtError& error) {
        MessageBox::error(parentWidget(), error.text());
        return false;
    }
    try {
        m_bank3Room.readParameters(m_state.File_ParGen);
    } catch (const KtError&) {
        // The parameter window and the compile report the file; the figure goes without it.
        m_bank3Room.readParameters(QString());
    }
    fillGrid(ACG_Pub, content.publish);
    fillGrid(ACG_Sub, content.subscribe);
    for (TextGrid* grid : {ACG_Pub, ACG_Sub}) {
        grid->setEnterMovesToNextField(m_state.Enable_Jump_Field_Tables);
        grid->setHeaderDoubleClickFitsColumn(m_state.Double_Click_Auto_Size);
        // Each grid starts on the Topic cell of its first row.
        grid->setCurrentCell(0, TopicColumns::Topic);
    }
    // The rows read before a faulty one stay; the user is told where reading stopped.
    if (!content.error.isEmpty())
        MessageBox::error(parentWidget(), content.error);
    // With both flags cleared, pasteStep is told that nothing was copied on either tab until a new
    // copy, even though the shared clipboard still holds a row.
    Do_Copy_Pub = false;
    Do_Copy_Sub = false;
    // The rows read from the file, before any recovered edits, become the baseline for the
    // unsaved-edits question, and the recovery helper gets the file's own bytes. The recovered
    // lists are filled only afterwards, so they count as unsaved edits that OK saves.
    m_shownRows = {ACG_Pub->rows(), ACG_Sub->rows()};
    m_recovery->opening(m_state.File_MQTT_Set_Topic, fileBytes());
    if (restored) {
        fillGrid(ACG_Pub, restored->publish);
        fillGrid(ACG_Sub, restored->subscribe);
    }
    // The undo steps start from the lists as finally shown, recovered edits included.
    m_steps.start(lists());
    return true;
}

// Encodes both grids' current rows the way the file would be written.
QByteArray TFMQTT_Set_Topic::fileBytes() const
{
    return TopicFile::bytes(listOf(ACG_Pub, TopicListKind::Publish),
                            listOf(ACG_Sub, TopicListKind::Subscribe));
}

QString TFMQTT_Set_Topic::unsavedEditsQuestion() const
{
    // An empty string means no question. Rows that were edited and then typed back to their old
    // text count as unchanged.
    const std::pair<TextRows, TextRows> rows{ACG_Pub->rows(), ACG_Sub->rows()};
    return rows == m_shownRows ? QString() : m_state.text(3550);
}

void TFMQTT_Set_Topic::showEvent(QShowEvent* event)
{
    WindowFrame::showEvent(event);
    // The grids scroll to their current cell while still narrow, past the row numbers.
    for (TextGrid* grid : {ACG_Pub, ACG_Sub})
        grid->horizontalScrollBar()->setValue(0);
    // The keyboard starts in the publish grid's first cell, not on the tab bar, which shows no
    // mark of its focus.
    if (!event->spontaneous())
        ACG_Pub->setFocus(Qt::OtherFocusReason);
}

int TFMQTT_Set_Topic::exec()
{
    // A failed load rejects without showing the window.
    if (!FormShow())
        return Rejected;
    return WindowFrame::exec();
}

int TFMQTT_Set_Topic::execRecovered(RecoveryFolder::Found&& found)
{
    // The recovery helper receives the found recovery only after the load has succeeded.
    if (!FormShow(&found.content.bytes))
        return Rejected;
    m_recovery->restoring(std::move(found));
    return WindowFrame::exec();
}

void TFMQTT_Set_Topic::closing()
{
    m_recovery->closing();
}

void TFMQTT_Set_Topic::Btn_OKClick()
{
    const TopicList publish = listOf(ACG_Pub, TopicListKind::Publish);
    const TopicList subscribe = listOf(ACG_Sub, TopicListKind::Subscribe);
    // Check, confirmations, warnings and the write run in this order, and any refusal returns with
    // the window still open.
    const CheckResult check = Controllo_dati(publish, subscribe, Byte_IN, Byte_OUT, m_state.Texts);
    MessageBox::show(this, check.messages);
    if (!check.passed) {
        // A failed check must carry at least one message, because its last message is read to find
        // the cell to show, when it names one.
        if (const auto& where = check.messages.constLast().where)
            showCell(TopicListKind(where->list), where->row, where->field);
        return;
    }
    // Bank 3 is asked about first, then each list's dropped rows, publish before subscribe; a No
    // to any of them stops the save.
    if (!Confirm_Bank3_Room() || !Confirm_Rows_Past_The_End(publish) ||
        !Confirm_Rows_Past_The_End(subscribe))
        return;
    // The warnings only inform: the file is written after them in any case.
    Warn_Topic_Coverage(publish, subscribe);
    if (const std::optional<Message> warning = PublishTriggers::warning(publish, m_state.Texts))
        MessageBox::warning(this, warning->text);
    try {
        // A write error keeps the window and its edits open, so the user can try again.
        TopicFile::write(publish, subscribe, m_state.File_MQTT_Set_Topic);
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    accept();
}

bool TFMQTT_Set_Topic::Confirm_Rows_Past_The_End(const TopicList& list)
{
    // The file ends a list at its first row without a Topic; what was typed after it is lost.
    const int lost = list.rowsPastTheEnd();
    if (lost == 0)
        return true;
    // usedRows is the index of the first row without a Topic; with 5 used rows, the question names
    // row 6.
    const int emptyRow = list.usedRows();
    // The list is named by its tab caption.
    const QString caption = m_state.text(list.kind() == TopicListKind::Publish ? 3333 : 3334);
    if (MessageBox::question(this,
                             TextFormat::printf(m_state.text(3376), caption, emptyRow + 1, lost)))
        return true;
    // No moves to that row's Topic cell, so the user can fill it or move the rows up.
    showCell(list.kind(), emptyRow, TopicColumns::Topic);
    return false;
}

bool TFMQTT_Set_Topic::Confirm_Bank3_Room()
{
    // Asks only when the length is past the region; Yes lets the save go on.
    return m_bank3Room.fits() ||
           MessageBox::question(this, TextFormat::printf(m_state.text(3531), m_bank3Room.length(),
                                                         Bank3Room::Region));
}

void TFMQTT_Set_Topic::Warn_Topic_Coverage(const TopicList& publish, const TopicList& subscribe)
{
    // Nothing is shown when no reader was set, when reading throws or when the configuration has
    // no placements. Otherwise a warning is shown only when TopicCoverage returns one.
    if (!m_placements)
        return;
    std::optional<DataMap> map;
    try {
        map = m_placements();
    } catch (const KtError&) {
        return; // the IO-Link window reports a file it cannot read
    }
    if (!map)
        return;
    if (const std::optional<Message> warning = TopicCoverage::warning(
            TopicCoverage::findings(publish, subscribe, *map), *map, m_state.Texts))
        MessageBox::warning(this, warning->text);
}

void TFMQTT_Set_Topic::showCell(TopicListKind kind, int row, int column)
{
    // The tab switches before the cell is selected, so the selection and focus land in the visible
    // grid; scrollTo brings the cell into view.
    TextGrid* grid = kind == TopicListKind::Publish ? ACG_Pub : ACG_Sub;
    PageControl1->setCurrentIndex(kind == TopicListKind::Publish ? 0 : 1);
    grid->setCurrentCell(row, column);
    grid->scrollTo(grid->currentIndex());
    grid->setFocus();
}

// --- Row operations --------------------------------------------------------------------------

void TFMQTT_Set_Topic::Btn_DelRowClick()
{
    TextGrid* grid = activeGrid();
    const int row = grid->currentRow();
    // Nothing happens without a current row, and the question ends with the one-based row number.
    if (row < 0 || !MessageBox::question(this, m_state.text(3323) + QString::number(row + 1)))
        return;
    TextRows rows = rowsOf(grid);
    GridRows::Grid_Delete_Row(rows, row);
    // The figure's rows move first: the grid's change then finds every row's part still right.
    m_bank3Room.deleteRow(activeKind(), row);
    setRows(grid, rows);
    // The step is recorded after the grid holds the new rows, because lists reads them back from
    // the grids.
    m_steps.record(TopicSteps::rowDeleted(m_state.Texts, row), lists());
}

void TFMQTT_Set_Topic::Btn_InsRowClick()
{
    TextGrid* grid = activeGrid();
    const int row = grid->currentRow();
    if (row < 0)
        return;
    TextRows rows = rowsOf(grid);
    GridRows::Grid_Insert_Row(rows, row, false);
    // As with delete, the figure's rows move before the grid is set.
    m_bank3Room.insertRow(activeKind(), row);
    setRows(grid, rows);
    m_steps.record(TopicSteps::rowInserted(m_state.Texts, row), lists());
}

void TFMQTT_Set_Topic::Btn_CopyRowClick()
{
    TextGrid* grid = activeGrid();
    const int row = grid->currentRow();
    if (row < 0)
        return;
    // The copied row is kept in the application state, not in this window.
    m_state.Row_Clipboard = GridRows::Grid_Copy_Row(rowsOf(grid), row);
    // Each tab pastes only what was copied on it.
    Do_Copy_Pub = activeKind() == TopicListKind::Publish;
    Do_Copy_Sub = !Do_Copy_Pub;
}

void TFMQTT_Set_Topic::Btn_PasteRowClick()
{
    TextGrid* grid = activeGrid();
    const int row = grid->currentRow();
    if (row < 0)
        return;
    const bool copied = activeKind() == TopicListKind::Publish ? Do_Copy_Pub : Do_Copy_Sub;
    TextRows rows = rowsOf(grid);
    // pasteStep looks at this tab's copy flag, the clipboard against this list's check-box columns
    // and the target row before anything changes; only AskOverwrite needs the user's answer.
    switch (GridRows::pasteStep(rows, row, copied, m_state.Row_Clipboard,
                                TopicColumns::checkBoxColumns(activeKind()))) {
    case GridRows::PasteStep::NothingCopied:
        MessageBox::error(this, m_state.text(1502));
        return;
    case GridRows::PasteStep::WrongColumns:
        MessageBox::error(this, m_state.text(1501));
        return;
    case GridRows::PasteStep::AskOverwrite:
        if (!MessageBox::question(this, m_state.text(1500)))
            return;
        break;
    case GridRows::PasteStep::Paste:
        break;
    }
    // Bank3Room gets no row move here: the pasted row reaches Rows_Changed through dataChanged and
    // is measured again.
    GridRows::pasteRow(rows, row, m_state.Row_Clipboard);
    setRows(grid, rows);
    m_steps.record(TopicSteps::rowPasted(m_state.Texts, row), lists());
}

void TFMQTT_Set_Topic::Btn_PickIOLinkClick()
{
    const TopicListKind kind = activeKind();
    if (!m_pickWindow->FormShow(kind) || m_pickWindow->exec() != Accepted)
        return;
    TextGrid* grid = activeGrid();
    // Without a current row, the picked items start at the first row.
    Pick_Rows(grid, kind, qMax(0, grid->currentRow()));
}

void TFMQTT_Set_Topic::Pick_Rows(TextGrid* grid, TopicListKind kind, int first)
{
    const std::vector<PlacedData::Item>& items = m_pickWindow->chosenItems();
    // last is clipped to the grid: with first at RowCount - 2 and 5 items, last is RowCount - 1,
    // so only two rows are checked and filled.
    const int last = qMin(first + int(items.size()), TopicList::RowCount) - 1;
    TextRows rows = rowsOf(grid);
    // Only the rows about to be written are checked for content; the question gives their count
    // and the one-based range.
    const QList<int> inUse = TopicPick::rowsInUse(rows, kind, first, last - first + 1);
    if (!inUse.isEmpty() &&
        !MessageBox::question(
            this, TextFormat::printf(m_state.text(3523), int(inUse.size()), first + 1, last + 1)))
        return;
    // The configuration's name is its folder's: the name the user gave it.
    const TopicPick::Filled filled =
        TopicPick::fill(rows, kind, first, items, m_pickWindow->pattern(),
                        QFileInfo(m_state.Conf_Folder).fileName());
    setRows(grid, rows);
    m_steps.record(TopicSteps::rowsPicked(m_state.Texts, first, last), lists());
    grid->setCurrentCell(first, TopicColumns::Topic);
    // leftOut counts items that found no row; the warning gives rows filled, items chosen and
    // items left out.
    if (filled.leftOut > 0)
        MessageBox::warning(this, TextFormat::printf(m_state.text(3524), filled.rows,
                                                     int(items.size()), filled.leftOut));
}

// --- Templates -------------------------------------------------------------------------------

void TFMQTT_Set_Topic::ACG_MQTT_DblClickCell(TextGrid* grid, int row, int column)
{
    const TopicListKind kind = grid == ACG_Pub ? TopicListKind::Publish : TopicListKind::Subscribe;
    // Both a double click and a drop-down request land here; clicks on other columns are ignored.
    if (column == TopicColumns::templateColumn(kind))
        Show_Form_Topic(grid, row, column);
}

void TFMQTT_Set_Topic::Show_Form_Topic(TextGrid* grid, int row, int column)
{
    // Does nothing until setTemplateWindow has been called.
    if (!m_templateWindow)
        return;
    const TopicListKind kind = grid == ACG_Pub ? TopicListKind::Publish : TopicListKind::Subscribe;
    // The template window is told whether it edits a Template cell, the working mode and the list,
    // 0 for publish and 1 for subscribe, before it gets the cell's text.
    m_templateWindow->TopicTemplate = column == TopicColumns::templateColumn(kind);
    m_templateWindow->Working_Mode = Working_Mode;
    m_templateWindow->Pub_Sub = kind == TopicListKind::Publish ? 0 : 1;
    m_templateWindow->setTemplateText(grid->cell(row, column));
    // Only an accepted window writes its text back and records a step.
    if (m_templateWindow->exec() != Accepted)
        return;
    grid->setCell(row, column, m_templateWindow->templateText());
    m_steps.record(TopicSteps::templateSet(m_state.Texts, row), lists());
}
