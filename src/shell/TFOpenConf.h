#pragma once

#include "widgets/WindowFrame.h"

#include <QStringList>

struct AppState;
class QLabel;
class QListWidget;

// Chooses an existing configuration from the folders inside PROJECTS. The choice survives from
// one opening to the next; the main window reads it after OK.
class TFOpenConf final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFOpenConf)
public:
    TFOpenConf(AppState& state, QWidget* parent);

    void Set_Lang();
    const QString& chosenConfiguration() const { return Name_Conf; }

protected:
    void opening() override;

private:
    void FormShow();
    void Load_Existing_Configuration();
    void ListBox1Click(int row);

    AppState& m_state;
    QLabel* Label1;
    QListWidget* ListBox1;
    QStringList SL;
    QString Name_Conf;
};
