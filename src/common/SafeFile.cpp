#include "common/SafeFile.h"

#include "common/FileNames.h"
#include "common/KtError.h"
#include "common/NativeFiles.h"
#include "common/ShownText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// Taken when the program starts: a temporary file older than that belongs to no save of ours.
const QDateTime programStart = QDateTime::currentDateTimeUtc();

constexpr QLatin1StringView Save_Kind("save");
constexpr int Name_Attempts = 100;
} // namespace

SafeFile::SafeFile(const QString& path, const QString& shownPath)
    : m_path(path)
    , m_shownPath(shownPath.isEmpty() ? path : shownPath)
{
    // A link would have its target replaced, wherever it points: a file planted as a link in a
    // configuration or the catalog must never let a save write outside them. Dangling links too.
    const QFileInfo info(path);
    if (info.isSymbolicLink()) {
        fail(QStringLiteral("it is a symbolic link to \"%1\", and nothing is written through a "
                            "link")
                 .arg(ShownText::path(info.symLinkTarget())));
    }
    if (info.isDir())
        fail(QStringLiteral("a folder of that name is in the way"));
    // Unbuffered: every write reaches the file here, so its count can be checked. On a full disk
    // a large write can come back short without an error, and a plain rename would then put a
    // truncated file over the good one.
    for (int attempt = 1; !m_file.isOpen(); ++attempt) {
        m_file.setFileName(
            info.dir().filePath(FileNames::temporaryName(info.fileName(), Save_Kind)));
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            break;
        if (m_file.exists() && attempt < Name_Attempts)
            continue;
        fail(m_file.errorString());
    }
    // The new file keeps the rights of the one it replaces.
    if (info.exists())
        m_file.setPermissions(info.permissions());
}

SafeFile::~SafeFile()
{
    if (!m_committed)
        discard();
}

void SafeFile::discard()
{
    m_file.close();
    m_file.remove();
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
    }
}

void SafeFile::commit()
{
    if (m_writeError.isEmpty() && !m_file.flush())
        m_writeError = m_file.errorString();
    m_file.close();
    if (m_writeError.isEmpty() && m_file.error() != QFileDevice::NoError)
        m_writeError = m_file.errorString();
    const NativeFiles::Path temporary = NativeFiles::fromQString(m_file.fileName());
    int error = 0;
    if (m_writeError.isEmpty() && (error = NativeFiles::syncFile(temporary)) != 0)
        m_writeError = NativeFiles::reason(error);
    if (m_writeError.isEmpty() &&
        (error = NativeFiles::replace(temporary, NativeFiles::fromQString(m_path))) != 0)
        m_writeError = NativeFiles::reason(error);
    if (!m_writeError.isEmpty()) {
        discard(); // the target is left untouched
        m_committed = true;
        fail(m_writeError);
    }
    m_committed = true;
}

void SafeFile::writeAll(const QString& path, QByteArrayView bytes)
{
    SafeFile file(path);
    file.write(bytes);
    file.commit();
}

void SafeFile::removeInterruptedSaves(const QString& folder,
                                      const std::function<bool(const QString& target)>& ours)
{
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const std::optional<FileNames::TemporaryName> name =
            FileNames::temporaryNameParts(entry.fileName());
        if (!name || name->kind != Save_Kind || entry.isSymbolicLink() || !ours(name->target) ||
            entry.lastModified().toUTC() >= programStart)
            continue;
        QFile::remove(entry.filePath());
    }
}

void SafeFile::fail(const QString& reason) const
{
    throw KtError(QStringLiteral("The file \"%1\" could not be saved: %2")
                      .arg(ShownText::path(m_shownPath), reason));
}
