#include "iodd/TFIOLink_IODD_Catalog.h"

#include "common/KtError.h"
#include "shell/AppState.h"
#include "widgets/FileDialog.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/TextGrid.h"
#include "widgets/WindowLook.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int FileNameColumn = 2;
}

TFIOLink_IODD_Catalog::TFIOLink_IODD_Catalog(AppState& state, QWidget* parent)
    : WindowFrame(parent, AppState::SW_Code)
    , m_state(state)
    , ASG_IODD_Cat(new TextGrid(content()))
    , L_Catalog_Notice(WindowLook::makeLabel(content(), "L_Catalog_Notice", false))
    , Btn_Add_IODD(addButton("Btn_Add_IODD", QStringLiteral("new")))
{
    setObjectName(QStringLiteral("FIOLink_IODD_Catalog"));
    ASG_IODD_Cat->setObjectName(QStringLiteral("ASG_IODD_Cat"));
    ASG_IODD_Cat->setColumns({{.editor = TextGrid::Editor::ReadOnly, .width = 100},
                              {.editor = TextGrid::Editor::ReadOnly, .width = 100},
                              {.editor = TextGrid::Editor::ReadOnly, .width = 570}});
    ASG_IODD_Cat->setRowSelection(true);
    // Problems with the folder's files are told here, not in the way of the choice.
    L_Catalog_Notice->setWordWrap(true);
    L_Catalog_Notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    L_Catalog_Notice->hide();

    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addWidget(ASG_IODD_Cat, 1);
    layout->addWidget(L_Catalog_Notice);

    connect(ASG_IODD_Cat, &TextGrid::doubleClickedCell, this, [this] { Btn_OKClick(); });
    connect(Btn_Add_IODD, &QPushButton::clicked, this, &TFIOLink_IODD_Catalog::Btn_Add_IODDClick);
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
    for (int column = 0; column < 3; ++column)
        ASG_IODD_Cat->setHeaderText(column, m_state.text(1308 + column));
}

void TFIOLink_IODD_Catalog::showEvent(QShowEvent* event)
{
    WindowFrame::showEvent(event);
    FormShow();
}

void TFIOLink_IODD_Catalog::FormShow()
{
    refill({});
}

void TFIOLink_IODD_Catalog::refill(const QString& fileToChoose)
{
    ASG_IODD_Cat->setRowCount(0);
    ASG_IODD_Cat->setRowCount(1);
    Read_Catalog();
    // Emptying the grid cleared its current row, and OK takes that row: choose one again.
    int row = 0;
    for (int r = 0; !fileToChoose.isEmpty() && r < ASG_IODD_Cat->rowCount(); ++r) {
        if (ASG_IODD_Cat->cell(r, FileNameColumn) == fileToChoose)
            row = r;
    }
    ASG_IODD_Cat->setCurrentCell(row, 0);
    ASG_IODD_Cat->setFocus();
}

void TFIOLink_IODD_Catalog::Read_Catalog()
{
    const IoddCatalog::Listing listing =
        m_catalog.Read_Catalog(m_state.IODD_Catalog_Folder, m_state.IOLink_StaDef_Folder);
    // An empty catalog keeps its one empty row under the header.
    if (!listing.Entries.isEmpty()) {
        ASG_IODD_Cat->setRowCount(int(listing.Entries.size()));
        for (int row = 0; row < listing.Entries.size(); ++row) {
            const IoddCatalog::Entry& entry = listing.Entries[row];
            ASG_IODD_Cat->setRowTexts(row, {entry.VendorName, entry.DeviceName, entry.FileName});
        }
    }
    showNotice(listing);
}

void TFIOLink_IODD_Catalog::showNotice(const IoddCatalog::Listing& listing)
{
    QStringList lines;
    for (const IoddCatalog::Problem& problem : listing.Problems)
        lines.append(QStringLiteral("%1 is not listed: %2").arg(problem.FileName, problem.Reason));
    for (const QString& file : listing.MissingStandardDefinitions) {
        lines.append(QStringLiteral("The standard definitions file %1 is missing from %2: the "
                                    "standard variables and events of the devices that need it "
                                    "cannot be shown until it is placed there.")
                         .arg(file, QDir::toNativeSeparators(m_state.IOLink_StaDef_Folder)));
    }
    L_Catalog_Notice->setText(lines.join(u'\n'));
    L_Catalog_Notice->setVisible(!lines.isEmpty());
}

void TFIOLink_IODD_Catalog::Btn_Add_IODDClick()
{
    const QString picked = FileDialog::getOpenFileName(this, m_state.text(1304), {}, {});
    QString added;
    if (!picked.isEmpty()) {
        const QString target = IoddCatalog::targetPath(m_state.IODD_Catalog_Folder, picked);
        const bool exists = QFileInfo::exists(target);
        const bool overwrite = exists && MessageBox::questionWithCancel(this, m_state.text(1311));
        if (!exists || overwrite) {
            try {
                IoddCatalog::Add_IODD_File(m_state.IODD_Catalog_Folder, picked, overwrite);
                added = QFileInfo(target).fileName();
            } catch (const KtError& error) {
                MessageBox::error(this, error.text());
            }
        }
    }
    // Listed again in every case, also after a cancelled dialog: the folder may have changed.
    refill(added);
}

void TFIOLink_IODD_Catalog::Btn_OKClick()
{
    if (ASG_IODD_Cat->currentRow() >= 0)
        accept();
}

QString TFIOLink_IODD_Catalog::chosenFileName() const
{
    const int row = ASG_IODD_Cat->currentRow();
    return row >= 0 ? ASG_IODD_Cat->cell(row, FileNameColumn) : QString();
}
