/*
 * Creates a new configuration folder from a path and an optional --variant code. It resolves the
 * code to a variant position and accepts only an absent folder or an empty directory. It then
 * checks the name, makes the folder when needed and fills it. Messages come from text-table
 * entries. Refusals go to standard error with their status, and success prints the name, path,
 * variant code and client id.
 */
#include "NewCommand.h"

#include "common/KtError.h"
#include "common/TextFormat.h"
#include "configuration/NewConfiguration.h"
#include "parameters/NewParameters.h"
#include "parameters/ParameterKeys.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {
// Text-table entries used for the messages below.
constexpr int entryFolderNotEmpty = 3720;
constexpr int entryUnknownVariant = 3721;
constexpr int entryFolderNotMade = 3722;
constexpr int entryMade = 3723;
} // namespace

int NewCommand::run(const QStringList& arguments, Context& context) const
{
    QString given;
    std::optional<QString> code;
    bool usable = true;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // --variant is taken once and only when a value follows. A repeated or trailing --variant,
        // any other option, or a second path makes the usage unusable, though reading goes on to
        // the end.
        if (arguments[i] == u"--variant" && i + 1 < arguments.size() && !code)
            code = arguments[++i];
        else if (arguments[i].startsWith(u"--") || !given.isEmpty())
            usable = false;
        else
            given = arguments[i];
    }
    if (!usable || given.isEmpty()) {
        context.err << "usage: kt40512-cli new " << usage() << '\n';
        return BadUsageOrInput;
    }
    TextTable texts;
    texts.Fill_Default_Texts();
    const auto refuse = [&](const QString& text, int status) {
        context.err << "kt40512-cli new: " << text << '\n';
        return status;
    };

    // An empty code is no choice: the file's reading of an empty element as the first code
    // would hide a missing value in a script.
    const std::optional<int> variant = !code             ? 0
                                       : code->isEmpty() ? std::nullopt
                                                         : ParameterKeys::variantPosition(*code);
    // Without --variant the position is 0, so a missing variant here always has a code. The
    // message lists every known code joined by ", ".
    if (!variant) {
        return refuse(TextFormat::printf(texts.text(entryUnknownVariant), *code,
                                         ParameterKeys::variantCodes().join(u", ")),
                      BadUsageOrInput);
    }
    // The path is made absolute and cleaned, so "x/../y" becomes the absolute path of "y". It is
    // shown with native separators.
    const QString folder = QDir::cleanPath(QFileInfo(given).absoluteFilePath());
    const QString shown = QDir::toNativeSeparators(folder);
    const QFileInfo info(folder);
    const bool existed = info.exists();
    // An existing file in place of the folder gives status 2, with the "not made" message.
    if (existed && !info.isDir())
        return refuse(TextFormat::printf(texts.text(entryFolderNotMade), shown), BadUsageOrInput);
    // Hidden and system entries count, so a folder holding only a hidden file is refused with
    // status 1.
    if (existed && !QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                         QDir::System))
        return refuse(TextFormat::printf(texts.text(entryFolderNotEmpty), shown), Refused);
    const QString name = info.fileName();
    // The name is the last path component and is checked before anything is created.
    if (const std::optional<QString> refusal = NewConfiguration::nameRefusal(name, texts))
        return refuse(*refusal, BadUsageOrInput);
    // QDir::mkdir makes only the last level, so a missing parent folder makes this fail.
    if (!existed && !QDir().mkdir(folder))
        return refuse(TextFormat::printf(texts.text(entryFolderNotMade), shown), BadUsageOrInput);
    try {
        NewConfiguration::fill(folder, *variant);
    } catch (const KtError& error) {
        // Only a folder made by this run is removed. rmdir succeeds only on an empty folder, so
        // any files left by fill keep it in place.
        if (!existed)
            QDir().rmdir(folder);
        return refuse(error.text(), BadUsageOrInput);
    }
    context.out << TextFormat::printf(texts.text(entryMade), name, shown,
                                      ParameterKeys::variantCodes().at(*variant),
                                      NewParameters::clientId(name))
                << '\n';
    return Success;
}
