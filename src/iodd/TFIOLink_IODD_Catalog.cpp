#include "iodd/TFIOLink_IODD_Catalog.h"

#include "common/GridRowSource.h"
#include "common/ProductIdentity.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "iodd/CatalogIntake.h"
#include "iodd/CatalogRemoval.h"
#include "state/AppState.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowLook.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {
constexpr int DeviceNameColumn = 1;
constexpr int FileNameColumn = 2;
// Lines of a summary beyond these are counted, not listed: the box must fit on the screen.
constexpr int SummaryLines = 15;

// The counts, then what happened file by file; a package refused whole gives its reason only.
QString summaryText(const CatalogReport& report, const TextTable& texts)
{
    if (!report.Refused.isEmpty())
        return report.Refused;
    QStringList lines{report.summary(texts), QString()};
    for (const CatalogReport::Item& item :
         report.Items.first(std::min<qsizetype>(report.Items.size(), SummaryLines)))
        lines.append(CatalogReport::line(item, texts));
    if (report.Items.size() > SummaryLines)
        lines.append(
            TextFormat::format(texts.text(1364), {qint64(report.Items.size() - SummaryLines)}));
    return lines.join(u'\n');
}

// Every file's line when the summary counts some instead of listing them: the details scroll.
QString summaryDetails(const CatalogReport& report, const TextTable& texts)
{
    if (!report.Refused.isEmpty() || report.Items.size() <= SummaryLines)
        return {};
    QStringList lines;
    for (const CatalogReport::Item& item : report.Items)
        lines.append(CatalogReport::line(item, texts));
    return lines.join(u'\n');
}

CatalogIntake::Answer toIntakeAnswer(MessageBox::Answer answer)
{
    switch (answer) {
    case MessageBox::Answer::Yes:
        return CatalogIntake::Answer::Yes;
    case MessageBox::Answer::No:
        return CatalogIntake::Answer::No;
    default:
        return CatalogIntake::Answer::Cancel;
    }
}

// The entries the filter lets through, answered cell by cell, so that a keystroke refills the
// grid with one reset however long the catalog. With none, the one empty row of an empty catalog:
// OK then chooses nothing, as it does there. The device name cell carries the device's icon.
class CatalogRows final : public GridRowSource {
public:
    CatalogRows(QList<IoddCatalog::Entry> entries, QList<QIcon> icons, QList<int> shown)
        : m_entries(std::move(entries))
        , m_icons(std::move(icons))
        , m_shown(std::move(shown))
    {}

    int rowCount() const override { return std::max(1, int(m_shown.size())); }

    QString cell(int row, int column) const override
    {
        if (row >= m_shown.size())
            return {};
        const IoddCatalog::Entry& entry = m_entries[m_shown[row]];
        switch (column) {
        case 0:
            return entry.VendorName;
        case DeviceNameColumn:
            return entry.DeviceName;
        default:
            return entry.FileName;
        }
    }

    bool setCell(int, int, const QString&) override { return false; }

    QVariant decoration(int row, int column) const override
    {
        if (column != DeviceNameColumn || row >= m_shown.size() || m_icons[m_shown[row]].isNull())
            return {};
        return m_icons[m_shown[row]];
    }

private:
    QList<IoddCatalog::Entry> m_entries;
    QList<QIcon> m_icons; // one per entry, null for none
    QList<int> m_shown;
};
} // namespace

TFIOLink_IODD_Catalog::TFIOLink_IODD_Catalog(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , E_Filter(new QLineEdit(content()))
    , ASG_IODD_Cat(new TextGrid(content()))
    , L_Catalog_Notice(WindowLook::makeLabel(content(), "L_Catalog_Notice", false))
    , Btn_Add_IODD(addButton("Btn_Add_IODD", QStringLiteral("new")))
    , A_Remove_IODD(new QAction(ASG_IODD_Cat))
{
    setObjectName(QStringLiteral("FIOLink_IODD_Catalog"));
    E_Filter->setObjectName(QStringLiteral("E_Filter"));
    E_Filter->setClearButtonEnabled(true);
    // Up and down move through the list while the text stays under the keys.
    E_Filter->installEventFilter(this);
    ASG_IODD_Cat->setObjectName(QStringLiteral("ASG_IODD_Cat"));
    ASG_IODD_Cat->setColumns({{.editor = TextGrid::Editor::ReadOnly, .width = 100},
                              {.editor = TextGrid::Editor::ReadOnly, .width = 100},
                              {.editor = TextGrid::Editor::ReadOnly, .width = 570}});
    ASG_IODD_Cat->setRowSelection(true);
    // File names are the longest texts and the least read: their column takes what is left.
    ASG_IODD_Cat->horizontalHeader()->setSectionResizeMode(FileNameColumn, QHeaderView::Stretch);
    A_Remove_IODD->setObjectName(QStringLiteral("A_Remove_IODD"));
    ASG_IODD_Cat->addAction(A_Remove_IODD);
    // Delete on the list removes; in the filter field it deletes a letter.
    ASG_IODD_Cat->installEventFilter(this);
    ASG_IODD_Cat->setContextMenuPolicy(Qt::ActionsContextMenu);
    // Problems with the folder's files are told here, not in the way of the choice.
    L_Catalog_Notice->setWordWrap(true);
    L_Catalog_Notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Catalog_Notice->hide();

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(E_Filter);
    layout->addWidget(ASG_IODD_Cat, 1);
    layout->addWidget(L_Catalog_Notice);

    connect(E_Filter, &QLineEdit::textChanged, this, [this] { showRows({}); });
    connect(ASG_IODD_Cat, &TextGrid::doubleClickedCell, this, [this] { Btn_OKClick(); });
    connect(Btn_Add_IODD, &QPushButton::clicked, this, &TFIOLink_IODD_Catalog::Btn_Add_IODDClick);
    connect(A_Remove_IODD, &QAction::triggered, this, &TFIOLink_IODD_Catalog::Remove_IODDClick);
    enterPressesOk();
    setClientSize(800, 400, Sizing::Resizable);
    Set_Lang();
}

void TFIOLink_IODD_Catalog::Set_Lang()
{
    setWindowTitle(m_state.text(1300));
    WindowLook::setText(L_SW_Desc, m_state.text(1301));
    Btn_OK->setText(m_state.text(1302));
    Btn_Cancel->setText(m_state.text(1303));
    Btn_Add_IODD->setText(m_state.text(1304));
    Btn_OK->setToolTip(m_state.text(1305));
    Btn_Cancel->setToolTip(m_state.text(1306));
    Btn_Add_IODD->setToolTip(m_state.text(1307));
    E_Filter->setPlaceholderText(m_state.text(1361));
    E_Filter->setToolTip(m_state.text(1362));
    A_Remove_IODD->setText(m_state.text(1366));
    for (int column = 0; column < 3; ++column)
        ASG_IODD_Cat->setHeaderText(column, m_state.text(1308 + column));
    showNotice();
}

void TFIOLink_IODD_Catalog::opening()
{
    FormShow();
}

void TFIOLink_IODD_Catalog::FormShow()
{
    {
        const QSignalBlocker listedOnce(E_Filter);
        E_Filter->clear();
    }
    refill({});
}

void TFIOLink_IODD_Catalog::refill(const QStringList& filesToChoose)
{
    Read_Catalog();
    const auto listed =
        std::find_if(filesToChoose.cbegin(), filesToChoose.cend(), [this](const QString& file) {
            return std::any_of(m_entries.cbegin(), m_entries.cend(),
                               [&file](const auto& entry) { return entry.FileName == file; });
        });
    showRows(listed == filesToChoose.cend() ? QString() : *listed);
    fitColumns();
    // Typing goes on narrowing the list, and Enter chooses its row.
    E_Filter->setFocus();
}

void TFIOLink_IODD_Catalog::Read_Catalog()
{
    const IoddCatalog::Listing listing =
        m_catalog.Read_Catalog(m_state.IODD_Catalog_Folder, m_state.IOLink_StaDef_Folder);
    m_entries = listing.Entries;
    m_filter = CatalogFilter(m_entries);
    m_problems = listing.Problems;
    m_missingDefinitions = listing.MissingStandardDefinitions;
    const QDir folder(m_state.IODD_Catalog_Folder);
    m_icons.clear();
    m_icons.reserve(m_entries.size());
    for (const IoddCatalog::Entry& entry : std::as_const(m_entries))
        m_icons.append(entry.DeviceIcon.isEmpty()
                           ? QIcon()
                           : m_pictures.icon(folder.filePath(entry.DeviceIcon)));
    showNotice();
}

void TFIOLink_IODD_Catalog::showRows(const QString& fileToChoose)
{
    const auto chosen =
        std::find_if(m_entries.cbegin(), m_entries.cend(),
                     [&fileToChoose](const auto& entry) { return entry.FileName == fileToChoose; });
    const int chosenEntry = chosen == m_entries.cend() ? -1 : int(chosen - m_entries.cbegin());
    QList<int> shown = m_filter.matching(E_Filter->text());
    if (chosenEntry >= 0 && !shown.contains(chosenEntry)) {
        // The user asked for this file just now: seeing it matters more than the filter.
        const QSignalBlocker shownOnce(E_Filter);
        E_Filter->clear();
        shown = m_filter.matching({});
    }
    const int row = std::max(0, int(shown.indexOf(chosenEntry)));
    ASG_IODD_Cat->setRowSource(std::make_shared<CatalogRows>(m_entries, m_icons, std::move(shown)));
    // The refill cleared the grid's current row, and OK takes that row: choose one again.
    ASG_IODD_Cat->setCurrentCell(row, 0);
}

void TFIOLink_IODD_Catalog::showNotice()
{
    QStringList lines;
    for (const IoddCatalog::Problem& problem : std::as_const(m_problems))
        lines.append(TextFormat::format(m_state.text(1368), {problem.FileName, problem.Reason}));
    for (const QString& file : std::as_const(m_missingDefinitions))
        lines.append(TextFormat::format(m_state.text(1369),
                                        {file, ShownText::path(m_state.IOLink_StaDef_Folder)}));
    L_Catalog_Notice->setText(lines.join(u'\n'));
    L_Catalog_Notice->setVisible(!lines.isEmpty());
}

void TFIOLink_IODD_Catalog::Btn_Add_IODDClick()
{
    const QStringList picked =
        FileDialog::getOpenFileNames(this, m_state.text(1304), addFolder(), m_state.text(1363));
    QStringList taken;
    if (!picked.isEmpty()) {
        m_state.Places.setFolder(AddFolderPurpose, QFileInfo(picked.first()).absolutePath());
        // A package may hold several device descriptions: the question names the one it is about.
        CatalogIntake intake(m_state.IODD_Catalog_Folder, m_state.IOLink_StaDef_Folder,
                             m_state.Texts, [this](const QString& documentName) {
                                 return toIntakeAnswer(MessageBox::askYesNoCancel(
                                     this, documentName + u'\n' + m_state.text(1311)));
                             });
        // One file keeps its own words for a refusal of the whole file.
        const CatalogReport report =
            picked.size() == 1 ? intake.add(picked.first()) : intake.add(picked);
        const QString summary = summaryText(report, m_state.Texts);
        const QString details = summaryDetails(report, m_state.Texts);
        if (report.complete())
            MessageBox::information(this, summary, details);
        else
            MessageBox::warning(this, summary, details);
        for (const CatalogReport::Item& item : report.Items) {
            if (item.What == CatalogReport::Outcome::Added ||
                item.What == CatalogReport::Outcome::Present)
                taken.append(item.File);
        }
    }
    // Listed again in every case, also after a cancelled dialog: the folder may have changed.
    refill(taken);
}

QString TFIOLink_IODD_Catalog::addFolder() const
{
    const QString used = m_state.Places.folder(AddFolderPurpose);
    if (!used.isEmpty() && QFileInfo(used).isDir())
        return used;
    // At first where device descriptions are found: downloaded, or kept among the documents.
    for (const auto location :
         {QStandardPaths::DownloadLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    }
    return {};
}

void TFIOLink_IODD_Catalog::Remove_IODDClick()
{
    const int row = ASG_IODD_Cat->currentRow();
    // The empty row of an empty catalog, or of a filter matching nothing, names no file.
    const QString name = row >= 0 ? ASG_IODD_Cat->cell(row, FileNameColumn) : QString();
    if (name.isEmpty() ||
        !MessageBox::question(this, TextFormat::format(m_state.text(1365), {name})))
        return;
    const int rows = ASG_IODD_Cat->rowCount();
    const QString next = ASG_IODD_Cat->cell(row + 1 < rows ? row + 1 : row - 1, FileNameColumn);
    const CatalogReport report = CatalogRemoval::remove(
        name, m_catalog, m_state.IODD_Catalog_Folder, m_state.IOLink_StaDef_Folder, m_state.Texts);
    if (report.count(CatalogReport::Outcome::Refused) > 0) {
        QStringList lines{TextFormat::format(m_state.text(1367), {name})};
        for (const CatalogReport::Item& item : report.Items) {
            if (item.What == CatalogReport::Outcome::Refused)
                lines.append(CatalogReport::line(item, m_state.Texts));
        }
        MessageBox::warning(this, lines.join(u'\n'));
    }
    // The filter stays: the user goes on working in the list as it was narrowed.
    Read_Catalog();
    showRows(next);
    fitColumns();
}

void TFIOLink_IODD_Catalog::fitColumns()
{
    for (const int column : {0, DeviceNameColumn})
        ASG_IODD_Cat->resizeColumnToContents(column);
}

bool TFIOLink_IODD_Catalog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ASG_IODD_Cat && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        Remove_IODDClick();
        return true;
    }
    if (watched == E_Filter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(ASG_IODD_Cat, event);
            return true;
        default:
            break;
        }
    }
    return WindowFrame::eventFilter(watched, event);
}

void TFIOLink_IODD_Catalog::Btn_OKClick()
{
    // A filter that hides every device leaves nothing to choose: the user types another.
    if (!E_Filter->text().isEmpty() && chosenFileName().isEmpty()) {
        E_Filter->setFocus();
        E_Filter->selectAll();
        return;
    }
    if (ASG_IODD_Cat->currentRow() >= 0)
        accept();
}

QString TFIOLink_IODD_Catalog::chosenFileName() const
{
    const int row = ASG_IODD_Cat->currentRow();
    return row >= 0 ? ASG_IODD_Cat->cell(row, FileNameColumn) : QString();
}
