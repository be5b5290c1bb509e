#pragma once

#include "common/DeferredBytes.h"
#include "common/NativeFiles.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <memory>

namespace RecoveryFolder {
struct Found;
}

// The recovery file of one editing window: made at the first write after an opening, written
// whole at each later one, and this program's own (its lock) until it is removed.
class RecoveryWriter final {
public:
    explicit RecoveryWriter(const QString& window);
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // At each opening of the window, over `file` (the path of the file its OK saves) as it is
    // now: the recovery file will say which file it applies to.
    void open(const QString& file);
    // Takes over a recovery file found for that file, for a restore: the window's edits go on in
    // it. The file the window opened is the one the found file was made for.
    void adopt(RecoveryFolder::Found&& found);

    // The bytes OK would save now. Throws KtError naming the file when it cannot be written.
    void write(QByteArrayView bytes, const QDateTime& time);
    void remove();

    QString path() const { return m_path; } // empty while there is none

private:
    QString m_window;
    QString m_file;
    DeferredBytes m_opened; // RecoveryFile::fingerprint of m_file at the opening
    QString m_path;
    std::unique_ptr<NativeFiles::OwnerLock> m_lock;
};
