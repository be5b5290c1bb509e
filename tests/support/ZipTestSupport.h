#pragma once

// Zip packages for tests, written with libzip, and the byte patches that make them hostile.

#include <QByteArray>
#include <QList>
#include <QString>

namespace ZipTest {

struct Entry {
    enum class Kind { Deflated, Stored, SymbolicLink, Encrypted, Directory };
    QByteArray Name;
    QByteArray Bytes;
    Kind How = Kind::Deflated;
};

QByteArray zip(const QList<Entry>& entries);

// The declared uncompressed size of an entry, in its local header and in the central directory.
void declareSize(QByteArray& zip, const QByteArray& name, quint32 size);
// Flips the first data byte of a stored entry.
void damageData(QByteArray& zip, const QByteArray& name);

// A small device description naming "logo.png", "<prefix>-pic.png" and "<prefix>-icon.png".
QByteArray device(const QString& prefix);
// The same naming the pictures given.
QByteArray device(const QString& prefix, const QString& logo, const QString& symbol,
                  const QString& icon);

} // namespace ZipTest
