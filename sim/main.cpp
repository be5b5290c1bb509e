// kt40512-sim: the converter's MQTT side, run from the compiled banks against a real broker.

#include "MqttLink.h"
#include "StdinLines.h"

#include "CheckedCompile.h"
#include "common/KtError.h"
#include "common/NumericLocale.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "compiler/BankCompiler.h"
#include "iolink/DataMap.h"
#include "iolink/IoLinkFolder.h"
#include "sim/ConnectPlan.h"
#include "sim/ConverterSim.h"
#include "sim/LineReader.h"
#include "sim/SimBanks.h"
#include "sim/SimTexts.h"
#include "texts/TextTable.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonObject>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <limits>
#include <optional>

namespace {

// Devices are stepped every 100 ms; due publications are looked for every 20 ms, so a message
// leaves about 20 ms after its time at most.
constexpr int Device_Step_Ms = 100;
constexpr int Publication_Check_Ms = 20;
// The longest run a single timer can end: its interval is a whole number of milliseconds.
constexpr double Max_Duration_S = std::numeric_limits<int>::max() / 1000.0;

// The configuration folder is the one positional argument and is required; appDir defaults to the
// program's folder, and the duration is absent unless given.
struct Options {
    QString appDir;
    QString confFolder;
    QString banks;
    QString broker;
    std::optional<double> duration;
    bool unchecked = false;
};

// Nothing on bad usage.
std::optional<Options> parse(QStringList arguments, const QString& programFolder)
{
    Options options;
    options.appDir = programFolder;
    while (!arguments.isEmpty()) {
        const QString argument = arguments.takeFirst();
        // Takes the next argument as this option's value; a missing value, or another option in
        // its place, is bad usage.
        const auto value = [&arguments](QString& into) {
            if (arguments.isEmpty() || arguments.first().startsWith(u"--"))
                return false;
            into = arguments.takeFirst();
            return true;
        };
        QString duration;
        if (argument == u"--app-dir") {
            if (!value(options.appDir))
                return std::nullopt;
        } else if (argument == u"--banks") {
            if (!value(options.banks))
                return std::nullopt;
        } else if (argument == u"--broker") {
            if (!value(options.broker))
                return std::nullopt;
        } else if (argument == u"--duration") {
            // The comma stores the parsed number in options.duration before `number` is tested, so
            // the range test reads it: 0 and -1 fail, and so does anything over about 2147483.6 s.
            bool number = false;
            // Written so that NaN fails too.
            if (!value(duration) || (options.duration = duration.toDouble(&number), !number) ||
                !(*options.duration > 0 && *options.duration <= Max_Duration_S))
                return std::nullopt;
        } else if (argument == u"--unchecked") {
            options.unchecked = true;
        } else if (argument.startsWith(u"--") || !options.confFolder.isEmpty()) {
            return std::nullopt;
        } else {
            options.confFolder = argument;
        }
    }
    if (options.confFolder.isEmpty())
        return std::nullopt;
    return options;
}

// Each event line is flushed at once, so a script reading the pipe sees it when it happens.
void printLine(const QByteArray& line)
{
    std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The names the configuration gives the process-data-out items; none when it cannot be read.
void nameOutputItems(ConverterSim& sim, const Options& options)
{
    try {
        const IoLinkFolder folder(options.confFolder, options.appDir);
        const DataMap map(folder.configuration());
        // Only process-data items with a name are named; a KtError stops the naming but keeps the
        // names already set.
        for (const DataMap::Item& item : map.area(DataMap::Area::Output).items) {
            if (item.kind == DataMap::Kind::ProcessData && !item.name.isEmpty())
                sim.setOutputItemName(item.channel, item.row, item.name);
        }
    } catch (const KtError&) {
        // The banks still run; the items are shown by number.
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    useCNumericLocale();
    QTextStream err(stderr);
    QTextStream out(stdout);
    const QString program = QStringLiteral("kt40512-sim");
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    // The first argument is the program itself.
    const std::optional<Options> options = parse(arguments, QCoreApplication::applicationDirPath());
    if (!options) {
        err << "usage: " << program
            << " [--app-dir DIR] CONFIG_DIR [--banks DIR] [--broker HOST:PORT] [--duration S] "
               "[--unchecked]\n";
        // Bad usage and a missing configuration folder end with status 2; refusals of the banks,
        // the plan or the link end with 1.
        return 2;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    const auto fail = [&](const QString& text, int status) {
        err << program << ": " << text << '\n';
        err.flush();
        return status;
    };
    if (!QFileInfo(options->confFolder).isDir())
        return fail(TextFormat::printf(texts.text(SimTexts::No_Configuration),
                                       ShownText::path(options->confFolder)),
                    2);

    // The banks come from a folder of compiled banks given by --banks, or are compiled here from
    // the configuration, checked unless --unchecked; a compile that does not succeed ends the run
    // with its own status.
    SimBanks banks;
    if (!options->banks.isEmpty()) {
        banks = SimBanks::readFolder(options->banks, texts);
    } else {
        BankCompiler compiler;
        CliCommand::Context context{options->appDir, out, err};
        const int status = CheckedCompile::compile(QDir::cleanPath(options->confFolder),
                                                   !options->unchecked, program, context, compiler);
        if (status != CliCommand::Success)
            return status;
        banks = SimBanks::decode({compiler.bank(1), compiler.bank(2), compiler.bank(3)}, texts);
    }
    if (banks.refusal)
        return fail(banks.refusal->text, 1);

    // The broker from the command line, when given, goes into the plan with the bank's broker
    // record; warnings are printed and the run goes on, a refusal ends it.
    const ConnectPlan plan = ConnectPlan::make(banks.broker, options->broker, texts);
    for (const Message& warning : plan.warnings)
        err << program << ": " << warning.text << '\n';
    err.flush();
    if (plan.refusal)
        return fail(plan.refusal->text, 1);

    ConverterSim sim(banks.broker, banks.channels, texts, printLine);
    nameOutputItems(sim, *options);
    // The simulator's broker record: its topic filters and their QoS values share one index, which
    // drives both the subscriptions and the routing of arrivals.
    const TMQTT& broker = sim.broker();

    MqttLink link(plan, texts);
    const auto report = [&](const QString& text) {
        printLine(ConverterSim::eventLine({{QStringLiteral("event"), QStringLiteral("error")},
                                           {QStringLiteral("message"), text}}));
    };
    // "connected" is told once the broker has acknowledged every subscription: a script that
    // publishes as soon as it reads the line must not lose its message.
    QSet<int> pendingSubscriptions;
    const auto announceConnected = [&] {
        printLine(ConverterSim::eventLine({{QStringLiteral("event"), QStringLiteral("connected")},
                                           {QStringLiteral("broker"), plan.brokerText()}}));
    };
    // Each acknowledged id leaves the pending set, and the one that empties it announces the
    // connection; an id not pending, or a repeated acknowledgement, announces nothing.
    QObject::connect(&link, &MqttLink::subscribed, [&](int messageId) {
        if (pendingSubscriptions.remove(messageId) && pendingSubscriptions.isEmpty())
            announceConnected();
    });
    // On every connect, reconnects included, the pending set starts afresh and every filter is
    // subscribed again. The link's signals reach this thread queued, so no acknowledgement is
    // handled before this handler has inserted its id; a filter the library refuses is reported
    // and not waited for.
    QObject::connect(&link, &MqttLink::connected, [&] {
        QString error;
        pendingSubscriptions.clear();
        for (std::size_t i = 0; i < broker.Topic_Filters.size(); ++i) {
            int messageId = 0;
            if (link.subscribe(broker.Topic_Filters[i].CString, broker.Topic_Filter_QoS[i],
                               messageId, error))
                pendingSubscriptions.insert(messageId);
            else
                report(error);
        }
        // With no filters, or every subscription refused, the connection is announced at once.
        if (pendingSubscriptions.isEmpty())
            announceConnected();
        // The plan's connection message, if any, is published after the subscriptions have been
        // asked for.
        if (plan.connectionMessage &&
            !link.publish(plan.connectionTopic, plan.connectionPayload, plan.connectionQos,
                          plan.connectionRetain, error))
            report(error);
    });
    QObject::connect(&link, &MqttLink::disconnected, [&](int reason) {
        printLine(
            ConverterSim::eventLine({{QStringLiteral("event"), QStringLiteral("disconnected")},
                                     {QStringLiteral("broker"), plan.brokerText()},
                                     {QStringLiteral("reason"), reason}}));
    });
    // An arrival goes to every filter it matches, by index; with overlapping filters the simulator
    // receives the same payload more than once.
    QObject::connect(&link, &MqttLink::messageArrived,
                     [&](const QByteArray& topic, const QByteArray& payload) {
                         for (std::size_t i = 0; i < broker.Topic_Filters.size(); ++i) {
                             if (MqttLink::matches(broker.Topic_Filters[i].CString, topic))
                                 sim.receive(int(i), payload);
                         }
                     });
    QString error;
    // Failing after the link's tries ends the run with status 1, before any timer starts.
    if (!link.start(error))
        return fail(error, 1);

    // The clock counts from here; publicationsDue gets its elapsed milliseconds together with the
    // current UTC time as ISO text with milliseconds.
    QElapsedTimer clock;
    clock.start();
    QTimer devices;
    QObject::connect(&devices, &QTimer::timeout, [&] { sim.stepDevices(); });
    // The first step runs at once, not after the first interval.
    sim.stepDevices();
    devices.start(Device_Step_Ms);
    QTimer publications;
    QObject::connect(&publications, &QTimer::timeout, [&] {
        const QByteArray time =
            QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toUtf8();
        QString failure;
        // A publish the library refuses becomes an error event, and the rest of the due messages
        // are still sent.
        for (const ConverterSim::Message& message : sim.publicationsDue(clock.elapsed(), time)) {
            if (!link.publish(message.topic, message.payload, message.qos, message.retain, failure))
                report(failure);
        }
    });
    publications.start(Publication_Check_Ms);

    // Standard input line by line, without blocking the timers.
    StdinLines input;
    // Lines too long for the reader go to commandTooLong; a command that sim.command answers false
    // quits the event loop, and the lines after it in this batch are dropped.
    QObject::connect(&input, &StdinLines::lines, [&](const std::vector<LineReader::Line>& lines) {
        for (const LineReader::Line& line : lines) {
            if (line.tooLong()) {
                sim.commandTooLong(line);
            } else if (!sim.command(line.text)) {
                QCoreApplication::quit();
                return;
            }
        }
    });
    // At the end of the input the duration or a signal ends the run.
    input.start();
    // Without a duration the run lasts until a command quits or a signal ends it; the seconds
    // become whole milliseconds, truncated, so 0.0005 s gives 0 ms and quits as soon as the loop
    // runs.
    if (options->duration)
        QTimer::singleShot(int(*options->duration * 1000), &application, &QCoreApplication::quit);

    const int status = QCoreApplication::exec();
    // The network loop is stopped once the event loop has returned, before the locals go out of
    // scope.
    link.stop();
    return status;
}
