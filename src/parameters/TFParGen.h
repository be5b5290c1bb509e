#pragma once

#include "common/Message.h"
#include "parameters/ParameterKey.h"
#include "parameters/ParameterSet.h"
#include "widgets/StateStep.h"
#include "widgets/WindowFrame.h"

#include <QList>

#include <array>
#include <deque>
#include <functional>
#include <optional>

struct AppState;
class CategoryPanel;
class PictureButton;
class TFBrokerTest;
class CategoryPanelGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class WindowUndo;
class WindowRecovery;
namespace RecoveryFolder {
struct Found;
}

// The communication parameters of the open configuration, in eight collapsible category panels.
// Each opening loads ParGen.xml (or the defaults); OK checks and saves it, Cancel discards.
class TFParGen final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFParGen)
public:
    TFParGen(AppState& state, QWidget* parent);

    void Set_Lang();

    // Loads the parameter set of the open configuration into the controls, or the file's bytes
    // of a recovery file as unsaved edits. False, after telling the user, when the file cannot
    // be read: the window must not open over it, or OK would overwrite the user's parameters
    // with defaults.
    bool FormShow(const QByteArray* recovered = nullptr);

    // Opens the window modally after loading; Cancel when the load failed.
    int exec() override;
    // Opens with the edits a recovery file kept, unsaved: OK saves them.
    int execRecovered(RecoveryFolder::Found&& found);

    // What to tell the user as soon as a variant is chosen instead of another (by their codes):
    // the channels of the IO-Link step the new one leaves out. The IO-Link step knows them,
    // so its owner gives the question.
    using VariantNotice = std::function<std::optional<Message>(const QString& previousCode,
                                                               const QString& chosenCode)>;
    void setVariantNotice(VariantNotice notice);

protected:
    void Btn_OKClick() override;
    QString unsavedEditsQuestion() const override;
    void opening() override;
    void closing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One row of a panel: a label or a check box leading it, the fields after it.
    struct Row {
        QWidget* lead = nullptr;
        int captionEntry = -1;
        int leadHintEntry = -1;
        QList<QWidget*> fields; // with the full stops between the bytes of an address
        QList<int> hintEntries; // one per field that takes input, in order
        int span = 1;           // rows of RowHeight it takes
        // The switch that shows or enables the fields when they are hidden or greyed; nullptr
        // for rows that are always there.
        QWidget* enabler = nullptr;
        std::function<bool()> shown = [] { return true; };
    };
    struct Panel {
        CategoryPanel* panel = nullptr;
        std::deque<Row> rows;
    };
    // The switches the WiFi rows were last arranged by. WiFi Direct, or no role chosen, keeps
    // the rows of the last role that had an arrangement, whatever the switches say meanwhile.
    struct WiFiRows {
        int type = -1;
        bool automaticAddress = false;
        bool dhcp = false;
        int secureType = -1;
        friend bool operator==(const WiFiRows&, const WiFiRows&) = default;
    };
    // What an undo step restores: every value, and the arrangement they do not decide alone.
    struct State {
        ParameterSet parameters;
        WiFiRows wifiRows;
        friend bool operator==(const State&, const State&) = default;
    };

    // The broker test of the parameters as they stand, unsaved edits included.
    void Btn_Broker_TestClick();
    void IOLink_Set_Device_List();
    void IOLink_SelectDeviceChange();
    void Order_TAB_Panels();
    void Move_GroupBoxs();
    void RePosition_Object_Ethernet_Connection();
    void RePosition_Object_IOLink();
    void RePosition_Object_MQTT();
    void RePosition_Object_Ethernet();
    void RePosition_Object_WiFi();
    void RePosition_Object_TLS();
    void RePosition_Object_NTP();
    void RePosition_Object_WebServer();
    void arrange(Panel& panel);
    // The window's width: the designed one, or wider where a language's check-box caption
    // needs more room than the rows' fields.
    void fitWidthToCaptions();

    void buildEthernetConnection();
    void buildIOLink();
    void buildMQTT();
    void buildEthernet();
    void buildWiFi();
    void buildTLS();
    void buildNTP();
    void buildWebServer();
    Panel& addPanel(const char* name);
    // Each row takes the caption ParameterLabels gives its key (a field row: the key of its
    // field, made by lineEdit, comboBox or textBox before).
    Row& addFieldRow(Panel& panel, const char* labelName, QWidget* field, int hintEntry);
    Row& addBoxRow(Panel& panel, ParameterKey key, const char* name, int hintEntry);
    // The chains along which the full stop moves between the bytes of addresses.
    enum class DotChain { EthernetConnectionDNS, Cable, WiFi, WiFiDHCP, None };
    Row& addAddressRow(Panel& panel, QWidget* lead, ParameterKey first, const char* fieldBase,
                       int firstHintEntry, DotChain chain);
    // limit > 0: a field whose limit stops typing only (LimitedLineEdit).
    QLineEdit* lineEdit(Panel& panel, ParameterKey key, const char* name, int width, int limit = 0);
    QCheckBox* checkBox(Panel& panel, ParameterKey key, const char* name);
    QComboBox* comboBox(Panel& panel, ParameterKey key, const char* name, int width);
    QWidget* textBox(Panel& panel, ParameterKey key, const char* name, int span);
    QLabel* label(Panel& panel, const char* name);

    void showParameters(const ParameterSet& parameters);
    State shownState() const;
    void showState(const State& state);
    // Every change the user makes in a control becomes one step, with what the window did in
    // reaction; typing in one field is one step.
    void watchSteps();
    void addStep(ParameterKey key, int textEntry, StateStep<State>::Merge merge = {});
    ParameterSet collectParameters() const;
    void fillChoices(QComboBox* box, const QStringList& entries);
    void KeyPress(QLineEdit* field);
    // Leads the user to the field of a refused check: its panel expanded and scrolled into view,
    // the focus in it, or in its enabler while the field is hidden or greyed.
    void showField(ParameterKey key);

    bool isOn(ParameterKey key) const;
    int choice(ParameterKey key) const;

    AppState& m_state;
    CategoryPanelGroup* CPG;
    std::array<QWidget*, ParameterKeyCount> m_controls{};
    std::deque<Panel> m_panels;
    std::array<QList<QLineEdit*>, size_t(DotChain::None)> m_dotChains;

    Panel* m_ethernetConnection = nullptr;
    Panel* m_ioLink = nullptr;
    Panel* m_mqtt = nullptr;
    Panel* m_ethernet = nullptr;
    Panel* m_wifi = nullptr;
    Panel* m_tls = nullptr;
    Panel* m_ntp = nullptr;
    Panel* m_webServer = nullptr;
    // The values as the opening showed them, to tell whether the user changed anything.
    ParameterSet m_shownParameters;
    VariantNotice m_variantNotice;
    PictureButton* Btn_Broker_Test = nullptr;
    TFBrokerTest* m_brokerTest;
    QString m_shownVariant; // the variant code chosen before the present one
    WiFiRows m_wifiRows;
    WindowUndo* m_undo;
    State m_stepState;      // the state the last step left
    bool m_showing = false; // the window sets its controls, the user changes nothing
    WindowRecovery* m_recovery;
};
