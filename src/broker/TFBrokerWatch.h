#pragma once

#include "broker/BrokerMessage.h"
#include "broker/WatchPlan.h"
#include "widgets/WindowFrame.h"

#include <memory>
#include <optional>

struct AppState;
struct BrokerOutcome;
class BrokerConnection;
class TFBrokerPanel;
class PictureButton;
class QLabel;
class QTableView;
class QTimer;
class WatchLedger;

// The live check of the open configuration: subscribed on its broker, only after Start, to every
// topic it publishes, it shows one line per topic (seen or not, count, last value, scaled value,
// time since the last message, flags in colour and words), the messages on topics no row names,
// and a summary. The table is refreshed a few times a second from the ledger, whatever the rate
// of messages. What was seen can be saved as JSON or put into the commissioning report.
class TFBrokerWatch final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFBrokerWatch)
public:
    // The longest the window waits for the broker's answer.
    static constexpr int Bound_Seconds = 10;
    static constexpr int Refresh_Ms = 250;
    // The strangers named in the window; the saved result holds them all.
    static constexpr int Strangers_Shown = 20;

    TFBrokerWatch(AppState& state, QWidget* parent);
    ~TFBrokerWatch() override;

    void Set_Lang();

    // Prepares the window for the open configuration. False, after telling the user, when the
    // folder cannot be read.
    bool FormShow();
    // FormShow, then the window modally; Cancel when the folder could not be read.
    int Watch_Configuration();

    // Close, Escape and the close box: a watch under way is stopped cleanly first.
    void reject() override;

protected:
    // The frame's action button is Btn_Start.
    void Btn_OKClick() override;

private:
    class Table;

    void Btn_StopClick();
    void Btn_SaveClick();
    void Btn_ReportClick();
    void opened(const BrokerOutcome& outcome);
    void subscribed();
    void received(const QList<BrokerMessage>& messages);
    void lost(const BrokerOutcome& outcome);
    void refresh();
    void dropConnection();
    void setWatching(bool watching);
    bool startable() const { return m_plan && !m_plan->refusal && !m_plan->broker.refusal; }

    AppState& m_state;
    std::optional<WatchPlan> m_plan; // none until the window is opened for a configuration
    std::unique_ptr<WatchLedger> m_ledger;
    std::unique_ptr<BrokerConnection> m_connection;
    std::optional<qint64> m_startMs; // when the ledger started; none before the first Start
    std::optional<qint64> m_endMs;   // when the watch ended; none while it runs
    QTimer* m_refresh;
    Table* m_table;

    TFBrokerPanel* P_Broker;
    QTableView* ASG_Watch;
    QLabel* L_Strangers;
    QLabel* L_Summary;
    PictureButton* Btn_Start;
    PictureButton* Btn_Stop;
    PictureButton* Btn_Save;
    PictureButton* Btn_Report;
};
