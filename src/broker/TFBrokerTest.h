#pragma once

#include "broker/BrokerSettings.h"
#include "widgets/WindowFrame.h"

#include <memory>
#include <optional>

struct AppState;
struct BrokerOutcome;
class BrokerConnection;
class TFBrokerPanel;
class ParameterSet;
class PictureButton;

// The broker test of the parameter window: one connection to the configured broker with the
// parameters as the window holds them, unsaved edits included. Nothing is tried before Start;
// the window first says the broker, the client id used instead of the converter's and what this
// client cannot do as the converter will. While it connects it counts down the bound, and Cancel
// gives up at once; the outcome says which step failed, or the time and TLS of a success.
class TFBrokerTest final : public WindowFrame {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFBrokerTest)
public:
    // The longest the test waits for the broker's answer.
    static constexpr int Bound_Seconds = 10;

    TFBrokerTest(AppState& state, QWidget* parent);
    ~TFBrokerTest() override;

    void Set_Lang();

    // Prepares the window for these parameters; `origin` names them in a refusal.
    void FormShow(const ParameterSet& parameters, const QString& origin);
    // FormShow, then the window modally.
    int Test_Parameters(const ParameterSet& parameters, const QString& origin);

    // Close, Escape and the close box: a connection under way is given up first.
    void reject() override;

protected:
    // The frame's action button is Btn_Start.
    void Btn_OKClick() override;

private:
    void Btn_StopClick();
    void finish(const BrokerOutcome& outcome);
    // Ends the connection without waiting for it and without hearing from it again.
    void dropConnection();
    void setConnecting(bool connecting);
    bool startable() const { return m_settings && !m_settings->refusal; }

    AppState& m_state;
    // What Start tries; none until the window is opened for parameters.
    std::optional<BrokerSettings> m_settings;
    std::unique_ptr<BrokerConnection> m_connection;

    TFBrokerPanel* P_Broker;
    PictureButton* Btn_Start;
    PictureButton* Btn_Stop;
};
