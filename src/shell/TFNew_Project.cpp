/*
 * Builds the dialog that asks for a configuration name and passes it to
 * Configurations::createConfiguration. Each opening clears the field and gives it the focus.
 * Btn_OKClick shows the messages the check returned and calls accept only when the check passed,
 * so a rejected name leaves the dialog open with the typed text still there to correct.
 */
#include "shell/TFNew_Project.h"

#include "common/ProductIdentity.h"
#include "state/AppState.h"
#include "shell/Configurations.h"
#include "widgets/MessageBox.h"
#include "widgets/PictureButton.h"
#include "widgets/WindowLook.h"

#include <QLabel>
#include <QLineEdit>

TFNew_Project::TFNew_Project(AppState& state, QWidget* parent)
    : WindowFrame(parent, ProductIdentity::SW_Code)
    , m_state(state)
    , Label1(WindowLook::makeLabel(content(), "Label1", false))
    , E_New_Proj(new QLineEdit(content()))
{
    setObjectName(QStringLiteral("FNew_Project"));
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    Label1->move(16, 10);
    E_New_Proj->setGeometry(16, 28, 299, 22);
    // Enter in the field creates the configuration as Btn_OK does.
    enterPressesOk();
    setClientSize(331, 162, Sizing::Fixed);
    Set_Lang();
}

void TFNew_Project::Set_Lang()
{
    setWindowTitle(m_state.text(100));
    WindowLook::setText(L_SW_Desc, m_state.text(101));
    WindowLook::setText(Label1, m_state.text(102));
    Btn_OK->setText(m_state.text(103));
    Btn_Cancel->setText(m_state.text(104));
    E_New_Proj->setToolTip(m_state.text(108));
    Btn_OK->setToolTip(m_state.text(109));
    Btn_Cancel->setToolTip(m_state.text(110));
}

void TFNew_Project::opening()
{
    FormShow();
}

void TFNew_Project::FormShow()
{
    // Each opening starts from an empty field, so a name typed in an earlier opening is not
    // carried over.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick()
{
    const CheckResult result = Configurations::createConfiguration(m_state, E_New_Proj->text());
    MessageBox::show(this, result.messages);
    // The messages are shown before the result is tested, so a rejected name is explained while
    // the dialog stays open.
    if (result.passed)
        accept();
}
