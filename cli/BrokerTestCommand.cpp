/*
 * Runs a one-off broker connection test for a configuration folder. parse reads the folder and an
 * optional time bound from the arguments, and run loads the folder's ParGen.xml into broker
 * settings. run then prints the client id and any notes and hands the settings and the bound to
 * testBroker. Bad usage, a missing folder or unreadable parameters give BadUsageOrInput; a
 * settings refusal or a failed connection gives Refused, with the reason on standard error.
 */
#include "BrokerTestCommand.h"

#include "BrokerConnection.h"

#include "broker/BrokerTexts.h"
#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "parameters/ParGenFile.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {
struct Options {
    QString folder;
    int seconds = BrokerTestCommand::Default_Seconds;
};

// Accepts one folder and at most one "--seconds N", in any order. Anything else gives nullopt: an
// unknown word, a repeated option, a trailing "--seconds" with no value, or no folder. For example
// "conf --seconds 30" gives folder conf and 30, while "conf --seconds 0" or "conf --seconds 301"
// fails the range from 1 to Most_Seconds.
std::optional<Options> parse(const QStringList& arguments)
{
    Options options;
    bool secondsGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--seconds" && !secondsGiven && i + 1 < arguments.size()) {
            bool number = false;
            options.seconds = arguments[++i].toInt(&number);
            if (!number || options.seconds < 1 || options.seconds > BrokerTestCommand::Most_Seconds)
                return std::nullopt;
            secondsGiven = true;
        } else if (options.folder.isEmpty() && !argument.startsWith(u"--")) {
            options.folder = argument;
        } else {
            return std::nullopt;
        }
    }
    if (options.folder.isEmpty())
        return std::nullopt;
    return options;
}
} // namespace

int BrokerTestCommand::summary() const
{
    return BrokerTexts::Cli_Summary;
}

int BrokerTestCommand::run(const QStringList& arguments, Context& context) const
{
    const std::optional<Options> options = parse(arguments);
    if (!options) {
        context.err << "usage: kt40512-cli broker-test " << usage() << " (N from 1 to "
                    << Most_Seconds << ")\n";
        return BadUsageOrInput;
    }
    const QString confFolder = QDir::cleanPath(options->folder);
    if (!QFileInfo(confFolder).isDir()) {
        context.err << "kt40512-cli broker-test: the folder \"" << ShownText::path(confFolder)
                    << "\" does not exist\n";
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    const QString parGen = confFolder + QStringLiteral("/ParGen.xml");
    BrokerSettings settings;
    try {
        settings = BrokerSettings::fromParameters(ParGenFile::read(parGen), parGen, texts);
    } catch (const KtError& error) {
        context.err << "kt40512-cli broker-test: " << error.text() << '\n';
        return BadUsageOrInput;
    }
    if (settings.refusal) {
        context.err << "kt40512-cli broker-test: " << settings.refusal->text << '\n';
        return Refused;
    }
    // An empty client id prints the text saying one will be chosen; otherwise the id's UTF-8 bytes
    // are formatted into the Client_Id text.
    context.out << (settings.plan.clientId.isEmpty()
                        ? texts.text(BrokerTexts::Client_Id_Chosen)
                        : TextFormat::printf(texts.text(BrokerTexts::Client_Id),
                                             QString::fromUtf8(settings.plan.clientId)))
                << '\n';
    for (const Message& note : settings.notes)
        context.out << note.text << '\n';
    // Flushing makes the id and the notes appear before the test runs, not after it.
    context.out.flush();
    const BrokerOutcome outcome = testBroker(settings, options->seconds);
    if (!outcome.connected()) {
        context.err << "kt40512-cli broker-test: " << outcome.text(texts) << '\n';
        return Refused;
    }
    context.out << outcome.text(texts) << '\n';
    return Success;
}
