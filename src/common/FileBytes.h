#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The one way the tool reads a file it is given.
namespace FileBytes {

// Opens the file for reading after looking at what it is: anything but a regular file (a named
// pipe, a device, a folder) is refused, as reading one could wait for ever or never end. A link
// is followed to what it names. Throws KtError naming the file.
void open(QFile& file);

// Called with the path of every file just read whole and closed, for tests that replace a file
// once the tool has read it (Windows lets no program replace a file another holds open); none by
// default.
void setReadObserver(std::function<void(const QString& path)> observer);

// The whole file, read at once at its size (QIODevice::readAll grows its buffer step by step,
// copying what it has read at each step). Throws KtError naming the file when it cannot be read.
QByteArray read(const QString& path);

// The same for a file that may be missing: none when nothing of that name exists.
std::optional<QByteArray> readIfPresent(const QString& path);

// The same for a file that can hold at most `largest` bytes: none, and nothing read, when it is
// larger.
std::optional<QByteArray> readAtMost(const QString& path, qint64 largest);

} // namespace FileBytes
