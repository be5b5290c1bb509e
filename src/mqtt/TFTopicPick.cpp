/*
 * Reads the items the IO-Link configuration places in one topic list's area, shows them one per
 * row in a read-only grid, and on OK keeps the selected items and the typed pattern. The
 * constructor builds the grid and layout once. FormShow must run before each showing: it reads the
 * items, sets the list kind and refills the grid, or refuses with a message. Grid row n always
 * shows m_items[n], and Btn_OKClick relies on that to turn selected rows back into items.
 * m_pattern outlives each opening, so the next FormShow offers the pattern the last OK kept.
 */
#include "mqtt/TFTopicPick.h"

#include "common/ProductIdentity.h"
#include "common/TextRules.h"
#include "mqtt/TopicPick.h"
#include "state/AppState.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowLook.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The order of these columns is the grid's column order, the order of the looks table and the
// order of the header entries read from FirstHeaderEntry.
enum Column {
    Channel,
    Device,
    Name,
    Id,
    SubIndex,
    Type,
    Position,
    Bit,
    BitLength,
    DataType,
    Dimension
};
// Dimension must stay the last enumerator, which gives 11 columns.
constexpr int ColumnCount = Dimension + 1;
// Column c takes its header from entry FirstHeaderEntry + c, so Dimension (10) reads entry 3518.
constexpr int FirstHeaderEntry = 3508;

// The Dimension of an item whose byte holds the bits of other items too.
const QColor sharedByteColour{255, 214, 170};
} // namespace

TFTopicPick::TFTopicPick(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , L_Area(WindowLook::makeLabel(nullptr, "L_Area", true))
    , ACG_Items(new TextGrid)
    , L_Pattern(WindowLook::makeLabel(nullptr, "L_Pattern", false))
    , E_Pattern(new QLineEdit)
    , L_Notes(WindowLook::makeLabel(nullptr, "L_Notes", false))
    , m_pattern(TopicPick::DefaultPattern)
{
    setObjectName(QStringLiteral("FTopicPick"));
    ACG_Items->setObjectName(QStringLiteral("ACG_Items"));
    E_Pattern->setObjectName(QStringLiteral("E_Pattern"));
    struct Look {
        int width;
        bool number; // right-aligned
    };
    // Indexed by Column, so an entry here must move whenever a column moves in the enum.
    const Look looks[ColumnCount] = {{56, true},  {150, false}, {220, false}, {110, false},
                                     {64, false}, {80, false},  {56, true},   {32, true},
                                     {64, true},  {68, false},  {68, true}};
    QList<TextGrid::Column> columns;
    for (const Look& look : looks) {
        columns.append(
            {.editor = TextGrid::Editor::ReadOnly,
             .width = look.width,
             .alignment = (look.number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter});
    }
    ACG_Items->setColumns(columns);
    ACG_Items->setRowSelection(true);
    ACG_Items->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double-click acts on the whole selection, just as OK does.
    connect(ACG_Items, &TextGrid::doubleClickedCell, this, [this] { Btn_OKClick(); });
    L_Notes->setWordWrap(true);

    auto* patternRow = new QHBoxLayout;
    patternRow->addWidget(L_Pattern);
    patternRow->addWidget(E_Pattern, 1);
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addWidget(L_Area);
    layout->addWidget(ACG_Items, 1);
    layout->addLayout(patternRow);
    layout->addWidget(L_Notes);

    // Enter in the pattern field fills the rows, as OK does.
    enterPressesOk();
    setClientSize(1000, 520, Sizing::Resizable);
    Set_Lang();
}

void TFTopicPick::Set_Lang()
{
    setWindowTitle(m_state.text(3500));
    WindowLook::setText(L_SW_Desc, m_state.text(3500));
    Btn_OK->setText(m_state.text(3502));
    Btn_Cancel->setText(m_state.text(3503));
    Btn_OK->setToolTip(m_state.text(3504));
    Btn_Cancel->setToolTip(m_state.text(3505));
    // The caption depends on m_kind, which is why FormShow calls Set_Lang again after setting it.
    L_Area->setText(m_state.text(m_kind == TopicListKind::Publish ? 3506 : 3507));
    for (int column = 0; column < ColumnCount; ++column)
        ACG_Items->setHeaderText(column, m_state.text(FirstHeaderEntry + column));
    L_Pattern->setText(m_state.text(3519));
    L_Notes->setText(m_state.text(3520));
}

bool TFTopicPick::FormShow(TopicListKind kind)
{
    const PlacedData::Reading reading = PlacedData::read(
        m_state.File_ParGen, m_state.File_IOLink_SetAccess,
        {m_state.Conf_Folder, m_state.IODD_Catalog_Folder, m_state.IOLink_StaDef_Folder},
        TopicPick::areaOf(kind));
    // Each failed reading returns false before any member changes, so the window keeps the items
    // of its previous opening.
    switch (reading.status) {
    case PlacedData::Reading::Status::NoFile:
        MessageBox::warning(parentWidget(), m_state.text(3521));
        return false;
    case PlacedData::Reading::Status::Unreadable:
        MessageBox::error(parentWidget(), reading.error);
        return false;
    case PlacedData::Reading::Status::Read:
        break;
    }
    // A file that was read but holds no items is refused as well, which also guarantees fillGrid a
    // first row to select.
    if (reading.items.empty()) {
        MessageBox::warning(parentWidget(), m_state.text(3522));
        return false;
    }
    m_kind = kind;
    m_items = reading.items;
    // Cleared so that a Cancel after this opening does not hand back the previous opening's
    // choice.
    m_chosen.clear();
    Set_Lang(); // the caption names the list's area
    fillGrid();
    E_Pattern->setText(m_pattern);
    ACG_Items->setFocus();
    return true;
}

void TFTopicPick::fillGrid()
{
    QList<QStringList> rows;
    for (const PlacedData::Item& item : m_items) {
        // The data type and dimension columns are derived from the item's type, position, bit and
        // bit length rather than read from the file.
        const TopicPick::Fields fields =
            TopicPick::fieldsOf(item.type, item.position, item.bit, item.bitLength);
        rows.append({QString::number(item.channel), item.device, item.name, item.id, item.subIndex,
                     item.type, QString::number(item.position), QString::number(item.bit),
                     QString::number(item.bitLength), fields.dataType,
                     QString::number(fields.dimension)});
    }
    ACG_Items->setRows(rows);
    for (int row = 0; row < int(m_items.size()); ++row) {
        // Only the Dimension cell is tinted, and only for items whose byte also holds bits of
        // other items.
        if (m_items[std::size_t(row)].sharesByte)
            ACG_Items->setCellColour(row, Dimension, sharedByteColour);
    }
    // The first row starts selected, so OK or Enter works without a click.
    ACG_Items->setCurrentCell(0, Channel);
    ACG_Items->selectRow(0);
}

void TFTopicPick::Btn_OKClick()
{
    QList<int> rows;
    // selectedRows reports rows in the order they were selected, not by row number.
    for (const QModelIndex& index : ACG_Items->selectionModel()->selectedRows())
        rows.append(index.row());
    // With nothing selected, OK does nothing and the window stays open.
    if (rows.isEmpty())
        return;
    // Sorting puts the chosen items in list order, e.g. rows picked as 5, 2, 3 are kept as 2, 3,
    // 5.
    std::sort(rows.begin(), rows.end());
    m_chosen.clear();
    for (const int row : rows)
        m_chosen.push_back(m_items[std::size_t(row)]);
    const QString typed = E_Pattern->text();
    // A blank or spaces-only pattern falls back to the default; otherwise the typed text is kept
    // as typed, untrimmed.
    m_pattern = TextRules::trimmed(typed).isEmpty() ? TopicPick::DefaultPattern : typed;
    accept();
}
