/*
 * Dispatches the fleet command on its first word to make, check, compile or report. Each of these
 * reads its own arguments, confirms that the fleet folder is a directory, fills a default text
 * table and runs the matching fleet object with the application folder. The result maps to Success
 * when it passed and to Refused when it did not. Bad arguments, a missing folder or any KtError
 * thrown during the run give BadUsageOrInput. Result messages go through print, which splits them
 * between the two streams.
 */
#include "FleetCommand.h"

#include "ProgressLine.h"
#include "common/KtError.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "fleet/FleetCheck.h"
#include "fleet/FleetCompile.h"
#include "fleet/FleetMake.h"
#include "fleet/FleetReport.h"
#include "fleet/FleetTexts.h"
#include "iolink/IoLinkNumbers.h"
#include "report/ReportFiles.h"
#include "report/ReportPdf.h"
#include "report/ReportTexts.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

// Errors and warnings on standard error, the rest on standard output.
void print(const QList<Message>& messages, CliCommand::Context& context)
{
    // Only Information messages reach standard output; every other kind, not just errors and
    // warnings, goes to standard error.
    for (const Message& message : messages)
        (message.kind == Message::Kind::Information ? context.out : context.err)
            << message.text << '\n';
}

} // namespace

int FleetCommand::run(const QStringList& arguments, Context& context) const
{
    // With no subcommand word at all, only the usage line is printed.
    if (arguments.isEmpty())
        return badUsage(context);
    if (arguments[0] == u"make")
        return make(arguments.mid(1), context);
    if (arguments[0] == u"check")
        return check(arguments.mid(1), context);
    if (arguments[0] == u"compile")
        return compile(arguments.mid(1), context);
    if (arguments[0] == u"report")
        return report(arguments.mid(1), context);
    // An unknown subcommand word is named in the error before the usage line.
    return badUsage(context, arguments[0]);
}

int FleetCommand::badUsage(Context& context, const QString& argument) const
{
    // An empty argument means something is missing rather than unexpected, so only the usage line
    // is written.
    if (!argument.isEmpty())
        context.err << "kt40512-cli fleet: unexpected argument \"" << argument << "\"\n";
    context.err << "usage: kt40512-cli fleet " << usage() << '\n';
    return BadUsageOrInput;
}

int FleetCommand::make(const QStringList& arguments, Context& context) const
{
    QStringList folders;
    bool overwriteEdits = false;
    // The option may come before or after the folder and may be repeated; any other option, or a
    // second folder, is named as unexpected. For example, "a --overwrite-edits b" rejects "b".
    for (const QString& argument : arguments) {
        if (argument == u"--overwrite-edits")
            overwriteEdits = true;
        else if (argument.startsWith(u"--") || !folders.isEmpty())
            return badUsage(context, argument);
        else
            folders.append(argument);
    }
    if (folders.isEmpty())
        return badUsage(context);
    if (!isFleetFolder(folders[0], context))
        return BadUsageOrInput;
    TextTable texts;
    texts.Fill_Default_Texts();
    const FleetMake fleet{FleetFolder(folders[0]), context.appDir};
    try {
        const FleetMake::Result result =
            fleet.run(overwriteEdits, texts, IoLinkNumbers::systemDecimalSeparator());
        print(fleet.messages(result, texts), context);
        return result.passed() ? Success : Refused;
    } catch (const KtError& error) {
        context.err << "kt40512-cli fleet: " << error.text() << '\n';
        return BadUsageOrInput;
    }
}

int FleetCommand::check(const QStringList& arguments, Context& context) const
{
    // Options are rejected before the count is checked, so "--x a" names "--x" rather than
    // complaining about the count.
    for (const QString& argument : arguments) {
        if (argument.startsWith(u"--"))
            return badUsage(context, argument);
    }
    // For no arguments, value(1) is empty and only the usage is printed; for two or more, the
    // second one is named.
    if (arguments.size() != 1)
        return badUsage(context, arguments.value(1));
    if (!isFleetFolder(arguments[0], context))
        return BadUsageOrInput;
    TextTable texts;
    texts.Fill_Default_Texts();
    const FleetCheck fleet{FleetFolder(arguments[0]), context.appDir};
    try {
        const FleetCheck::Result result = fleet.run(texts);
        print(fleet.messages(result, texts), context);
        return result.passed() ? Success : Refused;
    } catch (const KtError& error) {
        context.err << "kt40512-cli fleet: " << error.text() << '\n';
        return BadUsageOrInput;
    }
}

int FleetCommand::compile(const QStringList& arguments, Context& context) const
{
    // value(1, value(0)) names the second argument when there are several, the lone option when it
    // is "--something", and nothing when the list is empty.
    if (arguments.size() != 1 || arguments[0].startsWith(u"--"))
        return badUsage(context, arguments.value(1, arguments.value(0)));
    if (!isFleetFolder(arguments[0], context))
        return BadUsageOrInput;
    TextTable texts;
    texts.Fill_Default_Texts();
    const FleetCompile fleet{FleetFolder(arguments[0]), context.appDir};
    try {
        const FleetCompile::Result result =
            fleet.run(texts, ProgressLine(context.err, texts.text(FleetTexts::CompileProgress)));
        // A fleet without units is bad input, status 2, and its result messages are not printed.
        if (result.units.isEmpty()) {
            context.err << "kt40512-cli fleet: "
                        << TextFormat::printf(texts.text(FleetTexts::NoUnits),
                                              ShownText::path(arguments[0]))
                        << '\n';
            return BadUsageOrInput;
        }
        print(fleet.messages(result, texts), context);
        return result.passed() ? Success : Refused;
    } catch (const KtError& error) {
        context.err << "kt40512-cli fleet: " << error.text() << '\n';
        return BadUsageOrInput;
    }
}

int FleetCommand::report(const QStringList& arguments, Context& context) const
{
    QString folder;
    QString html;
    QString pdf;
    // Each of --html and --pdf takes the next argument, but only the first time. A repeated flag,
    // or one given as the last argument, falls through to the option branch and is rejected. The
    // value itself is taken as it stands, even when it starts with "--".
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        QString* value = argument == u"--html" ? &html : argument == u"--pdf" ? &pdf : nullptr;
        if (value && value->isEmpty() && i + 1 < arguments.size())
            *value = arguments[++i];
        else if (argument.startsWith(u"--") || !folder.isEmpty())
            return badUsage(context, argument);
        else
            folder = argument;
    }
    // The HTML file is required; the PDF is optional.
    if (folder.isEmpty() || html.isEmpty())
        return badUsage(context);
    if (!isFleetFolder(folder, context))
        return BadUsageOrInput;
    TextTable texts;
    texts.Fill_Default_Texts();
    // A PDF whose every glyph is an empty box is no report: refused before anything is written.
    if (!pdf.isEmpty() && !ReportPdf::drawsText()) {
        context.err << "kt40512-cli fleet: " << texts.text(ReportTexts::NoFont) << '\n';
        return BadUsageOrInput;
    }
    const FleetFolder fleet(folder);
    try {
        // The report is written whatever the check found. A KtError thrown while writing, as well
        // as during the check, ends in status 2.
        const FleetCheck check(fleet, context.appDir);
        const FleetCheck::Result result = check.run(texts);
        ReportFiles::write(FleetReport(fleet, context.appDir)
                               .document(result, texts, QDateTime::currentDateTime()),
                           html, pdf);
        // A passing check prints nothing. A failing one prints the check's messages and a closing
        // note, then returns Refused even though the files were written.
        if (result.passed())
            return Success;
        print(check.messages(result, texts), context);
        context.err << texts.text(FleetTexts::ReportOfFailedCheck) << '\n';
        return Refused;
    } catch (const KtError& error) {
        context.err << "kt40512-cli fleet: " << error.text() << '\n';
        return BadUsageOrInput;
    }
}

bool FleetCommand::isFleetFolder(const QString& folder, Context& context) const
{
    // Only the folder's existence as a directory is tested here; its template, sheet and units are
    // left to the fleet objects.
    if (QFileInfo(folder).isDir())
        return true;
    context.err << "kt40512-cli fleet: the fleet folder \"" << ShownText::path(folder)
                << "\" does not exist\n";
    return false;
}
