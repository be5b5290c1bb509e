#include "UpdateCommand.h"

#include "CheckedCompile.h"

#include "common/KtError.h"
#include "common/TextRules.h"
#include "texts/TextTable.h"
#include "update/IcmpEchoClient.h"
#include "update/PingTest.h"
#include "update/UpdateJob.h"
#include "update/Updater.h"

#include <QDir>
#include <QFileInfo>

namespace {

struct Arguments {
    QString confFolder;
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
        context.err << "kt40512-cli update: the folder \""
                    << QDir::toNativeSeparators(request.Conf_Folder) << "\" does not exist\n";
        return BadUsageOrInput;
    }
    const auto refuse = [&context](const QString& text) {
        context.err << text << '\n';
        return Refused;
    };

    BankCompiler::SavedBanks saved;
    if (const int status = CheckedCompile::run(request.Conf_Folder, true, name(), context, saved);
        status != Success)
        return status;
    context.out << "compile: bank1 " << saved[0].size << " bytes, bank2 " << saved[1].size
                << " bytes, bank3 " << saved[2].size << " bytes\n";

    TextTable texts;
    texts.Fill_Default_Texts();
    if (const std::optional<Message> refusal = UpdateJob::firmwareRefusal(request, texts))
        return refuse(refusal->text);

    const QString& host = request.IP_Address_Dev;
    IcmpEchoClient client(texts);
    SteadyPingClock clock;
    const PingOutcome ping = PingTest::Send_Ping(client, host, clock);
    if (!ping.answered)
        return refuse(
            QStringLiteral("ping %1: %2").arg(host, PingTest::failureMessage(ping, texts).text));
    context.out << "ping " << host << ": reply\n";

    const QString job = UpdateJob::jobPath(appFolder);
    try {
        UpdateJob::Compile_XML_Parameter_New_Boot(request, job);
    } catch (const KtError& error) {
        context.err << "kt40512-cli update: " << error.text() << '\n';
        return BadUsageOrInput;
    }
    context.out << "job: " << QDir::toNativeSeparators(job) << '\n';

    const QString program = Updater::updaterPath(appFolder);
    // Said once the updater runs, before it writes to the output we share with it.
    bool announced = false;
    const auto announce = [&] {
        if (!announced) {
            context.out << "updater: " << QDir::toNativeSeparators(program) << " started\n";
            context.out.flush();
            announced = true;
        }
    };
    context.out.flush();
    const UpdaterOutcome outcome =
        Updater::Start_Program(program, Updater::LimitMs, [&](qint64) { announce(); });
    if (outcome.kind != UpdaterOutcome::Kind::NotStarted)
        announce();
    if (outcome.kind == UpdaterOutcome::Kind::Ended)
        context.out << "updater: ended with exit code " << outcome.exitCode << '\n';
    if (const std::optional<Message> message =
            Updater::outcomeMessage(outcome, program, Updater::LimitMs, texts))
        return refuse(message->text);
    return Success;
}
