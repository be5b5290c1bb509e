/*
 * Checks a proposed configuration name against the rules for one portable folder name, and seeds a
 * fresh configuration folder with a bin folder and a generated ParGen.xml. Refusal texts come from
 * the text table, and the reason a name is not portable is nested inside the outer message.
 */
#include "configuration/NewConfiguration.h"

#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/TextFormat.h"
#include "parameters/NewParameters.h"
#include "parameters/ParGenFile.h"
#include "state/AppState.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

namespace NewConfiguration {

namespace {
constexpr int entryNameNotValid = 105;
constexpr int entryNameEmpty = 107;
constexpr int entryNameNotPortable = 111;
} // namespace

// The tests run in this order and the first that fails picks the text, so an empty name reports
// only that it is empty, never that it is invalid.
std::optional<QString> nameRefusal(const QString& name, const TextTable& texts)
{
    if (name.isEmpty())
        return texts.text(entryNameEmpty);
    if (!FileNames::isSingleFolderName(name))
        return texts.text(entryNameNotValid);
    // The entry and detail of the Windows problem are formatted first, and the result becomes the
    // single argument of the not-portable text.
    if (const FileNames::Problem problem = FileNames::windowsProblem(name)) {
        const QString reason = TextFormat::format(texts.text(problem.entry), {problem.detail});
        return TextFormat::format(texts.text(entryNameNotPortable), {reason});
    }
    return std::nullopt;
}

void fill(const QString& confFolder, int variantPosition)
{
    const QDir folder(confFolder);
    const QString bin = QStringLiteral("bin");
    // A missing bin is not reported: the configuration opens, and writing the banks fails later
    // with its own message.
    folder.mkpath(bin);
    try {
        // The configuration is named after the last component of the folder path, and the
        // ParGen.xml path comes from the application state for the folder, with an empty second
        // argument.
        ParGenFile::write(NewParameters::of(QFileInfo(confFolder).fileName(), variantPosition),
                          AppState::forFolder(confFolder, QString()).File_ParGen);
    } catch (const KtError&) {
        // QDir::rmdir only removes an empty folder, so a failed write takes back the bin folder
        // made above before the error is passed on.
        folder.rmdir(bin);
        throw;
    }
}

} // namespace NewConfiguration
