/*
 * Gives the command line the IODD catalog operations. run sends the first argument to list, add or
 * remove, and each builds the catalog and standard-definition folder paths from the application
 * folder through AppState. list reads the catalog and prints the entries as tab-separated lines or
 * as one JSON document. add feeds each file to a CatalogIntake, remove feeds each name to
 * CatalogRemoval, and both print the reports line by line. Every wrong argument goes through
 * badUsage, which prints the usage and returns BadUsageOrInput.
 */
#include "CatalogCommand.h"

#include "common/ShownText.h"
#include "iodd/CatalogIntake.h"
#include "iodd/CatalogRemoval.h"
#include "iodd/IoddCatalog.h"
#include "state/AppState.h"
#include "texts/TextTable.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Sets only the executable folder; callers then read IODD_Catalog_Folder and IOLink_StaDef_Folder
// from the result.
AppState foldersOf(const CliCommand::Context& context)
{
    AppState folders;
    folders.setExeFolder(context.appDir);
    return folders;
}

TextTable defaultTexts()
{
    TextTable texts;
    texts.Fill_Default_Texts();
    return texts;
}

void print(const CatalogReport& report, const TextTable& texts, QTextStream& out)
{
    for (const CatalogReport::Item& item : report.Items)
        out << CatalogReport::line(item, texts) << '\n';
}

} // namespace

int CatalogCommand::run(const QStringList& arguments, Context& context) const
{
    if (arguments.isEmpty())
        return badUsage(context);
    const QStringList rest = arguments.mid(1);
    if (arguments[0] == u"list")
        return list(rest, context);
    if (arguments[0] == u"add")
        return add(rest, context);
    if (arguments[0] == u"remove")
        return remove(rest, context);
    return badUsage(context, arguments[0]);
}

// An empty argument, as when the subcommand or its files are missing, prints only the usage line.
int CatalogCommand::badUsage(Context& context, const QString& argument) const
{
    if (!argument.isEmpty())
        context.err << "kt40512-cli catalog: unexpected argument \"" << argument << "\"\n";
    context.err << "usage: kt40512-cli catalog " << usage() << '\n';
    return BadUsageOrInput;
}

int CatalogCommand::list(const QStringList& arguments, Context& context) const
{
    // The only option is --json, which may repeat; any other argument is a usage error.
    bool json = false;
    for (const QString& argument : arguments) {
        if (argument != u"--json")
            return badUsage(context, argument);
        json = true;
    }
    const AppState folders = foldersOf(context);
    IoddCatalog catalog;
    const IoddCatalog::Listing listing =
        catalog.Read_Catalog(folders.IODD_Catalog_Folder, folders.IOLink_StaDef_Folder);
    // In JSON mode, unreadable files go into the same document under "unreadable". In text mode
    // they go to standard error, one per line. Either way the status stays Success.
    if (json) {
        QJsonArray devices;
        for (const IoddCatalog::Entry& entry : listing.Entries)
            devices.append(QJsonObject{{QStringLiteral("vendor"), entry.VendorName},
                                       {QStringLiteral("device"), entry.DeviceName},
                                       {QStringLiteral("file"), entry.FileName},
                                       {QStringLiteral("ioddVersion"), entry.IoddVersion}});
        QJsonArray unreadable;
        for (const IoddCatalog::Problem& problem : listing.Problems)
            unreadable.append(QJsonObject{{QStringLiteral("file"), problem.FileName},
                                          {QStringLiteral("reason"), problem.Reason}});
        context.out << QJsonDocument(QJsonObject{{QStringLiteral("devices"), devices},
                                                 {QStringLiteral("unreadable"), unreadable}})
                           .toJson(QJsonDocument::Indented);
        return Success;
    }
    for (const IoddCatalog::Entry& entry : listing.Entries)
        context.out << entry.VendorName << '\t' << entry.DeviceName << '\t' << entry.FileName
                    << '\t' << entry.IoddVersion << '\n';
    const TextTable texts = defaultTexts();
    for (const IoddCatalog::Problem& problem : listing.Problems)
        context.err << texts.text(1347) << ": " << problem.FileName << ": " << problem.Reason
                    << '\n';
    return Success;
}

int CatalogCommand::add(const QStringList& arguments, Context& context) const
{
    // --overwrite may stand anywhere among the files; any other word starting with "--" is a usage
    // error.
    bool overwrite = false;
    QStringList files;
    for (const QString& argument : arguments) {
        if (argument == u"--overwrite")
            overwrite = true;
        else if (argument.startsWith(u"--"))
            return badUsage(context, argument);
        else
            files.append(argument);
    }
    if (files.isEmpty())
        return badUsage(context);
    // Every file is checked before any is added, so one missing path stops the command before the
    // catalog is touched.
    for (const QString& file : std::as_const(files)) {
        if (!QFileInfo(file).isFile()) {
            context.err << "kt40512-cli catalog: the file \"" << ShownText::path(file)
                        << "\" does not exist\n";
            return BadUsageOrInput;
        }
    }

    const TextTable texts = defaultTexts();
    // Without --overwrite the callback stays default-constructed and CatalogIntake decides what
    // that means; with it, every overwrite question is answered Yes.
    CatalogIntake::AskOverwrite yes;
    if (overwrite)
        yes = [](const QString&) { return CatalogIntake::Answer::Yes; };
    CatalogIntake intake(foldersOf(context).IODD_Catalog_Folder,
                         foldersOf(context).IOLink_StaDef_Folder, texts, yes);
    int result = Success;
    // Files are handled in the order given, and a refused file does not stop the rest. A refusal
    // sets status 2, and an incomplete report raises the status to at least 1. So an incomplete
    // file alone gives 1, and an incomplete file next to a refused one gives 2.
    for (const QString& file : std::as_const(files)) {
        const CatalogReport report = intake.add(file);
        if (!report.Refused.isEmpty()) {
            context.err << "kt40512-cli catalog: " << report.Refused << '\n';
            result = BadUsageOrInput;
            continue;
        }
        print(report, texts, context.out);
        context.out << report.summary(texts) << '\n';
        if (!report.complete())
            result = std::max(result, int(Refused));
    }
    return result;
}

int CatalogCommand::remove(const QStringList& arguments, Context& context) const
{
    if (arguments.isEmpty())
        return badUsage(context);
    const AppState folders = foldersOf(context);
    const TextTable texts = defaultTexts();
    IoddCatalog catalog;
    int result = Success;
    // Each name is removed on its own, and the remaining names are still tried. Any item with a
    // Refused outcome makes the exit status 1.
    for (const QString& name : arguments) {
        const CatalogReport report = CatalogRemoval::remove(
            name, catalog, folders.IODD_Catalog_Folder, folders.IOLink_StaDef_Folder, texts);
        print(report, texts, context.out);
        if (report.count(CatalogReport::Outcome::Refused) > 0)
            result = Refused;
    }
    return result;
}
