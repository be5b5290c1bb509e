/*
 * Reads one IODD file path and an optional --json, and confirms the file exists. It then decodes
 * the file with the standard definitions folder of the application folder. The reader's view is
 * printed as indented JSON or as text. Bad arguments, a missing file or a KtError from decoding
 * give BadUsageOrInput.
 */
#include "IoddCommand.h"

#include "common/KtError.h"
#include "common/ShownText.h"
#include "iodd/IoddReport.h"
#include "iodd/TIODD.h"
#include "state/AppState.h"

#include <QFileInfo>
#include <QJsonDocument>

int IoddCommand::run(const QStringList& arguments, Context& context) const
{
    bool json = false;
    QString file;
    // --json may repeat; only the first non-option word becomes the file, and a second file or any
    // other option is rejected at once.
    for (const QString& argument : arguments) {
        if (argument == u"--json") {
            json = true;
        } else if (file.isEmpty() && !argument.startsWith(u"--")) {
            file = argument;
        } else {
            context.err << "kt40512-cli iodd: unexpected argument \"" << argument << "\"\n"
                        << "usage: kt40512-cli iodd " << usage() << '\n';
            return BadUsageOrInput;
        }
    }
    if (file.isEmpty()) {
        context.err << "usage: kt40512-cli iodd " << usage() << '\n';
        return BadUsageOrInput;
    }
    // The reader passes over a missing file without a word; here that is the user's mistake.
    if (!QFileInfo(file).isFile()) {
        context.err << "kt40512-cli iodd: the file \"" << ShownText::path(file)
                    << "\" does not exist\n";
        return BadUsageOrInput;
    }

    AppState folders;
    folders.setExeFolder(context.appDir);
    TIODD iodd;
    // The standard definitions path comes from an AppState pointed at the application folder and
    // is set before decoding.
    iodd.FStandardDef_Path = folders.IOLink_StaDef_Folder;
    try {
        iodd.Decode_IODD(file, false);
    } catch (const KtError& error) {
        context.err << "kt40512-cli iodd: " << error.text() << '\n';
        return BadUsageOrInput;
    }
    if (json)
        context.out << QJsonDocument(IoddReport::toJson(iodd)).toJson(QJsonDocument::Indented);
    else
        context.out << IoddReport::toText(iodd);
    return Success;
}
