#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>

// Replaces a file whole or not at all: the bytes go to a temporary file beside the target (named
// by FileNames::temporaryName), which is made durable and renamed over it only when every byte
// was written. A crash, a full disk or a missing right
// leaves the old file as it was, and the failure is raised as a KtError naming the file. A
// target that is a symbolic link is refused: nothing is ever written through a link.
class SafeFile final {
public:
    // Messages name shownPath, by default the file's own path: a file written into a folder that
    // later takes another folder's place is named where it ends up. Throws KtError when the
    // file cannot be created.
    explicit SafeFile(const QString& path, const QString& shownPath = QString());
    ~SafeFile(); // an uncommitted file is discarded

    SafeFile(const SafeFile&) = delete;
    SafeFile& operator=(const SafeFile&) = delete;

    void write(QByteArrayView bytes); // a short write cancels the file; commit() then reports it
    void commit();                    // throws KtError when any write or the rename failed

    static void writeAll(const QString& path, QByteArrayView bytes);

    // Removes what saves stopped half-way left in `folder` (a file under the temporary name of
    // a save beside its target), for targets whose names `ours` accepts, and only when older
    // than this program: a save under way elsewhere is never touched. No other file is.
    static void removeInterruptedSaves(const QString& folder,
                                       const std::function<bool(const QString& target)>& ours);

private:
    [[noreturn]] void fail(const QString& reason) const;
    void discard();

    QString m_path;
    QFile m_file; // the temporary file
    QString m_shownPath;
    QString m_writeError;
    bool m_committed = false;
};
