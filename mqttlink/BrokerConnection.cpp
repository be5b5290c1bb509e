/*
 * Runs one MQTT client per open() in a detached thread through libmosquitto and reports to the
 * owner's Qt thread through signals. The Worker resolves the host, sets up the client (MQTT 3.1.1,
 * optional credentials and TLS), tries the addresses in turn, then runs the network loop,
 * subscribing filters handed to it and buffering what arrives. BrokerConnection polls every 25 ms:
 * collect() takes the Worker's News under its mutex, turns it into opened, received, subscribed
 * and lost signals, and enforces the connect bound. Owner and thread both hold the Worker by
 * shared_ptr, so an abandoned Worker lives until its thread returns.
 */
#include "BrokerConnection.h"

#include "BrokerAddresses.h"
#include "BrokerTls.h"
#include "SocketSystem.h"

#include "broker/BrokerTexts.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>

#include <mosquitto.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace {
// How often the owner collects what the worker has: the batches of the live check.
constexpr int Poll_Ms = 25;
// How long one turn of the network loop waits when nothing happens: the worker notices an
// abandonment and a subscription request within it.
constexpr int Loop_Ms = 50;
// Turns of the loop after DISCONNECT, for the packet to leave.
constexpr int Closing_Turns = 5;

// The static's initialiser runs once even when several workers start at the same moment; its
// result is not checked, so a failed init shows up later as mosquitto_new failing.
void startLibrary()
{
    // Never cleaned up: an abandoned worker may still use it when the program ends.
    static const bool started = [] { return mosquitto_lib_init() == MOSQ_ERR_SUCCESS; }();
    Q_UNUSED(started);
}

using Step = BrokerOutcome::Step;

// Maps MQTT 3.1.1 CONNACK return codes; it is only called with a code above zero, and any code
// past 4, such as 5, gives NotAuthorised.
Step connackStep(int code)
{
    switch (code) {
    case 1:
        return Step::ProtocolVersion;
    case 2:
        return Step::ClientIdRejected;
    case 3:
        return Step::BrokerUnavailable;
    case 4:
        return Step::BadUserNameOrPassword;
    default:
        return Step::NotAuthorised;
    }
}

// Failure::None lands in the default too: a handshake that failed with MOSQ_ERR_TLS while
// BrokerTls names no cause is reported as TlsFailed.
Step tlsStep(BrokerTls::Failure failure)
{
    switch (failure) {
    case BrokerTls::Failure::Expired:
        return Step::TlsExpired;
    case BrokerTls::Failure::NotYetValid:
        return Step::TlsNotYetValid;
    case BrokerTls::Failure::OtherHost:
        return Step::TlsOtherHost;
    case BrokerTls::Failure::UnknownCa:
        return Step::TlsUnknownCa;
    case BrokerTls::Failure::ClientCertificateRefused:
        return Step::ClientCertificateRefused;
    default:
        return Step::TlsFailed;
    }
}
} // namespace

// The connection in a thread of its own, which may block (a name lookup, a TCP connect) and
// outlive its owner: the owner and the thread share it, and the owner only collects what it has.
class BrokerConnection::Worker final {
public:
    // The clock starts here, so elapsedMs also counts the name lookup and every address tried.
    explicit Worker(const ConnectPlan& plan)
        : m_plan(plan)
    {
        m_clock.start();
    }
    // Runs when the last shared_ptr goes, which may be on the owner's side or the worker thread's;
    // the client exists only if setUp got that far.
    ~Worker()
    {
        if (m_client)
            mosquitto_destroy(m_client);
    }
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    // The outcome is stored before serve() starts, so the first take() that sees any message has
    // already delivered opened; m_ended is set last for waitForEnd().
    void run()
    {
        BrokerOutcome outcome = connect();
        outcome.broker = m_plan.brokerText();
        outcome.elapsedMs = m_clock.elapsed();
        const bool open = outcome.connected();
        {
            const std::lock_guard lock(m_guard);
            m_news.opened = outcome;
        }
        if (open)
            serve();
        const std::lock_guard lock(m_guard);
        m_ended = true;
        m_endedChanged.notify_all();
    }

    // From the owner's thread.
    void abandon() { m_abandoned = true; }
    // Requests pile up under the lock; serve() hands them to the library at the start of its next
    // turn, within Loop_Ms.
    void subscribe(const QList<QByteArray>& filters)
    {
        const std::lock_guard lock(m_guard);
        m_requested += filters;
    }
    // Collects what happened since the last take(): opened and lost are set once each, messages
    // and the subscribed mark accumulate.
    struct News {
        std::optional<BrokerOutcome> opened;
        QList<BrokerMessage> messages;
        bool subscribed = false;
        std::optional<BrokerOutcome> lost;
    };
    // Swapping in an empty News hands each item to the owner exactly once.
    News take()
    {
        const std::lock_guard lock(m_guard);
        return std::exchange(m_news, News());
    }
    // True when run() has finished within the timeout; the predicate also covers a run that ended
    // before the wait began.
    bool waitForEnd(int timeoutMs)
    {
        std::unique_lock lock(m_guard);
        return m_endedChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                       [this] { return m_ended; });
    }

private:
    BrokerOutcome connect()
    {
        BrokerOutcome outcome;
        const BrokerAddresses::Resolution resolution = BrokerAddresses::resolve(m_plan.host);
        // An empty list means either the loopback limit refused the host (AddressRefused) or the
        // resolver found nothing, whose error becomes the detail.
        if (resolution.addresses.isEmpty()) {
            outcome.step = resolution.refused ? Step::AddressRefused : Step::NameNotResolved;
            outcome.detail = resolution.error;
            return outcome;
        }
        // Abandoned while the name was looked up: never connect.
        if (m_abandoned) {
            outcome.step = Step::Cancelled;
            return outcome;
        }
        // One client is made for all addresses and reused by each attempt.
        if (!setUp(outcome))
            return outcome;
        // The next address only when nothing listens at this one.
        for (const QByteArray& address : resolution.addresses) {
            outcome = attempt(address);
            if (outcome.step != Step::NothingListening || m_abandoned)
                break;
        }
        return outcome;
    }

    bool setUp(BrokerOutcome& outcome)
    {
        startLibrary();
        // Clean session is always requested and the Worker is the callbacks' user data; an empty
        // client id passes null so the library picks one.
        m_client = mosquitto_new(m_plan.clientId.isEmpty() ? nullptr : m_plan.clientId.constData(),
                                 true, this);
        if (!m_client) {
            outcome.step = Step::NotStarted;
            outcome.detail = SocketSystem::errorText(SocketSystem::lastError());
            return false;
        }
        mosquitto_connect_callback_set(m_client, &Worker::onConnect);
        mosquitto_message_callback_set(m_client, &Worker::onMessage);
        mosquitto_subscribe_callback_set(m_client, &Worker::onSubscribe);
        mosquitto_log_callback_set(m_client, &Worker::onLog);
        int result = mosquitto_int_option(m_client, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        // Credentials are set only with a user name; an empty password is sent as none at all.
        if (result == MOSQ_ERR_SUCCESS && !m_plan.username.isEmpty())
            result = mosquitto_username_pw_set(
                m_client, m_plan.username.constData(),
                m_plan.password.isEmpty() ? nullptr : m_plan.password.constData());
        if (result != MOSQ_ERR_SUCCESS) {
            outcome.step = Step::NotStarted;
            outcome.detail = QString::fromUtf8(mosquitto_strerror(result));
            return false;
        }
        if (!m_plan.tls)
            return true;
        m_tls = std::make_unique<BrokerTls>(
            BrokerTls::Texts{m_plan.caCertificate, m_plan.clientCertificate, m_plan.clientKey,
                             m_plan.clientKeyPassword, m_plan.verifyServer},
            m_plan.host);
        // A fault found while reading the TLS material or attaching it to the client ends the
        // attempt before any address is tried.
        if (m_tls->fault() != BrokerTls::Fault::None || !m_tls->attach(m_client)) {
            outcome.step = Step::TlsFailed;
            outcome.detailEntry = m_tls->faultEntry();
            outcome.detail = m_tls->faultReason();
            return false;
        }
        return true;
    }

    BrokerOutcome attempt(const QByteArray& address)
    {
        // The client is reused across addresses, so the CONNACK, the logged TLS error and
        // BrokerTls's state are cleared for each one.
        m_connack = -1;
        m_tlsLog.clear();
        if (m_tls)
            m_tls->reset();
        // The numeric address, so that the library never resolves; TLS checks the configured
        // host. The TCP connect blocks (an abandoned worker may wait in it): asynchronously the
        // library would spin on a refused connection that TLS was to run over, never saying so.
        int result =
            mosquitto_connect(m_client, address.constData(), m_plan.port, m_plan.keepAlive);
        // Each turn waits at most Loop_Ms, so an abandonment is seen within about that long once
        // the TCP connect has returned.
        while (result == MOSQ_ERR_SUCCESS && m_connack < 0 && !m_abandoned)
            result = mosquitto_loop(m_client, Loop_Ms, 1);
        // Captured at once, before any other call can overwrite the system error.
        const int error = SocketSystem::lastError();

        BrokerOutcome outcome;
        // Order matters: abandonment wins over any answer, an answered CONNACK over TLS or socket
        // errors, and a TLS failure over a socket error.
        if (m_abandoned) {
            // Too late for the owner: a connection made or under way leaves the broker at once.
            if (result == MOSQ_ERR_SUCCESS)
                leave();
            outcome.step = Step::Cancelled;
        } else if (m_connack == 0) {
            outcome.step = Step::Connected;
            if (m_tls) {
                outcome.tlsVersion = BrokerTls::version(m_client);
                outcome.tlsCipher = BrokerTls::cipher(m_client);
                describeServerCheck(outcome);
            }
        } else if (m_connack > 0) {
            outcome.step = connackStep(m_connack);
        } else if (const BrokerTls::Failure failure =
                       m_tls ? m_tls->failure(true) : BrokerTls::Failure::None;
                   failure != BrokerTls::Failure::None || result == MOSQ_ERR_TLS) {
            outcome.step = tlsStep(failure);
            outcome.clientCertificateGiven = m_tls->certificateGiven();
            // The detail is the first that is not empty: BrokerTls's own reason, the library's
            // logged OpenSSL line, then the generic result text.
            outcome.detail = !m_tls->reason().isEmpty() ? m_tls->reason()
                             : !m_tlsLog.isEmpty()      ? m_tlsLog
                                                        : reason(result, error);
        } else if (result == MOSQ_ERR_ERRNO && SocketSystem::nothingListening(error)) {
            outcome.step = Step::NothingListening;
            outcome.detail = SocketSystem::errorText(error);
        } else {
            outcome.step = Step::ConnectionLost;
            outcome.detail = reason(result, error);
        }
        return outcome;
    }

    // What the configured CA says of a broker certificate that the handshake let pass.
    void describeServerCheck(BrokerOutcome& outcome) const
    {
        using ServerCheck = BrokerOutcome::ServerCheck;
        if (m_tls->verifiesServer())
            return;
        if (m_plan.caCertificate.isEmpty()) {
            outcome.serverCheck = ServerCheck::NoCa;
        } else if (!m_tls->caLoaded()) {
            outcome.serverCheck = ServerCheck::CaUnreadable;
        } else if (const BrokerTls::Failure failure = m_tls->certificateFailure();
                   failure == BrokerTls::Failure::None) {
            outcome.serverCheck = ServerCheck::Passes;
        } else {
            outcome.serverCheck = ServerCheck::Fails;
            outcome.serverCheckStep = tlsStep(failure);
            outcome.serverCheckDetail = m_tls->certificateReason();
        }
    }

    // Until abandoned (close or the owner's end) or lost.
    void serve()
    {
        int result = MOSQ_ERR_SUCCESS;
        while (!m_abandoned && result == MOSQ_ERR_SUCCESS) {
            subscribeRequested();
            result = mosquitto_loop(m_client, Loop_Ms, 1);
        }
        const int error = SocketSystem::lastError();
        // An abandoned connection leaves quietly: the owner has already moved on, so no lost news
        // is posted.
        if (m_abandoned) {
            leave();
            return;
        }
        BrokerOutcome lost;
        lost.step = Step::ConnectionLost;
        lost.broker = m_plan.brokerText();
        lost.elapsedMs = m_clock.elapsed();
        lost.detail = reason(result, error);
        const std::lock_guard lock(m_guard);
        m_news.lost = lost;
    }

    // Sends DISCONNECT and then runs up to Closing_Turns turns (about 250 ms) so the packet can
    // leave, stopping at the first loop error.
    void leave()
    {
        if (mosquitto_disconnect(m_client) != MOSQ_ERR_SUCCESS)
            return;
        for (int turn = 0; turn < Closing_Turns; ++turn) {
            if (mosquitto_loop(m_client, Loop_Ms, 1) != MOSQ_ERR_SUCCESS)
                break;
        }
    }

    // The requests are swapped out under the lock so the library calls below run without holding
    // m_guard.
    void subscribeRequested()
    {
        QList<QByteArray> filters;
        {
            const std::lock_guard lock(m_guard);
            filters.swap(m_requested);
        }
        for (const QByteArray& filter : filters) {
            int messageId = 0;
            // A filter the library refuses (not a valid filter) is left out; the rest are made.
            if (mosquitto_subscribe(m_client, &messageId, filter.constData(), 0) ==
                MOSQ_ERR_SUCCESS)
                m_unacknowledged.insert(messageId);
        }
        // When every filter in the batch was refused, no SUBACK will come, so subscribed is
        // reported now; otherwise onSubscribe reports it once the last acknowledgement arrives.
        if (!filters.isEmpty() && m_unacknowledged.empty()) {
            const std::lock_guard lock(m_guard);
            m_news.subscribed = true;
        }
    }

    // MOSQ_ERR_ERRNO carries its cause in the system error, so that error's text is used; other
    // results use the library's text.
    static QString reason(int result, int error)
    {
        return result == MOSQ_ERR_ERRNO ? SocketSystem::errorText(error)
                                        : QString::fromUtf8(mosquitto_strerror(result));
    }

    // The callbacks run on the worker thread inside mosquitto_loop(), which is also the only
    // reader of m_connack, m_unacknowledged and m_tlsLog, so those need no lock.
    static void onConnect(mosquitto*, void* self, int result)
    {
        static_cast<Worker*>(self)->m_connack = result;
    }
    static void onSubscribe(mosquitto*, void* self, int messageId, int, const int*)
    {
        auto* worker = static_cast<Worker*>(self);
        // erase() returning 1 ignores acknowledgements for ids not being waited on; subscribed is
        // set only when the set empties.
        if (worker->m_unacknowledged.erase(messageId) == 1 && worker->m_unacknowledged.empty()) {
            const std::lock_guard lock(worker->m_guard);
            worker->m_news.subscribed = true;
        }
    }
    static void onMessage(mosquitto*, void* self, const mosquitto_message* message)
    {
        auto* worker = static_cast<Worker*>(self);
        // Topic and payload are copied out of the library's message, which is not kept, and
        // stamped with the time of arrival.
        BrokerMessage received{
            QByteArray(message->topic),
            QByteArray(static_cast<const char*>(message->payload), message->payloadlen),
            message->retain, QDateTime::currentMSecsSinceEpoch()};
        const std::lock_guard lock(worker->m_guard);
        worker->m_news.messages.append(std::move(received));
    }
    static void onLog(mosquitto*, void* self, int level, const char* text)
    {
        // The library's words for a failed handshake: "OpenSSL Error[0]: error:...:reason".
        static constexpr QLatin1StringView Marker("OpenSSL Error[");
        auto* worker = static_cast<Worker*>(self);
        const QString line = QString::fromUtf8(text);
        // Only the first OpenSSL error line of an attempt is kept, as the text after "]: ".
        if (level == MOSQ_LOG_ERR && line.startsWith(Marker) && worker->m_tlsLog.isEmpty())
            worker->m_tlsLog = line.mid(line.indexOf(u"]: ") + 3);
    }

    const ConnectPlan m_plan;
    QElapsedTimer m_clock;
    // Atomic because the owner's thread sets it while the worker thread reads it without the lock.
    std::atomic<bool> m_abandoned = false;

    std::mutex m_guard; // for what the owner's thread reads or writes
    std::condition_variable m_endedChanged;
    News m_news;
    QList<QByteArray> m_requested;
    bool m_ended = false;

    // The worker thread's own.
    mosquitto* m_client = nullptr;
    std::unique_ptr<BrokerTls> m_tls;
    // -1 means no CONNACK yet; otherwise it holds the broker's return code, 0 for accepted.
    int m_connack = -1;
    std::set<int> m_unacknowledged;
    QString m_tlsLog;
};

BrokerConnection::BrokerConnection(BrokerSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    // The timer is started only by open(), and collect() runs only while it runs.
    m_poll.setInterval(Poll_Ms);
    connect(&m_poll, &QTimer::timeout, this, &BrokerConnection::collect);
}

BrokerConnection::~BrokerConnection()
{
    // The destructor does not wait: the detached thread keeps the Worker alive, notices the
    // abandonment within a loop turn, and ends without anyone to tell.
    if (m_worker)
        m_worker->abandon();
}

void BrokerConnection::open(int boundSeconds)
{
    // A previous connection is closed first, which emits Cancelled if it was still connecting.
    close();
    m_bound = boundSeconds;
    m_started.start();
    m_phase = Phase::Connecting;
    if (m_settings.refusal) {
        // Said like every other outcome, after open() has returned.
        m_phase = Phase::Idle;
        BrokerOutcome outcome = ended(Step::NotStarted);
        outcome.detail = m_settings.refusal->text;
        // Queued so that a caller waiting in an event loop, as testBroker does, is answered only
        // once that loop runs.
        QMetaObject::invokeMethod(
            this, [this, outcome] { Q_EMIT opened(outcome); }, Qt::QueuedConnection);
        return;
    }
    m_worker = std::make_shared<Worker>(m_settings.plan);
    // The thread holds its own shared_ptr, so the Worker outlives a reset of m_worker or the end
    // of this object.
    std::thread([worker = m_worker] { worker->run(); }).detach();
    m_poll.start();
}

void BrokerConnection::subscribe(const QList<QByteArray>& filters)
{
    // Filters given before the connection is open are dropped, not kept for later.
    if (m_worker && m_phase == Phase::Open)
        m_worker->subscribe(filters);
}

void BrokerConnection::close()
{
    if (!m_worker)
        return;
    m_worker->abandon();
    // The worker moves to m_closing so that finish() can still wait for its end.
    m_closing = std::exchange(m_worker, nullptr);
    m_poll.stop();
    if (std::exchange(m_phase, Phase::Idle) == Phase::Connecting)
        Q_EMIT opened(ended(Step::Cancelled));
}

bool BrokerConnection::finish(int timeoutMs)
{
    close();
    // Waits for whichever worker was closed last; true when there is none or it ended within the
    // timeout.
    const std::shared_ptr<Worker> closing = std::exchange(m_closing, nullptr);
    return !closing || closing->waitForEnd(timeoutMs);
}

// Builds the outcome for steps decided on the owner's side: a refusal, a cancellation, or no
// answer within the bound.
BrokerOutcome BrokerConnection::ended(Step step) const
{
    BrokerOutcome outcome;
    outcome.step = step;
    outcome.broker = m_settings.plan.brokerText();
    outcome.elapsedMs = m_started.elapsed();
    outcome.boundSeconds = m_bound;
    return outcome;
}

void BrokerConnection::collect()
{
    // Safe to dereference because the timer stops whenever m_worker is released, in close() and at
    // the end of this function.
    Worker::News news = m_worker->take();
    if (m_phase == Phase::Connecting) {
        if (news.opened) {
            m_phase = news.opened->connected() ? Phase::Open : Phase::Idle;
            news.opened->boundSeconds = m_bound;
            if (m_phase == Phase::Idle)
                m_worker.reset();
            Q_EMIT opened(*news.opened);
        } else if (m_started.elapsed() >= qint64(m_bound) * 1000) {
            // Whatever the worker is blocked in, the caller is answered now.
            m_worker->abandon();
            m_worker.reset();
            m_phase = Phase::Idle;
            Q_EMIT opened(ended(Step::NoAnswer));
        }
    }
    // News taken in the same poll that opened the connection is delivered right after opened, in
    // this order: messages, subscribed, lost.
    if (m_phase == Phase::Open && m_worker) {
        if (!news.messages.isEmpty())
            Q_EMIT received(news.messages);
        if (news.subscribed)
            Q_EMIT subscribed();
        if (news.lost) {
            m_phase = Phase::Idle;
            m_worker.reset();
            Q_EMIT lost(*news.lost);
        }
    }
    // Stopping in Idle keeps collect() from running once no worker is held.
    if (m_phase == Phase::Idle)
        m_poll.stop();
}

// Turns the signal-based connection into one blocking call: every path of open() emits opened from
// the event loop, so the local loop always ends.
BrokerOutcome testBroker(const BrokerSettings& settings, int boundSeconds)
{
    BrokerConnection connection(settings);
    BrokerOutcome outcome;
    QEventLoop loop;
    QObject::connect(&connection, &BrokerConnection::opened, &loop,
                     [&](const BrokerOutcome& opened) {
                         outcome = opened;
                         loop.quit();
                     });
    connection.open(boundSeconds);
    // The loop also drives the poll timer, so the worker's outcome and the bound are both seen
    // from inside it.
    loop.exec();
    // The program may end right after: give the worker the moment DISCONNECT needs.
    connection.finish(1000);
    return outcome;
}
