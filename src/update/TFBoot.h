#pragma once

#include "update/DeviceUpdate.h"
#include "widgets/WindowFrame.h"

#include <array>
#include <memory>

struct AppState;
struct UpdateRequest;
class BusyBox;
class EchoClient;
class FlashHistory;
class PictureButton;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class TFBrokerWatch;

// The update window: the converter's address, what to update and whether the updater reads the
// data back. Btn_Update tests that a device answers at the address, writes the update job and
// runs the updater; the window stays open after every outcome. Nothing is remembered unless the
// updater really started.
class TFBoot final : public WindowFrame, private DeviceUpdateObserver {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFBoot)
public:
    static constexpr int ClientWidth = 449;
    static constexpr int AddressPanelHeight = 49;
    static constexpr int OptionsPanelHeight = 72;

    TFBoot(AppState& state, QWidget* parent);
    ~TFBoot() override;

    void Set_Lang();

    // The echo client of the reachability test; by default the real ICMP one.
    void setEchoClient(std::unique_ptr<EchoClient> client);
    // How long the window waits for the updater before it leaves it running on its own.
    void setUpdaterLimit(int limitMs);
    // The live check the window offers for the configuration just compiled; without one the
    // button is not shown.
    void setWatchWindow(TFBrokerWatch* window);
    // The flashes of the configuration: the window says what changed since the last flash to
    // the address typed, and records each successful update. Without one, neither.
    void setFlashHistory(const FlashHistory* history);

public:
    // Cancel, Escape and the close box; refused while a test or the updater runs.
    void reject() override;

protected:
    void opening() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The frame's action button is Btn_Update.
    void Btn_OKClick() override;

private:
    void FormShow();
    bool KeyPress(int field, const QKeyEvent* event);
    void Btn_UpdateClick();
    void Btn_WatchClick();
    void showUpdateCaption();
    void showLastFlash();
    UpdateRequest updateRequest() const;
    void testing(const QString& address) override;
    void tested(const QString& address, bool answered) override;
    void jobWritten(const QString& jobPath) override;
    void waiting(qint64 elapsedMs, int limitMs) override;
    void setWorking(bool working);

    AppState& m_state;
    std::unique_ptr<EchoClient> m_echoClient;
    int m_updaterLimitMs;
    bool m_working = false;
    const FlashHistory* m_history = nullptr;

    QWidget* P_IP_Address;
    QLabel* L_IP_Address;
    std::array<QLineEdit*, 4> E_IP; // E_IP1 .. E_IP4
    QLabel* L_Test_Status;
    QWidget* P_Options;
    QLabel* L_Update_Option;
    QComboBox* CB_Update_Options;
    QCheckBox* CB_Update_Option_Read_Back;
    QLabel* L_Last_Flash;
    PictureButton* Btn_Update;
    PictureButton* Btn_Watch;
    TFBrokerWatch* m_watchWindow = nullptr;
    BusyBox* m_busyBox;
};
