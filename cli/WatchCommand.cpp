/*
 * Runs watch. parse reads the folder and the --seconds, --json and --save options; run builds a
 * WatchPlan from the configuration folder and stops on its refusals. watch then opens a broker
 * connection and runs a local event loop until the timer ends or the connection fails or is lost.
 * The ledger, started when the connection opens, takes every received batch and yields a record
 * that is printed as a table or as indented JSON, and optionally saved. The exit status is Refused
 * when nothing opened, when the connection failed or was lost, or when the record is flagged.
 */
#include "WatchCommand.h"

#include "WatchTable.h"

#include "BrokerConnection.h"

#include "broker/WatchLedger.h"
#include "broker/WatchPlan.h"
#include "broker/WatchRecord.h"
#include "broker/WatchTexts.h"
#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "common/TextRules.h"
#include "configuration/ConfigurationFolder.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonDocument>
#include <QTimer>

#include <optional>

namespace {

struct Options {
    QString folder;
    // Used when --seconds is not given.
    int seconds = WatchCommand::Default_Seconds;
    bool json = false;
    QString saveFile;
};

// Each option at most once; one folder. Nothing on bad usage, said on `err`.
std::optional<Options> parse(const QStringList& arguments, const TextTable& texts, QTextStream& err)
{
    Options options;
    // Needed because seconds starts with its default and so cannot show whether the option was
    // given.
    bool secondsGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        // A second --seconds fails this test and ends as an unexpected argument.
        if (argument == u"--seconds" && hasValue && !secondsGiven) {
            const std::optional<int> seconds = TextRules::readWholeNumber(arguments[++i]);
            // Only 1 to Most_Seconds is accepted; 0, a negative value or text that is not a whole
            // number gives the Bad_Seconds message, which names the limit.
            if (!seconds || *seconds < 1 || *seconds > WatchCommand::Most_Seconds) {
                err << "kt40512-cli watch: "
                    << TextFormat::printf(texts.text(WatchTexts::Bad_Seconds),
                                          WatchCommand::Most_Seconds)
                    << '\n';
                return std::nullopt;
            }
            options.seconds = *seconds;
            secondsGiven = true;
        } else if (argument == u"--json" && !options.json) {
            options.json = true;
        } else if (argument == u"--save" && hasValue && options.saveFile.isEmpty()) {
            options.saveFile = arguments[++i];
        } else if (options.folder.isEmpty() && !argument.startsWith(u"--")) {
            options.folder = argument;
        } else {
            err << "kt40512-cli watch: unexpected argument \"" << argument << "\"\n";
            return std::nullopt;
        }
    }
    // A missing folder gets no message here; run prints the usage line.
    if (options.folder.isEmpty())
        return std::nullopt;
    return options;
}

// A failure can come with opened true when the connection is lost after it opened.
struct Watched {
    bool opened = false;
    std::optional<QString> failure; // the connection's failure or loss
};

// Connects, subscribes and feeds the ledger for the time given.
Watched watch(const WatchPlan& plan, WatchLedger& ledger, int seconds, const TextTable& texts)
{
    BrokerConnection connection(plan.broker);
    QEventLoop loop;
    QTimer end;
    end.setSingleShot(true);
    Watched watched;
    // Both handlers write the failure through this reference.
    std::optional<QString>& failure = watched.failure;
    // The timer runs only after a successful open, and its timeout alone ends a normal watch.
    QObject::connect(&end, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(
        &connection, &BrokerConnection::opened, &loop, [&](const BrokerOutcome& outcome) {
            // On a failed open the loop quits at once and opened stays false, so run returns
            // Refused without a record.
            if (!outcome.connected()) {
                failure =
                    TextFormat::printf(texts.text(WatchTexts::Not_Connected), outcome.text(texts));
                loop.quit();
                return;
            }
            watched.opened = true;
            // The ledger and the timer both start at the moment of connection, not at the attempt;
            // with 30 seconds the loop ends 30000 ms after subscribing.
            ledger.start(QDateTime::currentMSecsSinceEpoch());
            connection.subscribe(plan.filters());
            end.start(seconds * 1000);
        });
    QObject::connect(&connection, &BrokerConnection::received, &loop,
                     [&](const QList<BrokerMessage>& messages) { ledger.receive(messages); });
    QObject::connect(
        &connection, &BrokerConnection::lost, &loop, [&](const BrokerOutcome& outcome) {
            // A loss after opening keeps opened true, so run still prints what was seen, then
            // returns Refused.
            failure =
                TextFormat::printf(texts.text(WatchTexts::Connection_Lost), outcome.text(texts));
            loop.quit();
        });
    // Connect_Seconds is passed to open as seconds, and to finish below in milliseconds.
    connection.open(WatchCommand::Connect_Seconds);
    // Blocks until the timer, a failed open or a loss calls quit.
    loop.exec();
    connection.finish(WatchCommand::Connect_Seconds * 1000);
    return watched;
}

} // namespace

int WatchCommand::summary() const
{
    // The summary is a text number from WatchTexts rather than a fixed number.
    return WatchTexts::Command_Summary;
}

int WatchCommand::run(const QStringList& arguments, Context& context) const
{
    TextTable texts;
    // Loaded before parse, which needs the texts for the Bad_Seconds message.
    texts.Fill_Default_Texts();
    const std::optional<Options> options = parse(arguments, texts, context.err);
    if (!options) {
        context.err << "usage: kt40512-cli watch " << usage() << '\n';
        return BadUsageOrInput;
    }
    if (!QFileInfo(options->folder).isDir()) {
        context.err << "kt40512-cli watch: "
                    << TextFormat::format(texts.text(1817), {ShownText::path(options->folder)})
                    << '\n';
        return BadUsageOrInput;
    }
    WatchPlan plan;
    try {
        // A KtError while reading the configuration folder is bad input.
        plan = WatchPlan::fromFolder(ConfigurationFolder(options->folder, context.appDir), texts);
    } catch (const KtError& error) {
        context.err << "kt40512-cli watch: " << error.text() << '\n';
        return BadUsageOrInput;
    }
    // The plan's own refusal is checked before the broker's.
    for (const std::optional<Message>& refusal : {plan.refusal, plan.broker.refusal}) {
        if (refusal) {
            context.err << "kt40512-cli watch: " << refusal->text << '\n';
            return Refused;
        }
    }
    // Notes are printed but do not stop the watch.
    for (const Message& note : plan.broker.notes)
        context.err << "kt40512-cli watch: " << note.text << '\n';
    context.err << "kt40512-cli watch: "
                << TextFormat::printf(
                       texts.text(WatchTexts::Watching), plan.broker.plan.brokerText(),
                       QString::fromUtf8(plan.broker.plan.clientId), options->seconds)
                << '\n';
    // Flushed so the watching line shows before the event loop blocks.
    context.err.flush();

    WatchLedger ledger(plan);
    const Watched watched = watch(plan, ledger, options->seconds, texts);
    if (watched.failure) {
        // The failure is said here, but the run goes on when the connection had opened.
        context.err << "kt40512-cli watch: " << *watched.failure << '\n';
        context.err.flush();
    }
    // A connection lost on the way still shows what it saw.
    if (!watched.opened)
        return Refused;
    // The record is closed at the current time, whether the timer ended or the connection was
    // lost.
    const WatchRecord record = ledger.record(QDateTime::currentMSecsSinceEpoch());
    if (options->json)
        context.out << QJsonDocument(record.toJson(texts)).toJson(QJsonDocument::Indented);
    else
        context.out << WatchTable::text(record, texts);
    // Saved after printing, so a failed save still leaves the printed record, but the exit status
    // becomes BadUsageOrInput.
    if (!options->saveFile.isEmpty()) {
        try {
            record.save(options->saveFile, texts);
        } catch (const KtError& error) {
            context.err << "kt40512-cli watch: " << error.text() << '\n';
            return BadUsageOrInput;
        }
    }
    // A run that completes with nothing lost and nothing flagged is the only way to get Success.
    return watched.failure || record.flagged() ? Refused : Success;
}
