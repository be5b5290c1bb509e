#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace TestSupport {

QString dataPath(const QString& relativePath)
{
    return QStringLiteral(KT_TEST_DATA_DIR "/") + relativePath;
}

QString sharedPath(const QString& relativePath)
{
    const QString path = QStringLiteral(KT_SHARED_DIR "/") + relativePath;
    return QFileInfo::exists(path) ? QDir::cleanPath(path) : QString();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << path.toStdString();
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

} // namespace TestSupport
