#include "state/RecoveryWriter.h"

#include "common/FileBytes.h"
#include "common/KtError.h"
#include "common/ProductIdentity.h"
#include "common/SafeFile.h"
#include "state/RecoveryFile.h"
#include "state/RecoveryFolder.h"

#include <QFile>
#include <QFileInfo>

RecoveryWriter::RecoveryWriter(const QString& window)
    : m_window(window)
{}

RecoveryWriter::~RecoveryWriter() = default;

void RecoveryWriter::open(const QString& file)
{
    remove();
    m_file = file;
    try {
        // Read now, while it is the file the window opened; fingerprinted at the first write, on
        // the writing thread: most openings end without an edit.
        m_opened = DeferredBytes(
            [bytes = FileBytes::readIfPresent(file)] { return RecoveryFile::fingerprint(bytes); });
    } catch (const KtError&) {
        // A file the window cannot read either: no recovery file could ever apply to it.
        m_opened = DeferredBytes();
    }
}

void RecoveryWriter::adopt(RecoveryFolder::Found&& found)
{
    remove();
    m_file = QFileInfo(found.path).path() + u'/' + found.target;
    m_opened = found.content.head.opened;
    m_path = found.path;
    m_lock = std::move(found.lock);
}

void RecoveryWriter::write(QByteArrayView bytes, const QDateTime& time)
{
    if (m_opened.bytes().isEmpty())
        return;
    if (m_path.isEmpty()) {
        const QFileInfo file(m_file);
        m_path = file.path() + u'/' + RecoveryFile::nameFor(file.fileName());
        m_lock = RecoveryFolder::lockOf(m_path);
    }
    SafeFile::writeAll(m_path,
                       RecoveryFile::encode(
                           {ProductIdentity::SW_Version, m_window, time, m_opened.bytes()}, bytes));
}

void RecoveryWriter::remove()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
    m_path.clear();
    m_lock.reset();
}
