/*
 * Every read goes through readAtMost. It first checks what the path is and opens it, takes the
 * size once, and fills a buffer made to that size. After the file is closed, the observer, if one
 * is set, hears the path. The other readers only choose the limit or look first for the file.
 */
#include "common/FileBytes.h"

#include "common/KtError.h"
#include "common/ShownText.h"

#include <QFileInfo>

namespace FileBytes {

namespace {
std::function<void(const QString&)>& readObserver()
{
    static std::function<void(const QString&)> observer;
    return observer;
}

KtError unreadable(const QString& path, const QString& why)
{
    return KtError(
        QStringLiteral("The file \"%1\" could not be read: %2").arg(ShownText::path(path), why));
}
} // namespace

void open(QFile& file)
{
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile())
        throw unreadable(file.fileName(), QStringLiteral("it is not a regular file"));
    if (!file.open(QIODevice::ReadOnly))
        throw unreadable(file.fileName(), file.errorString());
}

void setReadObserver(std::function<void(const QString& path)> observer)
{
    readObserver() = std::move(observer);
}

QByteArray read(const QString& path)
{
    // A limit of -1 turns the size check off, so readAtMost never gives none here and the
    // dereference holds.
    return *readAtMost(path, -1);
}

std::optional<QByteArray> readIfPresent(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return read(path);
}

std::optional<QByteArray> readAtMost(const QString& path, qint64 largest)
{
    QFile file(path);
    open(file);
    const qint64 size = file.size();
    if (largest >= 0 && size > largest)
        return std::nullopt;
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    // If fewer bytes arrive than the size taken above, for example because the file shrank
    // meanwhile, the read throws rather than returning part of the file.
    if (file.read(bytes.data(), size) != size)
        throw unreadable(path, file.errorString());
    file.close();
    if (readObserver())
        readObserver()(path);
    return bytes;
}

} // namespace FileBytes
