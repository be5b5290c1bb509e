/*
 * Creates, lists and finds configuration folders inside Projects_Folder, and gives the folder name
 * of the open one. createConfiguration checks the name's rules first, then looks for a folder
 * whose name differs only in case. Only after both checks pass does it create the folder and fill
 * it. If filling throws, it tries to remove the new folder and returns the error text. The
 * configuration is opened in state only after the fill succeeds. A refusal comes back as a
 * CheckResult of false plus an error message, and success as a default CheckResult.
 */
#include "shell/Configurations.h"

#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/TextRules.h"
#include "configuration/NewConfiguration.h"
#include "state/AppState.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace Configurations {

namespace {
// Text-table entries for the two refusals that carry no text of their own.
constexpr int entryNameNotValid = 105;
constexpr int entryFolderExists = 106;

// A refusal holding the entry's text in the loaded language.
CheckResult refused(const AppState& state, int entry)
{
    return {false, {Message::error(state.text(entry))}};
}
} // namespace

CheckResult createConfiguration(AppState& state, const QString& name)
{
    // Checked before the folder's existence: ".." exists, but must read as an invalid name.
    if (const std::optional<QString> refusal = NewConfiguration::nameRefusal(name, state.Texts))
        return {false, {Message::error(*refusal)}};
    // Windows takes "Line1" and "line1" for one folder.
    if (!FileNames::caselessMatch(state.Projects_Folder, name).isEmpty())
        return refused(state, entryFolderExists);
    // The full path that the new configuration's files are written to.
    const QString folder = state.Projects_Folder + u'/' + name;
    // Any failure of mkdir is reported with the invalid-name text.
    if (!QDir(state.Projects_Folder).mkdir(name))
        return refused(state, entryNameNotValid);
    try {
        NewConfiguration::fill(folder, 0);
    } catch (const KtError& error) {
        // The new folder's removal is attempted before the error's text goes back to the caller.
        QDir(state.Projects_Folder).rmdir(name);
        return {false, {Message::error(error.text())}};
    }
    // Reached only when the folder was made and filled.
    state.openConfiguration(name);
    return {};
}

QStringList Load_Existing_Configuration(const QString& projectsFolder)
{
    // Lists only directories, without "." and "..", sorted by name regardless of case. Hidden
    // folders are absent because QDir::Hidden is not requested.
    return QDir(projectsFolder)
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

int Search_Open_Conf(const QStringList& SL, const QString& name)
{
    // A linear scan where the first match wins. For example, with SL = {"A", "b", "B"} and name
    // "B", the result is 1.
    for (int i = 0; i < SL.size(); ++i) {
        if (TextRules::sameTextIgnoringCase(SL[i], name))
            return i;
    }
    return -1;
}

QString openFolderName(const AppState& state)
{
    const QString prefix = state.Projects_Folder + u'/';
    // For Projects_Folder "/p" and Conf_Folder "/p/Line1" the result is "Line1". A Conf_Folder
    // outside "/p/" gives an empty string.
    return state.Conf_Folder.startsWith(prefix) ? state.Conf_Folder.mid(prefix.size()) : QString();
}

} // namespace Configurations
