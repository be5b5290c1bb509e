#include "ReportCommand.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "report/ReportFiles.h"
#include "texts/TextTable.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace {
struct Options {
    QString folder;
    QString htmlFile;
    QString pdfFile;
    QString language;
};

// Each option at most once, with its value; one folder.
std::optional<Options> parse(const QStringList& arguments, QTextStream& err)
{
    Options options;
    const std::pair<const char16_t*, QString Options::*> valued[] = {
        {u"--html", &Options::htmlFile},
        {u"--pdf", &Options::pdfFile},
        {u"--language", &Options::language}};
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        const auto option = std::ranges::find_if(
            valued, [&](const auto& entry) { return argument == QStringView(entry.first); });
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
    if (options.folder.isEmpty() || (options.htmlFile.isEmpty() && options.pdfFile.isEmpty()))
        return std::nullopt;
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
        context.err << "usage: kt40512-cli report " << usage() << '\n';
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    if (!options->language.isEmpty()) {
        QString language = options->language;
        texts.Load_Language(context.appDir + QStringLiteral("/LANGUAGE"), language);
        if (language.compare(options->language, Qt::CaseInsensitive) != 0) {
            context.err << "kt40512-cli report: there is no language file \"" << options->language
                        << ".lng\" in " << context.appDir << "/LANGUAGE\n";
            return BadUsageOrInput;
        }
    }
    if (!QFileInfo(options->folder).isDir()) {
        context.err << "kt40512-cli report: "
                    << TextFormat::format(texts.text(1817), {options->folder}) << '\n';
        return BadUsageOrInput;
    }
    try {
        const ReportDocument report = ReportFiles::commissioning(
            options->folder, context.appDir, texts, QDateTime::currentDateTime());
        ReportFiles::write(report, options->htmlFile, options->pdfFile);
    } catch (const KtError& error) {
        context.err << "kt40512-cli report: " << error.text() << '\n';
        return BadUsageOrInput;
    }
    return Success;
}
