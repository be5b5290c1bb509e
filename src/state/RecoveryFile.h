#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QLatin1StringView>
#include <QString>

#include <optional>

// What an editing window would save, kept beside the file it saves while the window holds
// unsaved edits, so that a crash, a power cut or a kill loses none of them. The file is named by
// FileNames::temporaryName, so every reader of the folder passes it by. It begins with a head of
// text lines (the tool's version, the window, the time, the SHA-256 of the file as the window
// opened it, the size of what follows), then the bytes the window's OK would write.
namespace RecoveryFile {

inline constexpr QLatin1StringView Kind("recover");
// A file that could not be applied, kept where the user can find it and never offered again.
inline constexpr QLatin1StringView AsideKind("recoveraside");
// The lock that says which running program a recovery file belongs to (NativeFiles::OwnerLock).
inline constexpr QLatin1StringView LockKind("recoverlock");

struct Head {
    QString version;
    QString window;    // the window's object name
    QDateTime time;    // UTC
    QByteArray opened; // fingerprint() of the file as the window opened it
};

// Why a recovery file cannot be applied.
enum class Fault { None, Unreadable, Truncated, OtherVersion, ChangedSince };

struct Content {
    Fault fault = Fault::None;
    Head head;        // as far as it could be read
    QByteArray bytes; // only when nothing is at fault
};

QByteArray encode(const Head& head, QByteArrayView bytes);
// Unreadable, Truncated or OtherVersion when the file says so; never ChangedSince, which only
// the file it stands for can tell (applicability).
Content decode(const QByteArray& file);
// ChangedSince when `current` (the file as it is now, none when missing) is not the one the
// window opened.
void checkApplicable(Content& content, const std::optional<QByteArray>& current);

// The SHA-256 of a file's bytes in hex, or "none" for a missing file.
QByteArray fingerprint(const std::optional<QByteArray>& bytes);

// A new recovery file's name for the file `target`; the names of its lock and of its place
// aside are its FileNames::temporarySibling.
QString nameFor(const QString& target);
// The target a recovery file's name stands for; none for any other name.
std::optional<QString> targetOf(const QString& name);

} // namespace RecoveryFile
