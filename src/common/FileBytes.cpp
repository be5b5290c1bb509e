#include "common/FileBytes.h"

#include "common/KtError.h"

#include <QDir>
#include <QFile>

namespace FileBytes {

QByteArray read(const QString& path)
{
    QFile file(path);
    const auto failed = [&file, &path] {
        return KtError(QStringLiteral("The file \"%1\" could not be read: %2")
                           .arg(QDir::toNativeSeparators(path), file.errorString()));
    };
    if (!file.open(QIODevice::ReadOnly))
        throw failed();
    const qint64 size = file.size();
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    if (file.read(bytes.data(), size) != size)
        throw failed();
    return bytes;
}

} // namespace FileBytes
