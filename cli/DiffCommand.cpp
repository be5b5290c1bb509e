/*
 * Picks two configuration folders, runs ConfigurationDiff::compare and prints the text report, and
 * writes the HTML report too when asked. With --flashed, only one folder is given, and the earlier
 * side is the latest FlashRecord of that folder.
 */
#include "DiffCommand.h"

#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationDiff.h"
#include "configuration/DiffHtmlReport.h"
#include "configuration/DiffTextReport.h"
#include "configuration/FlashRecord.h"
#include "texts/TextTable.h"
#include "update/IpAddress.h"

#include <QFileInfo>

int DiffCommand::run(const QStringList& arguments, Context& context) const
{
    QStringList folders;
    QString htmlFile;
    bool flashed = false;
    QString address; // of --flashed, when given
    // Each option may appear once. A repeated option, a third folder or an unknown "--" word
    // prints the word and clears the folders, so the count check below reports the usage.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == u"--html" && i + 1 < arguments.size() && htmlFile.isEmpty()) {
            htmlFile = arguments[++i];
        } else if (argument == u"--flashed" && !flashed) {
            flashed = true;
            if (i + 1 < arguments.size()) {
                if (const std::optional<QString> quad = IpAddress::dottedQuad(arguments[i + 1])) {
                    address = *quad;
                    ++i;
                }
            }
        } else if (folders.size() < 2 && !argument.startsWith(u"--")) {
            folders.append(argument);
        } else {
            context.err << "kt40512-cli diff: unexpected argument \"" << argument << "\"\n";
            folders.clear();
            break;
        }
    }
    if (folders.size() != (flashed ? 1 : 2)) {
        context.err << "usage: kt40512-cli diff " << usage() << '\n';
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    if (flashed) {
        // The last set flashed comes first, as the earlier of the two.
        const QString record = FlashRecord::latest(folders[0], address);
        // An empty record means nothing was found flashed from the folder, to the address if one
        // was given; which message is shown depends on whether an address was given.
        if (record.isEmpty()) {
            context.err << "kt40512-cli diff: "
                        << (address.isEmpty()
                                ? TextFormat::printf(texts.text(2161), ShownText::path(folders[0]))
                                : TextFormat::printf(texts.text(2162), address,
                                                     ShownText::path(folders[0])))
                        << '\n';
            return BadUsageOrInput;
        }
        folders.prepend(record);
    }
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir()) {
            context.err << "kt40512-cli diff: "
                        << TextFormat::format(texts.text(1817), {ShownText::path(folder)}) << '\n';
            return BadUsageOrInput;
        }
    }
    const ConfigurationDiff diff =
        ConfigurationDiff::compare(folders[0], folders[1], context.appDir, texts);
    for (const QString& note : diff.notes)
        context.err << "kt40512-cli diff: " << note << '\n';
    // Notes on unreadable files are already printed; status 2 comes only when nothing at all could
    // be compared.
    if (diff.nothingComparable())
        return BadUsageOrInput;
    context.out << DiffTextReport::text(diff, texts);
    // The HTML file is written after the text report, so a failed write still leaves the report on
    // standard output but gives status 2.
    if (!htmlFile.isEmpty()) {
        try {
            SafeFile::writeAll(htmlFile, DiffHtmlReport::document(diff, texts));
        } catch (const KtError& error) {
            context.err << "kt40512-cli diff: " << error.text() << '\n';
            return BadUsageOrInput;
        }
    }
    return diff.same() ? Success : Refused;
}
