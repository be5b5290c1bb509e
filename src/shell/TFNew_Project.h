#pragma once

#include "widgets/WindowFrame.h"

struct AppState;
class QLabel;
class QLineEdit;

// Creates a configuration: a new folder inside PROJECTS with its bin sub-folder. On success the
// new configuration is the open one and the dialog closes with OK.
class TFNew_Project final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFNew_Project)
public:
    TFNew_Project(AppState& state, QWidget* parent);

    void Set_Lang();

protected:
    void opening() override;
    void Btn_OKClick() override;

private:
    void FormShow();

    AppState& m_state;
    QLabel* Label1;
    QLineEdit* E_New_Proj;
};
