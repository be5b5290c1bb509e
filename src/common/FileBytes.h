#pragma once

#include <QByteArray>
#include <QString>

namespace FileBytes {

// The whole file, read at once at its size (QIODevice::readAll grows its buffer step by step,
// copying what it has read at each step). Throws KtError naming the file when it cannot be read.
QByteArray read(const QString& path);

} // namespace FileBytes
