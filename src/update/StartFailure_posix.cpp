#include "update/StartFailure.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace StartFailure {

int systemError(const QString& program)
{
    // What execve would answer: a missing file or folder, a folder or a file without the
    // execute right, and a file it may run but cannot read as a program.
    const QByteArray path = QFile::encodeName(program);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0)
        return errno;
    if (!S_ISREG(info.st_mode))
        return EACCES;
    if (::access(path.constData(), X_OK) != 0)
        return errno;
    return ENOEXEC;
}

QString reason(int error, const TextTable& /*texts*/)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace StartFailure
