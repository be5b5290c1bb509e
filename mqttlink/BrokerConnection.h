#pragma once

#include "broker/BrokerMessage.h"
#include "broker/BrokerOutcome.h"
#include "broker/BrokerSettings.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>

#include <memory>

// A commissioning client's connection to the configured broker (broker test, live check): it
// resolves, connects, runs TLS with a context built in memory (the private key is never written
// to a file) and waits for CONNACK in a worker thread, so that a window keeps painting and can
// cancel. Signals arrive in the thread that owns the object.
//
// It follows BrokerSettings (own client id, clean session, no Will, QoS 0) and publishes nothing.
// A worker abandoned by cancel() or by the object's end that connects later disconnects at once.
class BrokerConnection final : public QObject {
    Q_OBJECT

public:
    explicit BrokerConnection(BrokerSettings settings, QObject* parent = nullptr);
    ~BrokerConnection() override; // disconnects cleanly, never blocks on an unfinished worker

    // Starts connecting; `opened` follows within `boundSeconds` (NoAnswer when it passed).
    void open(int boundSeconds);
    // After a successful `opened`: subscribes to each filter at QoS 0; messages then arrive in
    // batches through `received`.
    void subscribe(const QList<QByteArray>& filters);
    // Stops a connection under way (`opened` then says Cancelled) or ends an open one cleanly.
    void close();
    // close(), then waits at most timeoutMs for the worker to leave the broker cleanly: for a
    // program about to end. False when the worker had not ended by then.
    bool finish(int timeoutMs);

    const BrokerSettings& settings() const { return m_settings; }

Q_SIGNALS:
    void opened(const BrokerOutcome& outcome);
    // The broker acknowledged every subscription.
    void subscribed();
    // Messages in arrival order, delivered at most every few tens of milliseconds.
    void received(const QList<BrokerMessage>& messages);
    // An open connection ended without close(); the outcome says why.
    void lost(const BrokerOutcome& outcome);

private:
    class Worker;
    enum class Phase { Idle, Connecting, Open };

    // Takes what the worker has: its outcome, messages, acknowledgements, loss; keeps the bound.
    void collect();
    BrokerOutcome ended(BrokerOutcome::Step step) const;

    BrokerSettings m_settings;
    std::shared_ptr<Worker> m_worker;
    std::shared_ptr<Worker> m_closing; // closed, for finish() to wait on
    QTimer m_poll;
    QElapsedTimer m_started;
    int m_bound = 0;
    Phase m_phase = Phase::Idle;
};

// The broker test in one call, for the CLI: opens, reports, closes.
BrokerOutcome testBroker(const BrokerSettings& settings, int boundSeconds);
