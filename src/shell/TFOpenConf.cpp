/*
 * Builds the dialog that lists the configuration folders found in Projects_Folder and keeps the
 * chosen name in Name_Conf. Each opening reloads SL and the list widget, then selects the open
 * configuration's row, or the first row when it is not in the list, and makes that the choice.
 * Moving the current row afterwards updates Name_Conf through ListBox1Click. A double click or
 * Enter runs the frame's Btn_OKClick.
 */
#include "shell/TFOpenConf.h"

#include "common/ProductIdentity.h"
#include "state/AppState.h"
#include "shell/Configurations.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowLook.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

TFOpenConf::TFOpenConf(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , Label1(WindowLook::makeLabel(content(), "Label1", false))
    , ListBox1(new QListWidget(content()))
{
    setObjectName(QStringLiteral("FOpenConf"));
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(4);
    layout->addWidget(Label1);
    layout->addWidget(ListBox1, 1);

    // Keys move the choice as clicks do; a double click or Enter opens it.
    connect(ListBox1, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1, &QListWidget::itemActivated, this, [this] { Btn_OKClick(); });
    enterPressesOk();

    setClientSize(377, 351, Sizing::Resizable);
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(m_state.text(200));
    WindowLook::setText(L_SW_Desc, m_state.text(201));
    Label1->setText(m_state.text(202));
    Btn_OK->setText(m_state.text(203));
    Btn_Cancel->setText(m_state.text(204));
    ListBox1->setToolTip(m_state.text(205));
    Btn_OK->setToolTip(m_state.text(206));
    Btn_Cancel->setToolTip(m_state.text(207));
}

void TFOpenConf::opening()
{
    FormShow();
}

void TFOpenConf::FormShow()
{
    Load_Existing_Configuration();
    // Blocking signals keeps clear and addItems from sending currentRowChanged into ListBox1Click
    // while SL and the widget are refilled; Name_Conf is set explicitly below instead.
    const QSignalBlocker blocker(ListBox1);
    ListBox1->clear();
    ListBox1->addItems(SL);
    if (SL.isEmpty())
        return; // Name_Conf keeps the earlier choice
    const int found = Configurations::Search_Open_Conf(SL, Configurations::openFolderName(m_state));
    // Example: with SL holding A, B and C and B open, row 1 is chosen; if the open folder is
    // missing from the list, row 0 is chosen and Name_Conf becomes A.
    const int row = found >= 0 ? found : 0;
    ListBox1->setCurrentRow(row);
    Name_Conf = SL[row];
    ListBox1->setFocus();
}

void TFOpenConf::Load_Existing_Configuration()
{
    SL = Configurations::Load_Existing_Configuration(m_state.Projects_Folder);
}

void TFOpenConf::ListBox1Click(int row)
{
    // currentRowChanged can send -1 when there is no current item; the range check leaves
    // Name_Conf as it was in that case.
    if (row >= 0 && row < SL.size())
        Name_Conf = SL[row];
}
