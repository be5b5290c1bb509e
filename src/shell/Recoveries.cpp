/*
 * Turns a recovery file found in a configuration into the user's texts: an offer naming the window
 * that wrote it and when, a reason it cannot be applied, and a change report. windowTitleEntry
 * maps the three known window object names to title entries; windowTitle falls back to the raw
 * stored name. differences copies the configuration folder into a temporary folder, overwrites the
 * target in the copy with the recovered bytes, and compares the original against the copy. The
 * configuration is therefore only read, and the copy disappears when its QTemporaryDir goes out of
 * scope.
 */
#include "shell/Recoveries.h"

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "common/TextFormat.h"
#include "configuration/ConfigurationDiff.h"
#include "configuration/DiffTextReport.h"
#include "state/RecoveryFolder.h"
#include "texts/TextTable.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <utility>

namespace Recoveries {

namespace {
// Text-table entries of the recovery messages below.
constexpr int Entry_Offer = 2380;
constexpr int Entry_Not_Applicable = 2384;
constexpr int Entry_Unreadable = 2385;
constexpr int Entry_Truncated = 2386;
constexpr int Entry_Other_Version = 2387;
constexpr int Entry_Changed_Since = 2388;
constexpr int Entry_Kept_Aside = 2391;
constexpr int Entry_Not_Applicable_Unknown = 2392;

QString shownTime(const RecoveryFolder::Found& found)
{
    // Always shown in local time with a fixed year-month-day hours:minutes:seconds pattern,
    // whatever the language.
    return found.content.head.time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString windowTitle(const RecoveryFolder::Found& found, const TextTable& texts)
{
    const int entry = windowTitleEntry(found.content.head.window);
    // An unknown window, with entry 0, is shown by its stored name as it is.
    return entry ? texts.text(entry) : found.content.head.window;
}

QString reason(const RecoveryFolder::Found& found, const TextTable& texts)
{
    using Fault = RecoveryFile::Fault;
    // None and Unreadable leave the switch and share the unreadable text, as does any fault value
    // not listed.
    switch (found.content.fault) {
    case Fault::Truncated:
        return texts.text(Entry_Truncated);
    case Fault::OtherVersion:
        // The version recorded in the file's head is inserted into the text.
        return TextFormat::printf(texts.text(Entry_Other_Version), found.content.head.version);
    case Fault::ChangedSince:
        // The target file is named in the text.
        return TextFormat::printf(texts.text(Entry_Changed_Since), found.target);
    case Fault::None:
    case Fault::Unreadable:
        break;
    }
    return texts.text(Entry_Unreadable);
}

// The folder's files, without the tool's temporary ones, into `copy`.
void copyFolder(const QString& folder, const QString& copy)
{
    // Walks subfolders too and includes hidden files.
    QDirIterator files(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        if (FileNames::isTemporaryName(QFileInfo(file).fileName()))
            continue;
        // Keeps the relative path, so folder/sub/a.xml is copied to copy/sub/a.xml.
        const QString target = copy + u'/' + QDir(folder).relativeFilePath(file);
        // The parent folder must exist before the file can be written into it.
        QDir().mkpath(QFileInfo(target).path());
        SafeFile::writeAll(target, FileBytes::read(file));
    }
}
} // namespace

int windowTitleEntry(const QString& window)
{
    // Exactly three window names are known. Any other name, including one differing only in case,
    // gives 0.
    static const std::array<std::pair<const char*, int>, 3> titles{{
        {"FParGen", 400},
        {"FIO_Link_Set_Access", 1200},
        {"FMQTT_Set_Topic", 3300},
    }};
    for (const auto& [name, entry] : titles) {
        // An exact, case-sensitive comparison.
        if (window == QLatin1StringView(name))
            return entry;
    }
    return 0;
}

QString offerText(const RecoveryFolder::Found& found, const TextTable& texts)
{
    return TextFormat::printf(texts.text(Entry_Offer), windowTitle(found, texts), shownTime(found));
}

QString notApplicableText(const RecoveryFolder::Found& found, const QString& asidePath,
                          const TextTable& texts)
{
    // A head that could not be read names neither window nor time: the file is named instead.
    QString text =
        found.content.head.time.isValid()
            ? TextFormat::printf(texts.text(Entry_Not_Applicable), windowTitle(found, texts),
                                 shownTime(found), reason(found, texts))
            : TextFormat::printf(texts.text(Entry_Not_Applicable_Unknown),
                                 ShownText::path(found.path), reason(found, texts));
    // The kept-aside sentence is appended only when the file was actually moved.
    if (!asidePath.isEmpty())
        text += u' ' + TextFormat::printf(texts.text(Entry_Kept_Aside), ShownText::path(asidePath));
    return text;
}

QString differences(const QString& confFolder, const RecoveryFolder::Found& found,
                    const QString& appFolder, const TextTable& texts)
{
    // QTemporaryDir removes its folder when it is destroyed at the end of this function, on return
    // and on throw alike.
    const QTemporaryDir copy;
    if (!copy.isValid())
        throw KtError(copy.errorString());
    // The copy is made first and the recovered bytes written after it, so the recovered file
    // replaces the copied target rather than being overwritten by it.
    copyFolder(confFolder, copy.path());
    SafeFile::writeAll(copy.filePath(found.target), found.content.bytes);
    // The saved configuration is the before side and the copy is the after side.
    ConfigurationDiff diff = ConfigurationDiff::compare(confFolder, copy.path(), appFolder, texts);
    // The report names the configuration, not the passing copy.
    diff.after = confFolder;
    return DiffTextReport::text(diff, texts);
}

} // namespace Recoveries
