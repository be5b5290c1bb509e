/*
 * Decides whether a configuration folder may be compiled for an update. The folder must exist.
 * Then the four results of IoLinkFolder::checkFolder are examined in a fixed order, and the error
 * of the first failed one becomes the refusal.
 */
#include "update/UpdateGate.h"

#include "common/TextFormat.h"
#include "iolink/IoLinkFolder.h"
#include "iolink/IoLinkNumbers.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace UpdateGate {

std::optional<Message> refusal(const QString& confFolder, const QString& appFolder,
                               const TextTable& texts)
{
    if (!QFileInfo(confFolder).isDir()) {
        return Message::error(
            TextFormat::printf(texts.text(1445), QDir::toNativeSeparators(confFolder)));
    }
    const IoLinkFolder::FolderCheck check = IoLinkFolder::checkFolder(
        confFolder, appFolder, texts, IoLinkNumbers::systemDecimalSeparator());
    // The order of this list decides which refusal is reported when several checks fail.
    for (const CheckResult* result :
         {&check.parameters, &check.ioLink, &check.topics, &check.bank3}) {
        if (result->passed)
            continue;
        // The error that ended the check follows its warnings.
        const auto error = std::find_if(
            result->messages.crbegin(), result->messages.crend(),
            [](const Message& message) { return message.kind == Message::Kind::Error; });
        if (error != result->messages.crend())
            return *error;
    }
    return std::nullopt;
}

} // namespace UpdateGate
