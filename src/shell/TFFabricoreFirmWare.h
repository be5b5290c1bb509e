#pragma once

#include <QWidget>

#include <memory>
#include <optional>

struct AppState;
class ConfigurationFlashHistory;
class PictureButton;
class QAbstractButton;
class QLabel;
class QTimer;
class QtTranslation;
class VersionChecker;
class TFNew_Project;
class TFOpenConf;
class TFAbout;
class TFSoftOptions;
class TFParGen;
class TFIO_Link_Set_Access;
class TFIOLink_IODD_Catalog;
class TFBoot;
class TFBrokerWatch;
class TFMQTT_Set_Topic;
class TFTopicTemplate;
class TFFleet;
namespace RecoveryFolder {
struct Found;
}

// The main window: the five numbered steps, the open configuration in view, and the place from
// which every other window is opened. Its creation starts the tool (folders, settings, texts),
// then creates the other windows, which live as long as it does.
class TFFabricoreFirmWare final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFFabricoreFirmWare)
public:
    static constexpr int ClientWidth = 694;
    static constexpr int ClientHeight = 440;

    TFFabricoreFirmWare(AppState& state, const QString& exeFolder);
    ~TFFabricoreFirmWare() override;

    void Set_Lang();
    // Re-applies the texts of every window after the text table was reloaded.
    void Change_Language();
    // Writes the settings file and the windows' places; a failure is shown and the settings in
    // memory stay as they are.
    void Save_Setting();
    // Runs the periodic update check exactly while the stored flags allow internet use and
    // update checks; called at start-up and whenever the options change the flags.
    void Update_Timer_State();

    // For tests: where the check asks, and its intervals (the first check, then every later).
    VersionChecker& versionChecker() { return *m_versionChecker; }
    void setUpdateIntervals(int firstMs, int laterMs);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const QString& exeFolder);
    void createWindows();
    PictureButton* addStepButton(const char* name, const QString& icon, int left, int top);
    void Btn_Click(QAbstractButton* button);
    void Create_New_Project();
    void Open_Project();
    // Chooses a fleet folder and shows its units; Open there makes a unit the open configuration.
    void Open_Fleet();
    static inline const QString FleetFolderPurpose = QStringLiteral("Fleet");
    void Show_Options();
    void Update_Device();
    // Writes the commissioning report beside the bin folder, opens it, and offers the change
    // report against an earlier copy of the configuration or, when that is declined, the live
    // check whose result the report can take.
    void Write_Report();
    void Compare_With_Earlier();
    void showConfigurationLabels();
    // Offers the unsaved edits that recovery files of the open configuration kept: restore them
    // into their window, show what differs, or discard them; those that cannot be applied are
    // told and kept aside.
    void Offer_Recovery();
    void offerRecoveryFile(RecoveryFolder::Found& found);
    // Opens the window that wrote the recovery file with its edits.
    void restoreRecoveryFile(RecoveryFolder::Found&& found);
    void L_VelmarClick();
    void Timer_UpdateTimer();
    void showVersionAnswer(const std::optional<QString>& newerVersion);
    void LL_UpdateLinkClick(const QString& link);

    AppState& m_state;
    // Qt's own texts (file dialogs, edit menus) in the language of the text table.
    std::unique_ptr<QtTranslation> m_qtTranslation;

    QLabel* L_SW_Code;
    QLabel* L_SW_Desc;
    QLabel* L_Begin;
    QLabel* L_Name_Conf;
    QLabel* L_Name_Conf_L2;
    QList<QLabel*> m_stepLabels; // L_Step_1 .. L_Step_5
    QLabel* L_Velmar;
    QLabel* LL_Update;
    PictureButton* Btn_Info;
    PictureButton* Btn_Opz;
    PictureButton* Btn_Close;
    PictureButton* Btn_New;
    PictureButton* Btn_Open;
    PictureButton* Btn_Fleet;
    PictureButton* Btn_Prm_Gen;
    PictureButton* Btn_IOLink_Set_Access;
    PictureButton* Btn_MQTT_Set_Topic;
    PictureButton* Btn_CreateBin;
    PictureButton* Btn_Report;

    // The update check: a minute after start-up, then every two hours.
    QTimer* Timer_Update;
    int m_laterUpdateIntervalMs = 2 * 60 * 60 * 1000;
    VersionChecker* m_versionChecker;

    // The other windows, created once after this one, in their fixed order.
    TFNew_Project* m_newProject = nullptr;
    TFOpenConf* m_openConf = nullptr;
    TFAbout* m_about = nullptr;
    TFSoftOptions* m_softOptions = nullptr;
    TFParGen* m_parGen = nullptr;
    TFIO_Link_Set_Access* m_ioLinkSetAccess = nullptr;
    TFIOLink_IODD_Catalog* m_ioddCatalog = nullptr;
    TFBoot* m_boot = nullptr;
    std::unique_ptr<ConfigurationFlashHistory> m_flashHistory; // for m_boot
    TFBrokerWatch* m_brokerWatch = nullptr;
    TFMQTT_Set_Topic* m_mqttSetTopic = nullptr;
    TFTopicTemplate* m_topicTemplate = nullptr;
    TFFleet* m_fleet = nullptr;
    bool m_recoveryOffered = false;
};
