/*
 * Runs the report command. parse takes the folder and the four valued options; run then loads the
 * default texts and, when asked, a language from the application's LANGUAGE folder. It refuses a
 * missing folder, an output file inside the configuration, one file for both forms, or a PDF when
 * no font draws text. Only after that does it read the optional watch record, build the
 * commissioning report with the current time, and write the HTML, the PDF or both. A KtError from
 * those steps is printed and gives BadUsageOrInput.
 */
#include "ReportCommand.h"

#include "broker/WatchRecord.h"
#include "common/KtError.h"
#include "common/PathPlace.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "report/ReportFiles.h"
#include "report/ReportPdf.h"
#include "report/ReportTexts.h"
#include "shell/LanguageList.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {
constexpr int NoSuchLanguage = 3783;      // the name given, the languages there are
constexpr int NoLanguages = 3784;         // in place of the languages when there are none
constexpr int InsideConfiguration = 3785; // the file given
constexpr int OneFileForBoth = 3786;      // the file given
// Said when neither --html nor --pdf was given.
constexpr int NoForm = 3788;

// An empty string means the option was not given.
struct Options {
    QString folder;
    QString htmlFile;
    QString pdfFile;
    QString language;
    QString watchFile;
};

// Each option at most once, with its value; one folder.
std::optional<Options> parse(const QStringList& arguments, QTextStream& err)
{
    Options options;
    // Each flag is paired with the member it fills, so one loop handles all four.
    const std::pair<const char16_t*, QString Options::*> valued[] = {
        {u"--html", &Options::htmlFile},
        {u"--pdf", &Options::pdfFile},
        {u"--language", &Options::language},
        {u"--watch", &Options::watchFile}};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const auto option = std::ranges::find_if(
            valued, [&](const auto& entry) { return argument == QStringView(entry.first); });
        // A valued option is taken only with a following value and while its member is still
        // empty. A repeat such as "--pdf a --pdf b" fails here, and because "--pdf" starts with
        // "--" it ends as an unexpected argument.
        if (option != std::end(valued) && i + 1 < arguments.size() &&
            (options.*option->second).isEmpty()) {
            options.*option->second = arguments[++i];
        } else if (options.folder.isEmpty() && !argument.startsWith(u"--")) {
            options.folder = argument;
        } else {
            err << "kt40512-cli report: unexpected argument \"" << argument << "\"\n";
            return std::nullopt;
        }
    }
    // Nothing is said here; run prints the usage line.
    if (options.folder.isEmpty())
        return std::nullopt;
    if (options.htmlFile.isEmpty() && options.pdfFile.isEmpty()) {
        // Default texts only, because parse runs before any --language is loaded.
        TextTable texts;
        texts.Fill_Default_Texts();
        err << "kt40512-cli report: " << texts.text(NoForm) << '\n';
        return std::nullopt;
    }
    return options;
}
} // namespace

bool ReportCommand::drawsPicture(const QStringList& arguments)
{
    return arguments.contains(QStringLiteral("report"));
}

int ReportCommand::run(const QStringList& arguments, Context& context) const
{
    const std::optional<Options> options = parse(arguments, context.err);
    if (!options) {
        // The usage line follows whatever message parse has already written.
        context.err << "usage: kt40512-cli report " << usage() << '\n';
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    if (!options->language.isEmpty()) {
        // Only a language the options window offers: a name is never a path.
        const QString folder = context.appDir + QStringLiteral("/LANGUAGE");
        QStringList languages;
        for (const QString& file : LanguageList::Create_Lang_List(folder))
            languages.append(LanguageList::languageOf(file));
        // Case-insensitive match; the name loaded is the one found, in its own spelling.
        const auto chosen = std::ranges::find_if(languages, [&](const QString& language) {
            return language.compare(options->language, Qt::CaseInsensitive) == 0;
        });
        if (chosen == languages.end()) {
            // The message lists the languages found, or the NoLanguages text when the folder
            // yields none.
            context.err << "kt40512-cli report: "
                        << TextFormat::printf(texts.text(NoSuchLanguage), options->language,
                                              languages.isEmpty()
                                                  ? texts.text(NoLanguages)
                                                  : languages.join(QStringLiteral(", ")))
                        << '\n';
            return BadUsageOrInput;
        }
        QString language = *chosen;
        // From here on, every message and the report itself use the chosen language.
        texts.Load_Language(folder, language);
    }
    // Checked after the language is loaded, so the message appears in that language.
    if (!QFileInfo(options->folder).isDir()) {
        context.err << "kt40512-cli report: "
                    << TextFormat::format(texts.text(1817), {ShownText::path(options->folder)})
                    << '\n';
        return BadUsageOrInput;
    }
    // A report never replaces a file of the configuration it describes, nor one form the other.
    for (const QString& file : {options->htmlFile, options->pdfFile}) {
        // Each given output file is tested against the configuration folder.
        if (!file.isEmpty() && PathPlace::isInside(file, options->folder)) {
            context.err << "kt40512-cli report: "
                        << TextFormat::printf(texts.text(InsideConfiguration),
                                              ShownText::path(file))
                        << '\n';
            return BadUsageOrInput;
        }
    }
    // Compared only when both forms are asked for.
    if (!options->htmlFile.isEmpty() && !options->pdfFile.isEmpty() &&
        PathPlace::isSame(options->htmlFile, options->pdfFile)) {
        context.err << "kt40512-cli report: "
                    << TextFormat::printf(texts.text(OneFileForBoth),
                                          ShownText::path(options->htmlFile))
                    << '\n';
        return BadUsageOrInput;
    }
    // A PDF whose every glyph is an empty box is no report: refused before anything is written.
    if (!options->pdfFile.isEmpty() && !ReportPdf::drawsText()) {
        context.err << "kt40512-cli report: " << texts.text(ReportTexts::NoFont) << '\n';
        // A missing font gives Refused, not BadUsageOrInput, since the usage itself was valid.
        return Refused;
    }
    try {
        // Without --watch this stays empty and the report gets a null pointer.
        std::optional<WatchRecord> seen;
        if (!options->watchFile.isEmpty())
            seen = WatchRecord::read(options->watchFile, texts);
        const ReportDocument report =
            ReportFiles::commissioning(options->folder, context.appDir, texts,
                                       QDateTime::currentDateTime(), seen ? &*seen : nullptr);
        // Writes only the forms whose file names are not empty.
        ReportFiles::write(report, options->htmlFile, options->pdfFile);
    } catch (const KtError& error) {
        context.err << "kt40512-cli report: " << error.text() << '\n';
        return BadUsageOrInput;
    }
    return Success;
}
