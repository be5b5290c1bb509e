#include "common/SafeFile.h"

#include "common/KtError.h"

#include <QDir>
#include <QFileInfo>

SafeFile::SafeFile(const QString& path, const QString& shownPath)
    : m_file(path)
    , m_shownPath(shownPath.isEmpty() ? path : shownPath)
{
    // A link would have its target replaced, wherever it points: a file planted as a link in a
    // configuration or the catalog must never let a save write outside them. Dangling links too.
    if (const QFileInfo info(path); info.isSymbolicLink()) {
        fail(QStringLiteral("it is a symbolic link to \"%1\", and nothing is written through a "
                            "link")
                 .arg(QDir::toNativeSeparators(info.symLinkTarget())));
    }
    // Unbuffered: every write reaches the file engine here, so its count can be checked. On a
    // full disk a large write can come back short without an error, and a plain commit() would
    // then rename a truncated file over the good one.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(m_file.errorString());
}

SafeFile::~SafeFile()
{
    if (m_file.isOpen())
        m_file.cancelWriting();
}

void SafeFile::write(QByteArrayView bytes)
{
    if (!m_writeError.isEmpty() || bytes.isEmpty())
        return;
    const qint64 written = m_file.write(bytes.data(), bytes.size());
    if (written != bytes.size()) {
        m_writeError =
            written < 0
                ? m_file.errorString()
                : QStringLiteral("only %1 of %2 bytes could be written; the disk may be full")
                      .arg(written)
                      .arg(bytes.size());
        m_file.cancelWriting();
    }
}

void SafeFile::commit()
{
    if (!m_writeError.isEmpty()) {
        m_file.commit(); // closes the cancelled file; the target is left untouched
        fail(m_writeError);
    }
    if (!m_file.commit())
        fail(m_file.errorString());
}

void SafeFile::writeAll(const QString& path, QByteArrayView bytes)
{
    SafeFile file(path);
    file.write(bytes);
    file.commit();
}

void SafeFile::fail(const QString& reason) const
{
    throw KtError(QStringLiteral("The file \"%1\" could not be saved: %2")
                      .arg(QDir::toNativeSeparators(m_shownPath), reason));
}
