/*
 * A dialog that edits one IO-Link configuration file: a channel list on top and, below it, tab
 * pages for the chosen channel's process data, variables, pin options, events, device identity,
 * transport texts and data map. FormShow must run before the window is shown; it loads the file,
 * or the recovered bytes over it, into m_configuration, and every grid then reads and writes that
 * object through row sources. Each edit, device insert or delete, condition change or packing is
 * recorded through m_steps. Taking a step back or forth calls showStep, which redisplays the
 * channel and moves to the cell involved. OK drops extra channels and rows when the user agrees,
 * runs the check, then saves, and unsaved edits are found by comparing the file bytes with those
 * shown at opening.
 */
#include "iolink/TFIO_Link_Set_Access.h"

#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/TextFormat.h"
#include "common/Xml.h"
#include "iodd/IoddPictures.h"
#include "iodd/TFIOLink_IODD_Catalog.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelElements.h"
#include "iolink/ChannelGridRows.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkConfiguration.h"
#include "iolink/TFDataMapPage.h"
#include "iolink/TFIoLinkSteps.h"
#include "iolink/VariableGridRows.h"
#include "state/AppState.h"
#include "state/RecoveryFolder.h"
#include "widgets/ButtonKey.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/TextGrid.h"
#include "widgets/TextGridModel.h"
#include "widgets/WindowLook.h"
#include "widgets/WindowRecovery.h"
#include "widgets/WindowUndo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPixmap>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <span>

namespace {
using namespace ChannelGridRows;
using Editor = TextGrid::Editor;
using VarColumn = VariableGridRows::Column;

// The designed column colours.
const QColor Scaling{0xE0, 0xFA, 0xFE};
const QColor Place{0xFC, 0xD6, 0xF4};
const QColor PinName{0xA8, 0xFF, 0xA8};
const QColor InputType{0xD5, 0xD5, 0xFF};
const QColor EventEnable{0xFF, 0xD8, 0xB0};
// The variables' colour pairs, alternating from variable to variable.
const QList<QColor> VariableEditable{QColor(0xB9, 0xFF, 0xFF), QColor(0xFF, 0xE7, 0xCE)};
const QList<QColor> VariableOther{QColor(0xBB, 0xFF, 0xBB), QColor(0xFF, 0xFF, 0xCC)};

// The channel list keeps this fixed pixel height, so the page control below it, added with stretch
// 1, takes all extra height when the window grows.
constexpr int ChannelListHeight = 188;

// QTabBar::setTabVisible drops a pending layout when the visibility stays as it was: tab texts
// changed while the bar was hidden (a language change) then keep the old texts' sizes, cut.
void showTab(QTabWidget* tabs, int index, bool shown)
{
    // Comparing first means setTabVisible is reached only on a real change of visibility.
    if (tabs->isTabVisible(index) != shown)
        tabs->setTabVisible(index, shown);
}

// The grid has no parent yet; it gets one when page() puts it in a layout. It starts with one row,
// which stays until a row source or rows are set.
TextGrid* makeGrid(const char* name, const QList<TextGrid::Column>& columns)
{
    auto* grid = new TextGrid;
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns(columns);
    grid->setRowCount(1);
    return grid;
}

// A margin-free tab page holding a vertical layout. A null child leaves the layout empty for the
// page builders, which cast widget->layout() to QVBoxLayout; that cast holds only because this
// always makes one.
QWidget* page(const char* name, QWidget* child)
{
    auto* widget = new QWidget;
    widget->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    return widget;
}

// The in and out grids share this shape: five read-only columns, two text columns in the scaling
// colour, then a text column and a start bit list in the place colour. Each call builds a fresh
// list, so each grid gets its own copy.
QList<TextGrid::Column> processDataColumns()
{
    return {{.editor = Editor::ReadOnly, .width = 90},
            {.editor = Editor::ReadOnly, .width = 70},
            {.editor = Editor::ReadOnly, .width = 260},
            {.editor = Editor::ReadOnly, .width = 100},
            {.editor = Editor::ReadOnly, .width = 60},
            {.editor = Editor::Text, .width = 80, .colour = Scaling},
            {.editor = Editor::Text, .width = 80, .colour = Scaling},
            {.editor = Editor::Text, .width = 80, .colour = Place},
            {.editor = Editor::List, .items = startBits(), .width = 70, .colour = Place}};
}

// One column for each VariableGridRows column from 0 through Description, so widths needs at least
// Description + 1 entries; 23 are given. A check box wins over a text editor, so Enable is a check
// box although it also counts as editable. Position through ReadTime start hidden and still
// editable. The colour pair alternates from variable to variable, editable columns using one pair
// and the rest the other.
QList<TextGrid::Column> variableColumns()
{
    const int widths[] = {45, 40, 64, 100, 200, 64, 70, 50, 80, 80, 80, 80,
                          64, 64, 64, 64,  64,  64, 64, 64, 64, 64, 100};
    QList<TextGrid::Column> columns;
    for (int c = 0; c <= VarColumn::Description; ++c) {
        const bool editable =
            c == VarColumn::Enable || (c >= VarColumn::Value && c <= VarColumn::ReadTime);
        const bool checkBox = c == VarColumn::Enable || c == VarColumn::OnCmd ||
                              c == VarColumn::OnChange || c == VarColumn::OnTimer;
        TextGrid::Column column;
        column.editor = checkBox ? Editor::CheckBox : editable ? Editor::Text : Editor::ReadOnly;
        column.width = widths[c];
        column.groupColours = editable ? VariableEditable : VariableOther;
        column.hidden = c >= VarColumn::Position && c <= VarColumn::ReadTime;
        columns.append(column);
    }
    return columns;
}

// Title and value labels side by side, one pair a row; the value labels select by mouse.
QGridLayout* labelPairs(QWidget* page, std::initializer_list<const char*> names,
                        QList<QLabel*>& titles, QList<QLabel*>& values)
{
    // Titles and values are appended in the order of names. Set_Lang and the show functions then
    // fill them by position, so those lists must follow the same order. Column 1 stretches, giving
    // the values any spare width.
    auto* labels = new QGridLayout;
    labels->setContentsMargins(8, 8, 8, 8);
    labels->setHorizontalSpacing(16);
    int row = 0;
    for (const char* name : names) {
        const QByteArray title = QByteArray(name) + "_Title";
        titles.append(WindowLook::makeLabel(page, title.constData(), true));
        values.append(WindowLook::makeLabel(page, name, false));
        values.last()->setTextInteractionFlags(Qt::TextSelectableByMouse);
        labels->addWidget(titles.last(), row, 0);
        labels->addWidget(values.last(), row, 1);
        ++row;
    }
    labels->setColumnStretch(1, 1);
    return labels;
}

// A cell of the channel list, where a step leads back to.
Message::Where channelPlace(int row, int column)
{
    // Channels count from 1 and rows from 0: row 2, column 5 leads to channel 3, field 5.
    return {
        .field = column, .list = int(IoLinkCheck::Grid::Channels), .row = row, .channel = row + 1};
}

// The identity page's pictures stay within this many logical pixels each way.
constexpr int PictureBound = 120;

// A picture file's bytes as shown on the identity page: within the bound, its aspect kept, drawn
// with the screen's pixels. Null for no bytes or bytes that are no picture.
QPixmap boundedPicture(const QByteArray& bytes, qreal pixelRatio)
{
    // Null is returned early both for no bytes and for bytes loadFromData cannot read.
    QPixmap picture;
    if (bytes.isEmpty() || !picture.loadFromData(bytes))
        return {};
    // The bound is in device pixels. At a pixel ratio of 2 it is 240, so a 600×300 file is scaled
    // to 240×120 and, marked with ratio 2, shows as 120×60 logical pixels. A picture already
    // within the bound is kept at its own size.
    const int bound = qRound(PictureBound * pixelRatio);
    if (picture.width() > bound || picture.height() > bound)
        picture = picture.scaled(bound, bound, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // A ratio below 1 is marked as 1, although the bound above was still worked out with the
    // smaller ratio.
    picture.setDevicePixelRatio(std::max(pixelRatio, 1.0));
    return picture;
}

} // namespace

// The order in the constructor matters. The undo must exist before the steps, which hold it. The
// recovery callback gives empty bytes until FormShow creates a configuration. Every page must be
// in PageControl1 before buildPages searches for grids, and the button keys must be set before
// Set_Lang writes the hints.
TFIO_Link_Set_Access::TFIO_Link_Set_Access(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , Btn_InsIODD(addButton("Btn_InsIODD", QStringLiteral("new")))
    , Btn_DelIODD(addButton("Btn_DelIODD", QStringLiteral("row-delete")))
    , L_IO_Channels_Title(WindowLook::makeLabel(content(), "L_IO_Channels_Title", true))
    , ACG_IODD(new TextGrid(content()))
    , PageControl1(new QTabWidget(content()))
{
    setObjectName(QStringLiteral("FIO_Link_Set_Access"));
    m_undo = addUndo(m_state.Texts);
    m_steps = std::make_unique<TFIoLinkSteps>(
        *m_undo, m_state.Texts,
        [this](const Message::Where& place, bool reshaped) { showStep(place, reshaped); });
    m_recovery = new WindowRecovery(this, m_state.Texts, [this] {
        return m_configuration ? m_configuration->fileBytes() : QByteArray();
    });
    buildChannelList();
    buildPages();

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(L_IO_Channels_Title);
    layout->addWidget(ACG_IODD);
    layout->addWidget(PageControl1, 1);

    connect(Btn_InsIODD, &QPushButton::clicked, this,
            [this] { Insert_IODD_File(ACG_IODD->currentRow()); });
    connect(Btn_DelIODD, &QPushButton::clicked, this, &TFIO_Link_Set_Access::Btn_DelIODDClick);
    setPageControl(PageControl1);
    okSavesFile();
    // Keys that click the buttons; the hints name them (Set_Lang).
    setButtonKey(Btn_InsIODD, Qt::CTRL | Qt::Key_I);
    setButtonKey(Btn_DelIODD, Qt::CTRL | Qt::Key_Delete);

    setClientSize(ClientWidth, ClientHeight, Sizing::Resizable);
    Set_Lang();
}

TFIO_Link_Set_Access::~TFIO_Link_Set_Access()
{
    // The grids' row sources refer to the configuration: they go first.
    for (TextGrid* grid : findChildren<TextGrid*>())
        grid->setRowSource(nullptr);
}

// The columns follow the ChannelGridRows column numbers, which the handlers below use as Pin4Mode,
// ReadPin2 and FileName.
void TFIO_Link_Set_Access::buildChannelList()
{
    ACG_IODD->setObjectName(QStringLiteral("ACG_IODD"));
    ACG_IODD->setColumns({{.editor = Editor::ReadOnly, .width = 100},
                          {.editor = Editor::List, .items = pin4Modes(), .width = 90},
                          {.editor = Editor::CheckBox, .width = 80},
                          {.editor = Editor::ReadOnly, .width = 220},
                          {.editor = Editor::ReadOnly, .width = 260},
                          {.editor = Editor::ReadOnly, .width = 390},
                          {.editor = Editor::Text, .width = 90}});
    ACG_IODD->setFixedHeight(ChannelListHeight);
    connect(ACG_IODD, &TextGrid::cellEdited, this, &TFIO_Link_Set_Access::ACG_IODDCellEdited);
    connect(ACG_IODD->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The check on m_channel skips a redisplay when showPlace, showStep or FormShow
                // selects the row of the channel already shown.
                if (current.isValid() && current.row() + 1 != m_channel)
                    showChannel(current.row() + 1);
            });
    // The cells that have an editor keep the double click for it.
    connect(ACG_IODD, &TextGrid::doubleClickedCell, this, [this](int row, int column) {
        if (!ACG_IODD->gridModel()->isCellEditable(row, column))
            Insert_IODD_File(row);
    });
}

// The tab order is fixed. Set_Lang titles tabs 0 to 5 by position, and the data map, the last tab,
// names itself through captionChanged.
void TFIO_Link_Set_Access::buildPages()
{
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setDocumentMode(true);

    ASG_Var = makeGrid("ASG_Var", variableColumns());
    ACG_IO_Options = makeGrid(
        "ACG_IO_Options",
        {{.editor = Editor::ReadOnly, .width = 80, .colour = PinName},
         {.editor = Editor::ReadOnly, .width = 80, .colour = PinName},
         {.editor = Editor::Text, .width = 80, .colour = Place},
         {.editor = Editor::List, .items = startBits(), .width = 70, .colour = Place},
         {.editor = Editor::CheckBox, .width = 60, .colour = Scaling},
         {.editor = Editor::List, .items = inputTypes(), .width = 130, .colour = InputType},
         {.editor = Editor::Text, .width = 220}});
    ACG_Events =
        makeGrid("ACG_Events", {{.editor = Editor::CheckBox, .width = 50, .colour = EventEnable},
                                {.editor = Editor::ReadOnly, .width = 60, .colour = Scaling},
                                {.editor = Editor::ReadOnly, .width = 320, .colour = Scaling},
                                {.editor = Editor::ReadOnly, .width = 100, .colour = Scaling},
                                {.editor = Editor::Text, .width = 90, .colour = PinName},
                                {.editor = Editor::Text, .width = 70, .colour = Place},
                                {.editor = Editor::Text, .width = 70, .colour = Place},
                                {.editor = Editor::Text, .width = 220}});

    TS_ProcessData = buildProcessDataPage();
    TS_Variables = page("TS_Variables", ASG_Var);
    TS_IO_Options = page("TS_IO_Options", ACG_IO_Options);
    TS_Events = page("TS_Events", ACG_Events);
    TS_DevIde = buildIdentityPage();
    TS_TransLay = buildTransportPage();
    TS_DataMap = new TFDataMapPage(m_state.Texts);
    TS_DataMap->setObjectName(QStringLiteral("TS_DataMap"));
    for (QWidget* tab : {TS_ProcessData, TS_Variables, TS_IO_Options, TS_Events, TS_DevIde,
                         TS_TransLay, static_cast<QWidget*>(TS_DataMap)})
        PageControl1->addTab(tab, QString());

    connect(TS_DataMap, &TFDataMapPage::captionChanged, this, [this](const QString& caption) {
        PageControl1->setTabText(PageControl1->indexOf(TS_DataMap), caption);
    });
    connect(TS_DataMap, &TFDataMapPage::itemChosen, this, &TFIO_Link_Set_Access::showMapItem);
    // Packing can move places on any channel, so the shown channel is rebuilt and the step covers
    // the whole configuration.
    connect(TS_DataMap, &TFDataMapPage::placesPacked, this, [this] {
        showChannel(m_channel);
        m_steps->changedAll(m_steps->packName(), {.channel = m_channel});
    });
    // This runs after every page has been added, so findChildren reaches the grids made without a
    // parent, and the channel list too. Any cell edit therefore refreshes the data map.
    for (TextGrid* grid : findChildren<TextGrid*>())
        connect(grid, &TextGrid::cellEdited, this, &TFIO_Link_Set_Access::refreshDataMap);
    // The channel list is left out here because its own handler names its steps. The identity
    // variant grid has no editors, so it has none.
    for (TextGrid* grid :
         {ASG_Var, ACG_ProcessDataIn, ACG_ProcessDataOut, ACG_IO_Options, ACG_Events})
        connect(grid, &TextGrid::cellEdited, this,
                [this, grid](int row, int column) { pageCellEdited(grid, row, column); });
}

// The condition row stays hidden unless the channel's process data offers conditions
// (showProcessData).
QWidget* TFIO_Link_Set_Access::buildProcessDataPage()
{
    QWidget* widget = page("TS_ProcessData", nullptr);
    P_PD_Condition = new QWidget;
    P_PD_Condition->setObjectName(QStringLiteral("P_PD_Condition"));
    L_PD_Condition = WindowLook::makeLabel(P_PD_Condition, "L_PD_Condition", false);
    CB_PD_ConditionList = new QComboBox(P_PD_Condition);
    CB_PD_ConditionList->setObjectName(QStringLiteral("CB_PD_ConditionList"));
    CB_PD_ConditionList->setMinimumWidth(600);
    auto* conditionRow = new QHBoxLayout(P_PD_Condition);
    conditionRow->setContentsMargins(4, 4, 4, 4);
    conditionRow->addWidget(L_PD_Condition);
    conditionRow->addWidget(CB_PD_ConditionList);
    conditionRow->addStretch();
    // QComboBox emits activated only on a user's choice, so refilling the list in showProcessData
    // records no step.
    connect(CB_PD_ConditionList, &QComboBox::activated, this,
            &TFIO_Link_Set_Access::CB_PD_ConditionListChange);

    ACG_ProcessDataIn = makeGrid("ACG_ProcessDataIn", processDataColumns());
    ACG_ProcessDataOut = makeGrid("ACG_ProcessDataOut", processDataColumns());
    PC_ProcessData = new QTabWidget;
    PC_ProcessData->setObjectName(QStringLiteral("PC_ProcessData"));
    PC_ProcessData->setDocumentMode(true);
    PC_ProcessData->addTab(page("TS_PD_ProcessDataIn", ACG_ProcessDataIn), QString());
    PC_ProcessData->addTab(page("TS_PD_ProcessDataOut", ACG_ProcessDataOut), QString());

    widget->layout()->addWidget(P_PD_Condition);
    widget->layout()->addWidget(PC_ProcessData);
    return widget;
}

// The seven names follow the order of the identity array in showDeviceTexts.
QWidget* TFIO_Link_Set_Access::buildIdentityPage()
{
    QWidget* widget = page("TS_DevIde", nullptr);
    QGridLayout* labels =
        labelPairs(widget,
                   {"L_DevIde_VenID", "L_DevIde_VenName", "L_DevIde_DevID", "L_DevIde_VenText",
                    "L_DevIde_VenURL", "L_DevIde_DevName", "L_DevIde_DevFam"},
                   m_identityTitles, m_identityValues);
    L_DevIde_DevVarColl_Title = WindowLook::makeLabel(widget, "L_DevIde_DevVarColl_Title", true);
    ACG_DevIde_DevVarColl =
        makeGrid("ACG_DevIde_DevVarColl", {{.editor = Editor::ReadOnly, .width = 160},
                                           {.editor = Editor::ReadOnly, .width = 300},
                                           {.editor = Editor::ReadOnly, .width = 700}});
    // The variant list is read-only and is selected by whole rows.
    ACG_DevIde_DevVarColl->setRowSelection(true);
    // The device's symbol and its maker's logo to the right of its texts.
    auto* top = new QHBoxLayout;
    top->addLayout(labels, 1);
    // Both picture labels are capped at PictureBound, matching the size boundedPicture produces,
    // so a large image cannot widen the page.
    for (QLabel** picture : {&L_DevIde_DevSymbol, &L_DevIde_VenLogo}) {
        *picture = new QLabel(widget);
        (*picture)->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        (*picture)->setMaximumSize(PictureBound, PictureBound);
        top->addWidget(*picture, 0, Qt::AlignTop);
    }
    L_DevIde_DevSymbol->setObjectName(QStringLiteral("L_DevIde_DevSymbol"));
    L_DevIde_VenLogo->setObjectName(QStringLiteral("L_DevIde_VenLogo"));
    auto* layout = static_cast<QVBoxLayout*>(widget->layout());
    layout->addLayout(top);
    layout->addWidget(L_DevIde_DevVarColl_Title);
    layout->addWidget(ACG_DevIde_DevVarColl, 1);
    return widget;
}

// The four names follow the order of the transport array in showDeviceTexts.
QWidget* TFIO_Link_Set_Access::buildTransportPage()
{
    QWidget* widget = page("TS_TransLay", nullptr);
    QGridLayout* labels = labelPairs(widget,
                                     {"L_TransLay_BitRate", "L_TransLay_MinCycleTime",
                                      "L_TransLay_SIOSupp", "L_TransLay_MSequence"},
                                     m_transportTitles, m_transportValues);
    auto* layout = static_cast<QVBoxLayout*>(widget->layout());
    layout->addLayout(labels);
    layout->addStretch();
    return widget;
}

void TFIO_Link_Set_Access::Set_Lang()
{
    setWindowTitle(m_state.text(1200));
    WindowLook::setText(L_SW_Desc, m_state.text(1201));
    // Button i takes text 1202 + i and hint 1206 + i, so this list's order must match the text
    // numbers.
    const QList<PictureButton*> buttons{Btn_OK, Btn_Cancel, Btn_InsIODD, Btn_DelIODD};
    for (int i = 0; i < buttons.size(); ++i) {
        buttons[i]->setText(m_state.text(1202 + i));
        setHintWithKey(buttons[i], m_state.text(1206 + i));
    }
    L_IO_Channels_Title->setText(m_state.text(1210));
    // Captions are applied from column 0 upward in the order of the given text numbers.
    const auto headers = [this](TextGrid* grid, std::span<const int> entries) {
        int column = 0;
        for (const int entry : entries)
            grid->setHeaderText(column++, m_state.text(entry));
    };
    headers(ACG_IODD, channelCaptions);
    headers(ACG_ProcessDataIn, processDataInCaptions);
    headers(ACG_ProcessDataOut, processDataOutCaptions);
    headers(ASG_Var, VariableGridRows::captions);
    headers(ACG_IO_Options, ioOptionCaptions);
    headers(ACG_Events, eventCaptions);
    headers(ACG_DevIde_DevVarColl, std::array{1236, 1237, 1238});
    // Only the first six tabs are titled here; the data map tab takes its caption from TS_DataMap.
    const int pages[] = {1248, 1215, 1709, 1716, 1216, 1217};
    for (int i = 0; i < 6; ++i)
        PageControl1->setTabText(i, m_state.text(pages[i]));
    PC_ProcessData->setTabText(0, m_state.text(1249));
    PC_ProcessData->setTabText(1, m_state.text(1250));
    L_PD_Condition->setText(m_state.text(3610));
    for (int i = 0; i < m_identityTitles.size(); ++i)
        m_identityTitles[i]->setText(m_state.text(1228 + i));
    L_DevIde_DevVarColl_Title->setText(m_state.text(1235));
    for (int i = 0; i < m_transportTitles.size(); ++i)
        m_transportTitles[i]->setText(m_state.text(1239 + i));
    TS_DataMap->Set_Lang();
    m_undo->Set_Lang();
}

// --- Opening ---------------------------------------------------------------------------------

bool TFIO_Link_Set_Access::FormShow(const QByteArray* recovered)
{
    // The grids and the steps refer to the configuration: they let go of the old one first.
    for (TextGrid* grid : findChildren<TextGrid*>())
        grid->setRowSource(nullptr);
    // Old steps refer to the old configuration, so they are cleared before it is replaced.
    m_undo->clear();
    m_configuration = std::make_unique<IoLinkConfiguration>(
        PortLayout::fromParGen(m_state.File_ParGen),
        IoLinkConfiguration::Folders{m_state.Conf_Folder, m_state.IODD_Catalog_Folder,
                                     m_state.IOLink_StaDef_Folder});
    // The file on disk is always loaded first, even when recovered bytes follow.
    IoLinkConfiguration::LoadOutcome outcome =
        m_configuration->Load_Configuration(m_state.File_IOLink_SetAccess);
    // What OK would save with no edit: with edits restored, they are unsaved.
    std::optional<QByteArray> savedBytes;
    // Recovered bytes are applied only when the file itself loaded. savedBytes keeps the file's
    // own bytes from before they are replaced, so the restored edits compare as unsaved.
    if (recovered && outcome.fileError.isEmpty()) {
        savedBytes = m_configuration->fileBytes();
        try {
            pugi::xml_document document;
            Xml::loadBuffer(document, *recovered, m_state.File_IOLink_SetAccess);
            outcome = m_configuration->loadDocument(document);
        } catch (const KtError& error) {
            // An unreadable recovered buffer is reported the same way as a bad file and makes the
            // opening fail.
            outcome.fileError = error.text();
        }
    }
    // False here makes exec and execRecovered return Rejected without showing the window.
    if (!outcome.fileError.isEmpty()) {
        MessageBox::error(parentWidget(), outcome.fileError);
        return false;
    }
    // These user settings are read again at each opening, so a change made between openings takes
    // effect.
    for (TextGrid* grid : findChildren<TextGrid*>()) {
        grid->setEnterMovesToNextField(m_state.Enable_Jump_Field_Tables);
        grid->setHeaderDoubleClickFitsColumn(m_state.Double_Click_Auto_Size);
    }
    ACG_IODD->setRowSource(std::make_shared<ChannelListRows>(*m_configuration, m_state.Texts));
    PageControl1->setCurrentIndex(0);
    PC_ProcessData->setCurrentIndex(0);
    // m_channel is set before the current cell, so the currentRowChanged handler sees channel 1 as
    // already shown. showChannel(1) still runs, because row 0 may already be current and then no
    // signal comes.
    m_channel = 1;
    ACG_IODD->setCurrentCell(0, 0);
    showChannel(1);
    TS_DataMap->setConfiguration(m_configuration.get());
    // Steps start only after everything is shown, so the loaded state is the base that undo
    // returns to.
    m_steps->start(*m_configuration);

    // Notices about unreadable copies, extra channels and extra rows are gathered and shown
    // together, and the opening still succeeds.
    QList<Message> notices;
    for (const IoLinkConfiguration::UnreadableCopy& copy : outcome.unreadableCopies)
        notices.append(IoLinkCheck::unreadableCopyMessage(copy, m_state.Texts));
    if (const QList<int> extra = m_configuration->extraChannels(); !extra.isEmpty())
        notices.append(Message::warning(
            TextFormat::printf(m_state.text(1761), ChannelElements::numbersText(extra))));
    notices.append(IoLinkCheck::extraRowNotices(*m_configuration, m_state.Texts));
    MessageBox::show(parentWidget(), notices);
    // With recovered edits, the saved file's bytes are the reference; otherwise it is the
    // configuration as loaded.
    m_shownBytes = savedBytes ? DeferredBytes(*savedBytes) : m_configuration->deferredFileBytes();
    m_recovery->opening(m_state.File_IOLink_SetAccess, m_shownBytes);
    return true;
}

QByteArray TFIO_Link_Set_Access::fileBytes() const
{
    return m_configuration->fileBytes();
}

QString TFIO_Link_Set_Access::unsavedEditsQuestion() const
{
    // Empty means nothing to ask: the current bytes equal those recorded at opening.
    return fileBytes() == m_shownBytes.bytes() ? QString() : m_state.text(3550);
}

int TFIO_Link_Set_Access::exec()
{
    if (!FormShow())
        return Rejected;
    return WindowFrame::exec();
}

int TFIO_Link_Set_Access::execRecovered(RecoveryFolder::Found&& found)
{
    // Recovery takes over the found entry only once the form has opened; on failure found is left
    // unmoved.
    if (!FormShow(&found.content.bytes))
        return Rejected;
    m_recovery->restoring(std::move(found));
    return WindowFrame::exec();
}

void TFIO_Link_Set_Access::closing()
{
    m_recovery->closing();
}

// --- A channel's data ------------------------------------------------------------------------

void TFIO_Link_Set_Access::showChannel(int channel)
{
    // m_channel is set first, because every show function below reads it.
    m_channel = channel;
    IoLinkConfiguration& configuration = *m_configuration;
    // Fresh row sources bind the grids to the new channel's lists.
    ASG_Var->setRowSource(std::make_shared<VariableGridRows>(configuration, channel));
    ACG_Events->setRowSource(std::make_shared<EventRows>(configuration, channel));
    showProcessData();
    showIoOptions();
    showDeviceTexts();
}

void TFIO_Link_Set_Access::showProcessData()
{
    const ProcessDataPage shown = processDataPage(*m_configuration, m_channel);
    // The list is refilled for each channel. With conditions hidden the current index is -1, so no
    // stale choice stays selected.
    CB_PD_ConditionList->clear();
    CB_PD_ConditionList->addItems(shown.conditions);
    CB_PD_ConditionList->setCurrentIndex(shown.showConditions ? shown.condition : -1);
    P_PD_Condition->setVisible(shown.showConditions);
    ACG_ProcessDataIn->setRowSource(
        std::make_shared<ProcessDataRows>(*m_configuration, m_channel, true));
    ACG_ProcessDataOut->setRowSource(
        std::make_shared<ProcessDataRows>(*m_configuration, m_channel, false));
    // Each direction's tab shows only when the channel has that direction of process data.
    showTab(PC_ProcessData, 0, shown.showIn);
    showTab(PC_ProcessData, 1, shown.showOut);
}

void TFIO_Link_Set_Access::showIoOptions()
{
    ACG_IO_Options->setRowSource(
        std::make_shared<IoOptionRows>(*m_configuration, m_channel, m_state.Texts));
}

void TFIO_Link_Set_Access::showDeviceTexts()
{
    // The identity array must keep the order of the names given to labelPairs in
    // buildIdentityPage.
    const DeviceTexts texts = deviceTexts(m_configuration->iodd(m_channel));
    const QString identity[] = {texts.VendorId,    texts.VendorName, texts.DeviceId,
                                texts.VendorText,  texts.VendorUrl,  texts.DeviceName,
                                texts.DeviceFamily};
    for (int i = 0; i < m_identityValues.size(); ++i)
        m_identityValues[i]->setText(identity[i]);
    // Without variants the title and grid are hidden, and the grid gets one empty row instead of
    // the previous channel's variants.
    const bool variants = !texts.Variants.isEmpty();
    L_DevIde_DevVarColl_Title->setVisible(variants);
    ACG_DevIde_DevVarColl->setVisible(variants);
    ACG_DevIde_DevVarColl->setRows(variants ? texts.Variants : QList<QStringList>{{}});
    const QString transport[] = {texts.BitRate, texts.MinCycleTime, texts.SIOSupported,
                                 texts.MSequenceCapability};
    for (int i = 0; i < m_transportValues.size(); ++i)
        m_transportValues[i]->setText(transport[i]);
    showDevicePictures();
}

void TFIO_Link_Set_Access::showDevicePictures()
{
    // With no device, profile body or identity, both names stay empty and both labels are hidden.
    const TIODD* device = m_configuration->iodd(m_channel);
    IoddPictures::Names names;
    if (device && device->ProfileBody && device->ProfileBody->DeviceIdentity)
        names = IoddPictures::of(*device->ProfileBody->DeviceIdentity);
    const std::pair<QLabel*, QString> pictures[] = {{L_DevIde_DevSymbol, names.DeviceSymbol},
                                                    {L_DevIde_VenLogo, names.VendorLogo}};
    for (const auto& [label, name] : pictures) {
        const QPixmap picture = name.isEmpty()
                                    ? QPixmap()
                                    : boundedPicture(m_configuration->picture(m_channel, name),
                                                     label->devicePixelRatioF());
        label->setPixmap(picture);
        // A missing name, missing bytes or bytes that are no picture all give a null pixmap, which
        // hides its label.
        label->setVisible(!picture.isNull());
    }
}

// Every row is refreshed because one cell can change other cells. The pin options follow only when
// the edited row is the shown channel.
void TFIO_Link_Set_Access::ACG_IODDCellEdited(int row, int column)
{
    // The vendor and device cells follow the pin 4 mode, the pin rows both settings.
    ACG_IODD->refreshRows();
    if (row + 1 == m_channel && (column == Pin4Mode || column == ReadPin2))
        showIoOptions();
    // The step is named after the edited column's caption and the channel; row 0 is channel 1.
    m_steps->changed(row + 1,
                     m_steps->channelCellName(m_state.text(channelCaptions[column]), row + 1),
                     channelPlace(row, column));
}

void TFIO_Link_Set_Access::pageCellEdited(TextGrid* grid, int row, int column)
{
    using Grid = IoLinkCheck::Grid;
    // Page grids always belong to the shown channel, so m_channel is the place's channel.
    Message::Where place{.field = column, .row = row, .channel = m_channel};
    std::span<const int> captions;
    if (grid == ASG_Var) {
        place.list = int(Grid::Variables);
        captions = VariableGridRows::captions;
    } else if (grid == ACG_ProcessDataIn || grid == ACG_ProcessDataOut) {
        const bool In = grid == ACG_ProcessDataIn;
        place.list = int(In ? Grid::ProcessDataIn : Grid::ProcessDataOut);
        captions = In ? std::span<const int>(processDataInCaptions)
                      : std::span<const int>(processDataOutCaptions);
    } else if (grid == ACG_IO_Options) {
        // The pin options are led to by pin number.
        place.list = int(Grid::IoOptions);
        // If pin 2's row is 0 and row 1 was edited, the place records pin 4. Any row other than
        // pin 2's counts as pin 4.
        place.row =
            IoOptionRows(*m_configuration, m_channel, m_state.Texts).rowOfPin(2) == row ? 2 : 4;
        captions = ioOptionCaptions;
    } else {
        place.list = int(Grid::Events);
        captions = eventCaptions;
    }
    m_steps->changed(m_channel,
                     m_steps->cellName(m_state.text(captions[std::size_t(column)]), row, m_channel),
                     place);
}

void TFIO_Link_Set_Access::showStep(const Message::Where& place, bool reshaped)
{
    using Grid = IoLinkCheck::Grid;
    // A step of one page's cells, on the channel shown, changes only what that page shows (the
    // channel list's modes also the pin rows).
    if (reshaped || place.channel != m_channel || place.list < 0) {
        ACG_IODD->refreshRows();
        showChannel(place.channel);
    } else {
        switch (Grid(place.list)) {
        case Grid::Channels:
            ACG_IODD->refreshRows();
            showIoOptions();
            break;
        case Grid::IoOptions:
            showIoOptions();
            break;
        case Grid::Variables:
            ASG_Var->refreshRows();
            break;
        case Grid::ProcessDataIn:
        case Grid::ProcessDataOut:
            showProcessData();
            break;
        case Grid::Events:
            ACG_Events->refreshRows();
            break;
        }
    }
    // Every step can move places, so the data map is always refreshed.
    refreshDataMap();
    if (place.list >= 0) {
        showPlace(place);
        return;
    }
    // Without a list, the step concerns the whole channel: its row is selected and the data map
    // shown.
    ACG_IODD->setCurrentCell(place.channel - 1, 0);
    PageControl1->setCurrentWidget(TS_DataMap);
}

// --- Devices ---------------------------------------------------------------------------------

void TFIO_Link_Set_Access::Insert_IODD_File(int row)
{
    // Nothing happens for a row that is no channel, when there is no catalog window, or when the
    // user cancels it.
    const int channel = row + 1;
    if (!m_configuration->isChannel(channel) || !m_catalogWindow ||
        m_catalogWindow->exec() != Accepted)
        return;
    const QString fileName = m_catalogWindow->chosenFileName();
    if (fileName.isEmpty())
        return;
    // The previous file name is kept so the step can name what was replaced.
    const QString before = m_configuration->channel(channel).IODD_File;
    try {
        // Any result other than Inserted leaves the configuration as it was, so no step is
        // recorded.
        if (m_configuration->Insert_IODD_File(channel, fileName) !=
            IoLinkConfiguration::InsertResult::Inserted)
            return;
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    ACG_IODD->refreshRows();
    showChannel(channel);
    refreshDataMap();
    m_steps->changed(channel, m_steps->insertName(fileName, before, channel),
                     channelPlace(row, FileName));
}

void TFIO_Link_Set_Access::Btn_DelIODDClick()
{
    const int row = ACG_IODD->currentRow();
    // Nothing happens with no current row, with an empty file cell, or when the user says no.
    if (row < 0 || ACG_IODD->cell(row, FileName).trimmed().isEmpty() ||
        !MessageBox::questionWithCancel(this, m_state.text(1243)))
        return;
    // The name is read before removal, for the step's name.
    const QString fileName = m_configuration->channel(row + 1).IODD_File;
    m_configuration->removeDevice(row + 1);
    ACG_IODD->refreshRows();
    showChannel(row + 1);
    refreshDataMap();
    m_steps->changed(row + 1, m_steps->deleteName(fileName, row + 1), channelPlace(row, FileName));
}

void TFIO_Link_Set_Access::CB_PD_ConditionListChange(int line)
{
    // A false result means no change, so nothing is redisplayed or recorded.
    if (m_configuration->changeProcessDataCondition(m_channel, line)) {
        showProcessData();
        refreshDataMap();
        // The step leads back to the first cell of the process data in grid.
        m_steps->changed(m_channel,
                         m_steps->conditionName(CB_PD_ConditionList->itemText(line), m_channel),
                         {.field = 0,
                          .list = int(IoLinkCheck::Grid::ProcessDataIn),
                          .row = 0,
                          .channel = m_channel});
    }
}

void TFIO_Link_Set_Access::refreshDataMap()
{
    TS_DataMap->refresh();
}

// --- OK --------------------------------------------------------------------------------------

bool TFIO_Link_Set_Access::Confirm_Drop_Extra_Channels()
{
    // With no extra channels, OK goes on without asking. Declining stops OK and keeps them.
    const QList<int> extra = m_configuration->extraChannels();
    if (extra.isEmpty())
        return true;
    if (!MessageBox::question(
            this, TextFormat::printf(m_state.text(1762), ChannelElements::numbersText(extra))))
        return false;
    m_configuration->dropExtraChannels();
    return true;
}

bool TFIO_Link_Set_Access::Confirm_Drop_Extra_Rows()
{
    // With no extra rows, OK goes on without asking. Declining stops OK and keeps them.
    const QList<IoLinkConfiguration::ExtraRow> rows = m_configuration->extraRows();
    if (rows.isEmpty())
        return true;
    if (!MessageBox::question(this, IoLinkCheck::extraRowsQuestion(rows, m_state.Texts)))
        return false;
    m_configuration->dropExtraRows();
    // Should the check refuse OK, the rows are gone from the window: a step the user can take
    // back.
    m_steps->changedAll(m_steps->dropRowsName(), {.channel = m_channel});
    return true;
}

void TFIO_Link_Set_Access::Btn_OKClick()
{
    // Both drops come before the check, so the check sees the configuration that would be saved.
    if (!Confirm_Drop_Extra_Channels() || !Confirm_Drop_Extra_Rows())
        return;
    const CheckResult check = IoLinkCheck::Check_Configuration(*m_configuration, m_state.Texts);
    MessageBox::show(this, check.messages);
    // On a failed check the window stays open, and the place of the last message, if it has one,
    // is shown.
    if (!check.passed) {
        if (const auto& where = check.messages.constLast().where)
            showPlace(*where);
        return;
    }
    // The name is added only after the check passes, just before saving.
    m_configuration->Add_Name_to_Configuration();
    try {
        // A failed save keeps the window open and the edits in place.
        m_configuration->Save_Configuration(m_state.File_IOLink_SetAccess);
    } catch (const KtError& error) {
        MessageBox::error(this, error.text());
        return;
    }
    accept();
}

void TFIO_Link_Set_Access::showMapItem(int channel, DataMap::Kind kind, int row, DataMap::Area area)
{
    using Grid = IoLinkCheck::Grid;
    Message::Where where;
    where.channel = channel;
    where.row = row;
    // A map item's row is passed on unchanged, except for pins, whose row becomes the pin number;
    // Pin4 gives row 4, which showPlace turns back into a grid row.
    switch (kind) {
    case DataMap::Kind::ProcessData:
        where.list = int(area == DataMap::Area::Input ? Grid::ProcessDataIn : Grid::ProcessDataOut);
        break;
    case DataMap::Kind::Pin2:
    case DataMap::Kind::Pin4:
        // The pin options grid is addressed by pin number.
        where.list = int(Grid::IoOptions);
        where.row = kind == DataMap::Kind::Pin2 ? 2 : 4;
        break;
    case DataMap::Kind::Event:
        where.list = int(Grid::Events);
        break;
    }
    showPlace(where);
}

void TFIO_Link_Set_Access::showPlace(const Message::Where& where)
{
    using Grid = IoLinkCheck::Grid;
    // Selecting the channel row first fires currentRowChanged, which shows that channel. The grid
    // chosen below, and the m_channel used for the pin row, are then the new channel's.
    if (m_configuration->isChannel(where.channel))
        ACG_IODD->setCurrentCell(where.channel - 1, 0);
    // For the channel list the row stays as given and the grid stays ACG_IODD.
    TextGrid* grid = ACG_IODD;
    int row = where.row;
    switch (Grid(where.list)) {
    case Grid::Channels:
        break;
    case Grid::Variables:
        PageControl1->setCurrentWidget(TS_Variables);
        grid = ASG_Var;
        break;
    case Grid::ProcessDataIn:
    case Grid::ProcessDataOut: {
        const bool In = Grid(where.list) == Grid::ProcessDataIn;
        PageControl1->setCurrentWidget(TS_ProcessData);
        PC_ProcessData->setCurrentIndex(In ? 0 : 1);
        grid = In ? ACG_ProcessDataIn : ACG_ProcessDataOut;
        break;
    }
    case Grid::IoOptions:
        PageControl1->setCurrentWidget(TS_IO_Options);
        grid = ACG_IO_Options;
        // The place holds a pin number, 2 or 4; this turns it into that pin's row in the grid.
        row = IoOptionRows(*m_configuration, m_channel, m_state.Texts).rowOfPin(where.row);
        break;
    case Grid::Events:
        PageControl1->setCurrentWidget(TS_Events);
        grid = ACG_Events;
        break;
    }
    // A hidden column cannot show the cell: its row is shown instead.
    const int column = where.field >= 0 && !grid->isColumnHidden(where.field) ? where.field : 0;
    grid->setCurrentCell(row, column);
    grid->scrollTo(grid->currentIndex());
    grid->setFocus();
}
