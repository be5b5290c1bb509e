#pragma once

#include <QString>

class TextTable;
namespace RecoveryFolder {
struct Found;
}

// What the offer of a recovery file says, in the user's words, and the change report's text
// between the configuration as saved and the configuration with the recovered file.
namespace Recoveries {

// The text entry of the title of the window that wrote the recovery file; 0 for a window this
// version does not know.
int windowTitleEntry(const QString& window);

// "Unsaved edits of <window> from <date/time> exist."
QString offerText(const RecoveryFolder::Found& found, const TextTable& texts);
// Why it is not applied, and where it was kept aside (empty: it could not be moved).
QString notApplicableText(const RecoveryFolder::Found& found, const QString& asidePath,
                          const TextTable& texts);

// The change report's text between `confFolder` and a copy of it in which the recovered file
// takes the place of its target. Nothing in `confFolder` is written. Throws KtError when the
// copy cannot be made.
QString differences(const QString& confFolder, const RecoveryFolder::Found& found,
                    const QString& appFolder, const TextTable& texts);

} // namespace Recoveries
