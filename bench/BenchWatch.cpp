// The live check under load. BM_WatchLedger: the ledger alone on batches of messages for 1024
// topics, against its floor (finding each message's row and keeping its payload). BM_WatchBroker:
// a watch of 1024 topics through a mosquitto broker of its own on 127.0.0.1 while a publisher
// thread sends 5,000 messages a second for 60 s; it reports what was sent and received, the
// delivery lag (early and late in the run: a growing backlog shows as a growing lag) and the
// peak memory of the process.

#include "BenchSupport.h"

#include "BrokerAddresses.h"
#include "BrokerConnection.h"

#include "broker/WatchLedger.h"
#include "broker/WatchPlan.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <mosquitto.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr int Topics = WatchPlan::Most_Topics;
constexpr int Messages_Per_Second = 5000;
constexpr int Seconds = 60;
constexpr int Batch = 10 * Topics;

QByteArray topicName(int i)
{
    return "bench/t" + QByteArray::number(i).rightJustified(4, '0');
}

// 1024 rows as a picked placement gives them: an 8-byte whole number in a JSON template.
WatchPlan plan(int port)
{
    WatchPlan plan;
    plan.broker.plan.host = "127.0.0.1";
    plan.broker.plan.port = port;
    plan.broker.plan.clientId = "bench-check";
    plan.broker.plan.cleanSession = true;
    plan.broker.plan.keepAlive = 30;
    for (int i = 0; i < Topics; ++i) {
        WatchTopic topic;
        topic.row = i + 1;
        topic.topic = topicName(i);
        topic.type = AreaValue::DataType::Int;
        topic.length = 8;
        topic.payloadTemplate = R"({"v":$VALUE$,"at":"$TIME$"})";
        topic.timerMs = 1000;
        topic.item =
            WatchTopic::Item{1, QStringLiteral("Value"), 0, 64, WatchTopic::Item::Number::Signed};
        topic.scaling = WatchTopic::Scaling{0.1, 5};
        topic.lowest = 0;
        plan.topics.push_back(std::move(topic));
    }
    return plan;
}

QByteArray payload(qint64 value)
{
    return R"({"v":)" + QByteArray::number(value) + R"(,"at":"2026-12-14T07:00:00.000Z"})";
}

qint64 peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

void BM_WatchLedger(benchmark::State& state)
{
    const WatchPlan watched = plan(1);
    QList<BrokerMessage> batch;
    for (int i = 0; i < Batch; ++i)
        batch.append({topicName(i % Topics), payload(i), false, i});
    WatchLedger ledger(watched);
    ledger.start(0);
    // The floor: the row of each message found and its payload kept, nothing decoded.
    QHash<QByteArray, int> rows;
    for (int i = 0; i < Topics; ++i)
        rows.insert(topicName(i), i);
    QList<QByteArray> kept(Topics);
    BenchSupport::Spent ledgerSpent;
    BenchSupport::Spent floorSpent;
    for (auto _ : state) {
        const BenchSupport::Spent spent =
            BenchSupport::warmThenTimed([&] { ledger.receive(batch); });
        floorSpent += BenchSupport::warmThenTimed([&] {
            for (const BrokerMessage& message : batch)
                kept[rows.value(message.topic)] = message.payload;
            benchmark::DoNotOptimize(kept);
        });
        ledgerSpent += spent;
        state.SetIterationTime(spent.wall * 1e-9);
    }
    state.counters["messages_per_s"] =
        double(Batch) * double(state.iterations()) / (ledgerSpent.cpu * 1e-9);
    state.counters["ratio_to_floor"] = ledgerSpent.cpu / floorSpent.cpu;
}
BENCHMARK(BM_WatchLedger)->UseManualTime()->Unit(benchmark::kMillisecond);

// A free port on loopback, for the broker.
int freePort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost, 0) ? server.serverPort() : 0;
}

// mosquitto on 127.0.0.1 with a queue deep enough for the run, ended by its process id.
class Broker final {
public:
    explicit Broker(int port)
    {
        QFile conf(m_dir.filePath(QStringLiteral("mosquitto.conf")));
        if (!conf.open(QIODevice::WriteOnly))
            return;
        conf.write("listener " + QByteArray::number(port) +
                   " 127.0.0.1\nallow_anonymous true\npersistence false\nuser root\n"
                   "max_queued_messages 0\nmax_inflight_messages 0\n");
        conf.close();
        m_process.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), conf.fileName()});
        for (int i = 0; i < 100 && m_process.waitForStarted(1000); ++i) {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, quint16(port));
            if (socket.waitForConnected(100)) {
                m_running = true;
                return;
            }
            QThread::msleep(50);
        }
    }
    ~Broker()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool running() const { return m_running; }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_running = false;
};

// Sends the messages at the rate, each carrying its sending time in microseconds since the epoch
// as its value, round the topics.
class Publisher final {
public:
    explicit Publisher(int port)
    {
        mosquitto_lib_init();
        m_client = mosquitto_new("bench-publisher", true, nullptr);
        m_connected = m_client && mosquitto_connect(m_client, "127.0.0.1", port, 30) == 0 &&
                      mosquitto_loop_start(m_client) == 0;
    }
    ~Publisher()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_client) {
            mosquitto_disconnect(m_client);
            mosquitto_loop_stop(m_client, false);
            mosquitto_destroy(m_client);
        }
    }
    bool connected() const { return m_connected; }
    void start()
    {
        m_thread = std::thread([this] { run(); });
    }
    qint64 sent() const { return m_sent; }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        const auto begin = Clock::now();
        const qint64 total = qint64(Messages_Per_Second) * Seconds;
        for (qint64 i = 0; i < total; ++i) {
            // Paced by the millisecond: 5 messages each.
            std::this_thread::sleep_until(
                begin + std::chrono::microseconds(i * 1'000'000 / Messages_Per_Second));
            const QByteArray topic = topicName(int(i % Topics));
            const QByteArray body = payload(std::chrono::duration_cast<std::chrono::microseconds>(
                                                std::chrono::system_clock::now().time_since_epoch())
                                                .count());
            if (mosquitto_publish(m_client, nullptr, topic.constData(), int(body.size()),
                                  body.constData(), 0, false) == MOSQ_ERR_SUCCESS)
                ++m_sent;
        }
    }

    mosquitto* m_client = nullptr;
    bool m_connected = false;
    std::thread m_thread;
    std::atomic<qint64> m_sent = 0;
};

// The lag of each message from its sending time, over the first and the last ten seconds.
struct Lag {
    qint64 firstSecondsMs = 0; // the largest in the first ten seconds
    qint64 lastSecondsMs = 0;  // the largest in the last ten seconds
    double sumMs = 0;
    qint64 count = 0;
    qint64 startMs = 0;

    void add(const BrokerMessage& message)
    {
        const qsizetype from = message.payload.indexOf(':') + 1;
        const qint64 sentUs =
            message.payload.mid(from, message.payload.indexOf(',') - from).toLongLong();
        const qint64 lag = message.receivedMs - sentUs / 1000;
        sumMs += double(lag);
        ++count;
        const qint64 at = message.receivedMs - startMs;
        if (at < 10'000)
            firstSecondsMs = std::max(firstSecondsMs, lag);
        if (at > (Seconds - 10) * 1000)
            lastSecondsMs = std::max(lastSecondsMs, lag);
    }
};

void BM_WatchBroker(benchmark::State& state)
{
    BrokerAddresses::restrictToLoopback();
    const int port = freePort();
    Broker broker(port);
    if (!broker.running()) {
        state.SkipWithError("mosquitto did not start");
        return;
    }
    for (auto _ : state) {
        const WatchPlan watched = plan(port);
        WatchLedger ledger(watched);
        Lag lag;
        qint64 received = 0;
        Publisher publisher(port);
        if (!publisher.connected()) {
            state.SkipWithError("the publisher did not connect");
            return;
        }
        BrokerConnection connection(watched.broker);
        QEventLoop loop;
        QTimer end;
        end.setSingleShot(true);
        QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&connection, &BrokerConnection::opened, &loop,
                         [&](const BrokerOutcome& outcome) {
                             if (!outcome.connected())
                                 return loop.quit();
                             connection.subscribe(watched.filters());
                         });
        QObject::connect(&connection, &BrokerConnection::subscribed, &loop, [&] {
            lag.startMs = QDateTime::currentMSecsSinceEpoch();
            ledger.start(lag.startMs);
            publisher.start();
            // The run, then two seconds for what is still on its way.
            end.start((Seconds + 2) * 1000);
        });
        QObject::connect(&connection, &BrokerConnection::received, &loop,
                         [&](const QList<BrokerMessage>& messages) {
                             ledger.receive(messages);
                             for (const BrokerMessage& message : messages)
                                 lag.add(message);
                             received += messages.size();
                         });
        connection.open(10);
        loop.exec();
        connection.finish(5000);
        // Judged as the publisher stopped: every row is a timer row of 1 s.
        const qint64 flaggedLines = std::ranges::count_if(
            ledger.lines(lag.startMs + Seconds * 1000),
            [](const WatchLedger::Line& line) { return !line.flags.isEmpty(); });
        state.counters["sent"] = double(publisher.sent());
        state.counters["received"] = double(received);
        state.counters["lag_mean_ms"] = lag.count > 0 ? lag.sumMs / double(lag.count) : -1;
        state.counters["lag_max_first_10s_ms"] = double(lag.firstSecondsMs);
        state.counters["lag_max_last_10s_ms"] = double(lag.lastSecondsMs);
        state.counters["peak_rss_mb"] = double(peakResidentKb()) / 1024.0;
        state.counters["flagged_lines"] = double(flaggedLines);
    }
}
BENCHMARK(BM_WatchBroker)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
