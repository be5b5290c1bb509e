#include "UpdateCommand.h"

#include "CheckedCompile.h"
#include "common/ShownText.h"

#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/TextFormat.h"
#include "common/TextRules.h"
#include "configuration/ConfigurationFlashHistory.h"
#include "configuration/FlashRecord.h"
#include "configuration/FlashReplay.h"
#include "sim/Excerpt.h"
#include "texts/TextTable.h"
#include "update/DeviceUpdate.h"
#include "update/IcmpEchoClient.h"
#include "update/PingTest.h"
#include "update/UpdateJob.h"
#include "update/Updater.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct Arguments {
    QString confFolder;
    QString record; // --from-flashed: the recorded set to send again
    UpdateRequest request;
};

// Nothing when the arguments are not the command's.
std::optional<Arguments> parse(const QStringList& arguments)
{
    Arguments parsed;
    bool ipGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (argument == u"--ip" && hasValue) {
            parsed.request.IP_Address_Dev = arguments[++i];
            ipGiven = true;
        } else if (argument == u"--option" && hasValue) {
            const std::optional<int> option = TextRules::readWholeNumber(arguments[++i]);
            if (!option || *option < 0 || *option > 2)
                return std::nullopt;
            parsed.request.option = *option;
        } else if (argument == u"--from-flashed" && hasValue && parsed.record.isEmpty()) {
            parsed.record = arguments[++i];
        } else if (argument == u"--no-read-back") {
            parsed.request.readBack = false;
        } else if (!argument.startsWith(u"--") && parsed.confFolder.isEmpty()) {
            parsed.confFolder = argument;
        } else {
            return std::nullopt;
        }
    }
    if (!ipGiven || parsed.confFolder.isEmpty())
        return std::nullopt;
    return parsed;
}

QString absolute(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// One line per step; the output is flushed before the updater, which shares it, can write.
class PrintedProgress final : public DeviceUpdateObserver {
public:
    explicit PrintedProgress(QTextStream& out)
        : m_out(out)
    {}

    void tested(const QString& address, bool answered) override
    {
        if (answered)
            m_out << "ping " << address << ": reply\n";
    }
    void jobWritten(const QString& jobPath) override
    {
        m_out << "job: " << ShownText::path(jobPath) << '\n';
        m_out.flush();
    }
    void updaterStarted(const QString& program) override
    {
        m_out << "updater: " << ShownText::path(program) << " started\n";
        m_out.flush();
    }
    void updaterEnded(int exitCode) override
    {
        m_out << "updater: ended with exit code " << exitCode << '\n';
    }

private:
    QTextStream& m_out;
};

// Where and how the outcome is said, and the exit status it gives.
int report(const DeviceUpdateOutcome& outcome, const QString& givenAddress, const TextTable& texts,
           CliCommand::Context& context)
{
    // A bad argument of any size is quoted on one short line.
    constexpr qsizetype QuotedArgument = 64;
    using Stop = DeviceUpdateOutcome::Stop;
    const QString& text = outcome.message->text;
    if (outcome.succeeded()) {
        context.out << text << '\n';
        return CliCommand::Success;
    }
    switch (outcome.stop) {
    case Stop::NotAnAddress: {
        const QByteArray address = givenAddress.toUtf8();
        context.err << "kt40512-cli update: --ip \""
                    << Excerpt::quote(address, address.size(), texts, QuotedArgument)
                    << "\": " << text << '\n';
        return CliCommand::Refused;
    }
    case Stop::NoReply:
        context.err << "ping " << outcome.address << ": " << text << '\n';
        return CliCommand::Refused;
    case Stop::JobNotWritten:
        context.err << "kt40512-cli update: " << text << '\n';
        return CliCommand::BadUsageOrInput;
    case Stop::FirmwareMissing:
    case Stop::Updater:
        break;
    }
    context.err << text << '\n';
    return CliCommand::Refused;
}

// The record named on the command line: a path, or the name of a record of the configuration.
QString recordPath(const QString& given, const QString& confFolder)
{
    if (QFileInfo(given).isDir() || !FileNames::isSingleFolderName(given))
        return absolute(given);
    return confFolder + u'/' + FlashRecord::Folder + u'/' + given;
}

// Whether `folder` is a record of a flash; said when not.
bool isRecord(const QString& folder, const TextTable& texts, CliCommand::Context& context)
{
    try {
        if (FlashRecord::read(folder))
            return true;
        context.err << "kt40512-cli update: "
                    << TextFormat::printf(texts.text(2164), ShownText::path(folder)) << '\n';
    } catch (const KtError& error) {
        context.err << "kt40512-cli update: " << error.text() << '\n';
    }
    return false;
}

// The banks to send: those the configuration's checks let through, compiled and saved; or
// those of a record, when its files still check and compile to them.
int prepareBanks(const QString& sentFolder, bool fromRecord, const QString& appFolder,
                 const TextTable& texts, CliCommand::Context& context)
{
    if (!fromRecord) {
        BankCompiler::SavedBanks saved;
        if (const int status =
                CheckedCompile::run(sentFolder, true, QStringLiteral("update"), context, saved);
            status != CliCommand::Success)
            return status;
        context.out << "compile: bank1 " << saved[0].size << " bytes, bank2 " << saved[1].size
                    << " bytes, bank3 " << saved[2].size << " bytes\n";
        return CliCommand::Success;
    }
    try {
        if (const std::optional<Message> refusal =
                FlashReplay::refusal(sentFolder, appFolder, texts)) {
            context.err << "kt40512-cli update: " << refusal->text << '\n';
            return CliCommand::Refused;
        }
    } catch (const KtError& error) {
        context.err << "kt40512-cli update: " << error.text() << '\n';
        return CliCommand::BadUsageOrInput;
    }
    context.out << "record: " << ShownText::path(sentFolder) << ": compiles to its banks\n";
    return CliCommand::Success;
}

// The record of an update the updater reported as successful. The update itself is done: a
// record that cannot be written is said as such, and the exit status tells it.
int record(const QString& confFolder, const QString& sentFolder, const DeviceUpdateOutcome& outcome,
           const ConfigurationFlashHistory& history, CliCommand::Context& context)
{
    const ConfigurationFlashHistory::Written written =
        history.write(confFolder, sentFolder, outcome);
    if (written.error) {
        context.err << "kt40512-cli update: " << written.error->text << '\n';
        return CliCommand::Refused;
    }
    context.out << "record: " << ShownText::path(written.record) << '\n';
    return CliCommand::Success;
}

} // namespace

int UpdateCommand::run(const QStringList& arguments, Context& context) const
{
    std::optional<Arguments> parsed = parse(arguments);
    if (!parsed) {
        context.err << "usage: kt40512-cli update " << usage() << '\n';
        return BadUsageOrInput;
    }
    UpdateRequest& request = parsed->request;
    // The job names every file by its absolute path: the updater does not run in our folder.
    request.Conf_Folder = absolute(parsed->confFolder);
    const QString appFolder = absolute(context.appDir);
    request.Master_Folder = appFolder + QStringLiteral("/MASTER");
    if (!QFileInfo(request.Conf_Folder).isDir()) {
        context.err << "kt40512-cli update: the folder \"" << ShownText::path(request.Conf_Folder)
                    << "\" does not exist\n";
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    IcmpEchoClient client(texts);
    SteadyPingClock clock;
    const DeviceUpdate update(client, clock, texts, appFolder, Updater::LimitMs);
    const QString confFolder = request.Conf_Folder;
    const bool fromRecord = !parsed->record.isEmpty();
    if (fromRecord) {
        // The recorded banks are sent from the record itself; the configuration's bin is left.
        request.Conf_Folder = recordPath(parsed->record, confFolder);
        if (!isRecord(request.Conf_Folder, texts, context))
            return BadUsageOrInput;
    }
    // Refused before the compile, so that a refused command writes nothing.
    if (const std::optional<DeviceUpdateOutcome> refused = update.refusal(request))
        return report(*refused, request.IP_Address_Dev, texts, context);
    if (const int status = prepareBanks(request.Conf_Folder, fromRecord, appFolder, texts, context);
        status != Success)
        return status;

    PrintedProgress progress(context.out);
    const DeviceUpdateOutcome outcome = update.run(request, progress);
    const int status = report(outcome, request.IP_Address_Dev, texts, context);
    if (!outcome.succeeded())
        return status;
    return record(confFolder, request.Conf_Folder, outcome,
                  ConfigurationFlashHistory(appFolder, texts), context);
}
