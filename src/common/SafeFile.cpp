#include "common/SafeFile.h"

#include "common/KtError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace {
// Taken when the program starts: a temporary file older than that belongs to no save of ours.
const QDateTime programStart = QDateTime::currentDateTimeUtc();

// The random part of a temporary name is mixed letters and digits; a word or a number ("backup",
// "202401") is more likely a user's own name and is left alone.
bool looksRandom(const QString& part)
{
    const auto all = [&part](auto test) { return std::all_of(part.cbegin(), part.cend(), test); };
    return !all([](QChar c) { return c.isLower(); }) && !all([](QChar c) { return c.isDigit(); });
}
} // namespace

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

void SafeFile::removeInterruptedSaves(const QString& folder,
                                      const std::function<bool(const QString& target)>& ours)
{
    static const QRegularExpression temporary(QStringLiteral("^(.+)\\.([A-Za-z0-9]{6})$"));
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo& entry : entries) {
        const QRegularExpressionMatch match = temporary.match(entry.fileName());
        if (!match.hasMatch() || entry.isSymbolicLink() || !looksRandom(match.captured(2)) ||
            !ours(match.captured(1)) || entry.lastModified().toUTC() >= programStart)
            continue;
        QFile::remove(entry.filePath());
    }
}

void SafeFile::fail(const QString& reason) const
{
    throw KtError(QStringLiteral("The file \"%1\" could not be saved: %2")
                      .arg(QDir::toNativeSeparators(m_shownPath), reason));
}
