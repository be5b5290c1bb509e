#pragma once

#include "widgets/WindowFrame.h"

#include <QStringList>

#include <array>
#include <optional>

struct AppState;
class LinkLabel;
class QCheckBox;
class QLabel;
class QTabWidget;
class VersionChecker;

// The software options: the language of the tool, the use of the internet with the check for a
// newer version, and two behaviours of the table editors. A language picked here is applied to
// every window at once (languageChanged) but becomes the setting only with OK; the four boxes
// reach the settings only with OK.
class TFSoftOptions final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFSoftOptions)
public:
    TFSoftOptions(AppState& state, QWidget* parent);

    void Set_Lang();

    // For tests: where Btn_Check_Update asks.
    VersionChecker& versionChecker() { return *m_versionChecker; }

Q_SIGNALS:
    // The text table now holds the texts of another language; every window is to take them.
    void languageChanged();

protected:
    void opening() override;
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void Btn_OKClick() override;

private:
    struct Slot {
        QLabel* picture;
        QLabel* name;
    };

    QWidget* makeLanguagePage();
    QWidget* makeConnectionPage();
    QWidget* makeSettingsPage();
    void FormShow();
    void Create_Lang_List();
    void Update_Lang_Page(int Num_Page);
    void showSelectedLanguage();
    void Btn_NextClick(int step);
    void LangClick(int slot);
    // A key on a language's name: Space and Enter choose it, the arrows go to the neighbours.
    bool slotKey(int slot, int key);
    void focusSlot(int slot);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void showVersionAnswer(const std::optional<QString>& newerVersion);

    AppState& m_state;

    QTabWidget* PC_Options;
    QWidget* TS_Language;
    QWidget* TS_Con_Options;
    QWidget* TS_Soft_Settings;
    QLabel* L_Sel_Lang;
    QLabel* L_Page_Lang;
    PictureButton* Btn_Prev;
    PictureButton* Btn_Next;
    std::array<Slot, 6> m_slots{};
    QCheckBox* CB_En_Con;
    QCheckBox* CB_Update;
    PictureButton* Btn_Check_Update;
    LinkLabel* LL_Check_Update;
    QCheckBox* CB_Soft_Set_Jump_Table;
    QCheckBox* CB_DoubleClick_Auto_Size;

    QStringList SL_Languages;
    int Show_Page = 1;
    QString Language_In_Use;

    VersionChecker* m_versionChecker;
    // Openings are counted so that an answer asked for in an earlier opening, arriving after the
    // window was closed, changes nothing.
    int m_opening = 0;
    std::optional<int> m_awaitedOpening;
};
