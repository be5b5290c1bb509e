/*
 * Builds the data map of a configuration folder. It prints one line per overlapping pair plus a
 * summary, or the whole map as JSON, and can also write an SVG picture. Status is Refused when any
 * active overlap exists and Success otherwise. A usage error, a missing folder or a KtError gives
 * BadUsageOrInput.
 */
#include "MapCommand.h"

#include "MapReport.h"

#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "iolink/IoLinkCheck.h"
#include "iolink/IoLinkFolder.h"
#include "report/DataMapPicture.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

bool MapCommand::drawsPicture(const QStringList& arguments)
{
    // Both words are looked for anywhere in the list, not as parsed options. So "map DIR --svg
    // out.svg" counts, and so does a "map" that is only some option's value.
    return arguments.contains(QStringLiteral("map")) && arguments.contains(QStringLiteral("--svg"));
}

int MapCommand::run(const QStringList& arguments, Context& context) const
{
    bool json = false;
    QString folder;
    QString svgFile;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--json") {
            json = true;
        } else if (argument == u"--svg" && i + 1 < arguments.size() && svgFile.isEmpty()) {
            svgFile = arguments[++i];
        } else if (folder.isEmpty() && !argument.startsWith(u"--")) {
            folder = argument;
        } else {
            context.err << "kt40512-cli map: unexpected argument \"" << argument << "\"\n";
            // Clearing the folder makes the usage check below print the usage line after the
            // error; break stops reading further arguments.
            folder.clear();
            break;
        }
    }
    if (folder.isEmpty()) {
        context.err << "usage: kt40512-cli map " << usage() << '\n';
        return BadUsageOrInput;
    }
    if (!QFileInfo(folder).isDir()) {
        context.err << "kt40512-cli map: the configuration folder \"" << ShownText::path(folder)
                    << "\" does not exist\n";
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    try {
        const IoLinkFolder configurationFolder(folder, context.appDir);
        for (const IoLinkConfiguration::UnreadableCopy& copy :
             configurationFolder.configuration().unreadableCopies())
            context.err << "kt40512-cli map: note: "
                        << IoLinkCheck::unreadableCopyMessage(copy, texts).text << '\n';
        const DataMap map(configurationFolder.configuration());
        if (json) {
            context.out << QJsonDocument(MapReport::json(map)).toJson(QJsonDocument::Indented);
        } else {
            for (const DataMap::Overlap& overlap : map.overlaps())
                context.out << MapReport::overlapLine(map, overlap, texts) << '\n';
            context.out << MapReport::summaryLine(map, texts) << '\n';
        }
        // The picture is written in JSON mode too, after the printout, with the summary line
        // passed to it.
        if (!svgFile.isEmpty())
            SafeFile::writeAll(svgFile,
                               DataMapPicture::svg(map, texts, MapReport::summaryLine(map, texts)));
        // Only active overlaps set the status. Overlaps involving items that are not sent are
        // still listed, but they return Success.
        return map.activeOverlapCount() > 0 ? Refused : Success;
    } catch (const KtError& error) {
        context.err << "kt40512-cli map: " << error.text() << '\n';
        return BadUsageOrInput;
    }
}
