/*
 * Writes and reads records of flashes under a configuration's `flashed` folder. `write` copies the
 * bank files, the configuration files that exist and the IODD copies from the sent folder into a
 * temporary folder from `FolderSwap`, then adds the note and the hash list, and commits the swap
 * last. A record's folder name holds the UTC time and the address, so `fromName`, `latest` and
 * `read` get the flash back from the name, and `read` adds the exit code and the outcome from the
 * note. `banks` reads a record's bank files by number.
 */
#include "configuration/FlashRecord.h"

#include "common/FileBytes.h"
#include "common/FileNames.h"
#include "common/FolderSwap.h"
#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/SafeFile.h"
#include "common/ShownText.h"
#include "common/WriteFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimeZone>

namespace {

// A fixed-width form with a literal `T` and `Z`, so names of records sort by name in the same
// order as by time.
constexpr QLatin1StringView Time_Format("yyyyMMdd'T'HHmmss'Z'");
const QStringList Configuration_Files{QStringLiteral("ParGen.xml"),
                                      QStringLiteral("IOLink_SetAccess.xml"),
                                      QStringLiteral("MQTT_Set_Topic.xml")};
const QString Iodd_Folder = QStringLiteral("IODD");

// The files a record takes from the folder that was sent, as paths relative to it: the banks,
// the configuration files that exist and the IODD copies.
QStringList sentFiles(const QString& sentFolder)
{
    QStringList files;
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number)
        files.append(QStringLiteral("bin/") + BankCompiler::bankFileName(number));
    for (const QString& name : Configuration_Files) {
        if (QFileInfo(sentFolder + u'/' + name).isFile())
            files.append(name);
    }
    const QStringList ioddFiles =
        QDir(sentFolder + u'/' + Iodd_Folder).entryList(QDir::Files, QDir::Name);
    for (const QString& name : ioddFiles) {
        // IODD entries with temporary names are left out of the record.
        if (!FileNames::isTemporaryName(name))
            files.append(Iodd_Folder + u'/' + name);
    }
    return files;
}

// One line, whatever the text held: the note is read line by line.
QString oneLine(QString text)
{
    // For example, "ok" followed by CR, LF and "fine" becomes "ok  fine": each break becomes one
    // space.
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text;
}

QByteArray note(const FlashRecord::Flash& flash)
{
    // One `key=value` line per field; `read` takes back only `exit_code` and `outcome`, since the
    // version is not parsed and the address and time come from the folder's name.
    return (QStringLiteral("version=") + ProductIdentity::SW_Version +
            QStringLiteral("\naddress=") + flash.address + QStringLiteral("\ntime=") +
            flash.time.toUTC().toString(Time_Format) + QStringLiteral("\nexit_code=") +
            QString::number(flash.exitCode) + QStringLiteral("\noutcome=") +
            oneLine(flash.outcome) + u'\n')
        .toUtf8();
}

} // namespace

QString FlashRecord::name(const QDateTime& time, const QString& address)
{
    // Converting to UTC first makes the name the same whatever the local time zone.
    return time.toUTC().toString(Time_Format) + u'_' + address;
}

std::optional<FlashRecord::Flash> FlashRecord::fromName(const QString& name)
{
    static const QRegularExpression form(
        QStringLiteral("^(\\d{8}T\\d{6}Z)_(\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3})$"));
    const QRegularExpressionMatch match = form.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    // The pattern checks only digit counts, so an impossible time such as month 13 is caught here,
    // by an invalid date.
    QDateTime time = QDateTime::fromString(match.captured(1), Time_Format);
    if (!time.isValid())
        return std::nullopt;
    // The text parses as a local time; setting UTC keeps the same clock reading and marks it as
    // UTC, as the `Z` says.
    time.setTimeZone(QTimeZone::utc());
    Flash flash;
    flash.address = match.captured(2);
    flash.time = time;
    return flash;
}

QString FlashRecord::write(const QString& confFolder, const QString& sentFolder, const Flash& flash,
                           const std::function<void()>& betweenFiles)
{
    const QString flashed = confFolder + u'/' + Folder;
    // Links are refused before `mkpath`, so no folder is made through a link.
    WriteFolder::refuseLinks(confFolder, flashed);
    if (!QDir().mkpath(flashed))
        throw KtError(
            QStringLiteral("The folder \"%1\" could not be made").arg(ShownText::path(flashed)));
    const QString record = flashed + u'/' + name(flash.time, flash.address);
    // Filled under a temporary name and renamed into place at the end: a record stopped
    // half-way is never taken for one.
    FolderSwap swap(record);
    const QString into = swap.newFolder();
    QByteArray hashes;
    // Each file is written into the temporary folder, and its SHA-256 is appended in the `hex
    // path` form of `sha256sum`.
    const auto put = [&](const QString& relative, const QByteArray& bytes) {
        const QString path = into + u'/' + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        SafeFile file(path, record + u'/' + relative);
        file.write(bytes);
        file.commit();
        hashes += QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex() + "  " +
                  relative.toUtf8() + '\n';
        if (betweenFiles)
            betweenFiles();
    };
    for (const QString& relative : sentFiles(sentFolder))
        put(relative, FileBytes::read(sentFolder + u'/' + relative));
    // The note is hashed like the other files; the hash list itself is not listed in it.
    put(NoteFile, note(flash));
    SafeFile::writeAll(into + u'/' + HashFile, hashes);
    // The swap is committed only after every file is written; a throw before this leaves no record
    // under the final name.
    swap.commit();
    return record;
}

QString FlashRecord::latest(const QString& confFolder, const QString& address)
{
    const QStringList names =
        QDir(confFolder + u'/' + Folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // The names begin with the time, so that their order is the order of the flashes.
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const std::optional<Flash> flash = fromName(*name);
        // Folders whose names do not parse, temporary ones among them, are passed by.
        if (flash && (address.isEmpty() || flash->address == address))
            return confFolder + u'/' + Folder + u'/' + *name;
    }
    return {};
}

std::optional<FlashRecord::Flash> FlashRecord::read(const QString& recordFolder)
{
    // A note is a few short lines; anything larger is none.
    constexpr qint64 Largest_Note = 64 * 1024;
    std::optional<Flash> flash = fromName(QFileInfo(recordFolder).fileName());
    const QString notePath = recordFolder + u'/' + NoteFile;
    // Both the folder's name and a note file are needed; the note's lines are optional.
    if (!flash || !QFileInfo(notePath).isFile())
        return std::nullopt;
    const std::optional<QByteArray> bytes = FileBytes::readAtMost(notePath, Largest_Note);
    if (!bytes)
        return std::nullopt;
    for (const QString& line : QString::fromUtf8(*bytes).split(u'\n')) {
        // 10 and 8 are the lengths of `exit_code=` and `outcome=`; a value that does not parse
        // gives `toInt`'s 0.
        if (line.startsWith(u"exit_code="))
            flash->exitCode = line.mid(10).toInt();
        else if (line.startsWith(u"outcome="))
            flash->outcome = line.mid(8);
    }
    return flash;
}

FlashRecord::Banks FlashRecord::banks(const QString& recordFolder)
{
    Banks banks;
    // Bank numbers run from 1, and `banks[0]` holds bank 1.
    for (int number = 1; number <= BankCompiler::Bank_Count; ++number)
        banks[size_t(number - 1)] = FileBytes::read(BankCompiler::bankPath(recordFolder, number));
    return banks;
}
