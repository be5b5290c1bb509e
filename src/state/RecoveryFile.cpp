/*
 * Writes and reads the recovery file's form. encode puts a magic line, key=value head lines and an
 * empty line before the body. decode checks that head and reports the first fault it meets.
 * checkApplicable then compares the head's fingerprint with the target file as it is now. nameFor
 * and targetOf map between a target and its recovery name through FileNames.
 */
#include "state/RecoveryFile.h"

#include "common/FileNames.h"
#include "common/ProductIdentity.h"

#include <QCryptographicHash>
#include <QList>

namespace RecoveryFile {

namespace {
constexpr QByteArrayView Magic = "KT40512 recovery";
constexpr QByteArrayView HeadEnd = "\n\n";

QByteArray line(QByteArrayView key, QByteArrayView value)
{
    return key.toByteArray() + '=' + value.toByteArray() + '\n';
}
} // namespace

QByteArray encode(const Head& head, QByteArrayView bytes)
{
    QByteArray file = Magic.toByteArray() + '\n';
    file += line("version", head.version.toUtf8());
    file += line("window", head.window.toUtf8());
    // Written in UTC ISO text, so decode reads back the same instant whatever the local zone.
    file += line("time", head.time.toUTC().toString(Qt::ISODate).toLatin1());
    file += line("opened", head.opened);
    file += line("size", QByteArray::number(bytes.size()));
    // The last head line's '\n' and this one form HeadEnd, the first "\n\n" in the file, which
    // decode splits on.
    file += '\n';
    file += bytes;
    return file;
}

Content decode(const QByteArray& file)
{
    Content content;
    content.fault = Fault::Unreadable;
    // Only the first "\n\n" counts, so a body that holds blank lines stays whole.
    const qsizetype end = file.indexOf(HeadEnd);
    if (end < 0)
        return content;
    const QList<QByteArray> lines = file.left(end).split('\n');
    if (lines.first() != Magic)
        return content;
    QByteArray size;
    for (const QByteArray& entry : lines.mid(1)) {
        const qsizetype equals = entry.indexOf('=');
        const QByteArray key = entry.left(equals);
        const QByteArray value = entry.mid(equals + 1);
        // A head line without '=' makes the whole file Unreadable; unknown keys are passed by.
        if (equals < 0)
            return content;
        if (key == "version")
            content.head.version = QString::fromUtf8(value);
        else if (key == "window")
            content.head.window = QString::fromUtf8(value);
        else if (key == "time")
            content.head.time = QDateTime::fromString(QString::fromLatin1(value), Qt::ISODate);
        else if (key == "opened")
            content.head.opened = value;
        else if (key == "size")
            size = value;
    }
    bool sized = false;
    const qlonglong expected = size.toLongLong(&sized);
    if (content.head.version.isEmpty() || content.head.window.isEmpty() ||
        !content.head.time.isValid() || content.head.opened.isEmpty() || !sized || expected < 0)
        return content;
    // A version that wrote another form is told as such before its body is looked at.
    if (content.head.version != ProductIdentity::SW_Version) {
        content.fault = Fault::OtherVersion;
        return content;
    }
    // The bytes after the head. With size "12", 10 of them give Truncated, and 14 leave the file
    // Unreadable.
    const qlonglong present = file.size() - end - HeadEnd.size();
    if (present < expected) {
        content.fault = Fault::Truncated;
        return content;
    }
    if (present > expected)
        return content;
    content.fault = Fault::None;
    content.bytes = file.mid(end + HeadEnd.size());
    return content;
}

void checkApplicable(Content& content, const std::optional<QByteArray>& current)
{
    // Only a file that is otherwise sound is checked. A head that recorded "none" still matches
    // while the target is missing.
    if (content.fault == Fault::None && fingerprint(current) != content.head.opened) {
        content.fault = Fault::ChangedSince;
        content.bytes.clear();
    }
}

QByteArray fingerprint(const std::optional<QByteArray>& bytes)
{
    if (!bytes)
        return QByteArrayLiteral("none");
    // 32 hash bytes as 64 lowercase hex characters.
    return QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256).toHex();
}

QString nameFor(const QString& target)
{
    return FileNames::temporaryName(target, Kind);
}

std::optional<QString> targetOf(const QString& name)
{
    const std::optional<FileNames::TemporaryName> parts = FileNames::temporaryNameParts(name);
    if (!parts || parts->kind != Kind)
        return std::nullopt;
    return parts->target;
}

} // namespace RecoveryFile
