#pragma once

#include <QElapsedTimer>
#include <QWidget>

struct BrokerSettings;
class QLabel;
class QTimer;
class TextTable;

// The head of a commissioning window: the broker it connects to, the client id it connects as and
// why that is not the converter's, what this client cannot do as the converter will, what the
// connection leaves alone, and how the connection stands.
class TFBrokerPanel final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFBrokerPanel)
public:
    enum class Tone { Plain, Good, Bad };

    // How often the time left of a connection under way is shown anew.
    static constexpr int Clock_Ms = 200;

    // quietEntry: the text that says what the window's connection does not do.
    TFBrokerPanel(QWidget* parent, const TextTable& texts, int quietEntry);

    void Set_Lang();
    // Also says the settings' refusal, when they have one, as the status.
    void showSettings(const BrokerSettings& settings);
    // Ends a count-down.
    void showStatus(const QString& text, Tone tone);
    // The status counts down the bound of a connection under way until the next showStatus.
    void countDown(const QString& broker, int boundSeconds);

protected:
    // A count-down no one sees is stopped.
    void hideEvent(QHideEvent* event) override;

private:
    void showTimeLeft();

    const TextTable& m_texts;
    int m_quietEntry;
    QElapsedTimer m_started;
    QTimer* m_clock;
    QString m_broker;
    int m_boundSeconds = 0;
    QLabel* L_Broker_Caption;
    QLabel* L_Broker;
    QLabel* L_Client_ID_Caption;
    QLabel* L_Client_ID;
    QLabel* L_Client_ID_Reason;
    QLabel* L_Notes;
    QLabel* L_Quiet;
    QLabel* L_Status;
};
