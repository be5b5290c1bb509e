#include "common/RuntimeFolder.h"

#include <QDir>

#include <cstdlib>

RuntimeFolder::RuntimeFolder()
{
#if defined(Q_OS_UNIX)
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    // mkdtemp makes the folder with mode 0700 and a name no one else holds, as Qt requires.
    QByteArray path = QDir::tempPath().toLocal8Bit() + "/kt40512-runtime-XXXXXX";
    if (::mkdtemp(path.data())) {
        m_path = path;
        qputenv("XDG_RUNTIME_DIR", m_path);
    }
#endif
}

RuntimeFolder::~RuntimeFolder()
{
    if (!m_path.isEmpty())
        QDir(QString::fromLocal8Bit(m_path)).removeRecursively();
}
