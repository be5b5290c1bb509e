#pragma once

#include <QByteArray>
#include <QString>

#include <map>

// What a fleet make last wrote into a unit: the SHA-256 of each file, so that the next make
// tells a file edited by hand since from one it wrote itself. Kept in the unit's folder under a
// name no reader of a configuration opens (they open their files by name), as lines of
// "HASH  PATH" that sha256sum -c also reads.
namespace FleetRecord {

inline constexpr char16_t FileName[] = u".kt-fleet.sha256";
QString path(const QString& unitFolder);

// Hexadecimal SHA-256 by the path inside the unit.
using Hashes = std::map<QString, QByteArray>;

QByteArray hash(const QByteArray& bytes);

// The record of the unit's folder; empty when there is none. Lines of another form, and paths
// that would lead out of the unit, are left out: their files then count as edited, which a
// make never overwrites unasked.
// Throws KtError when the record exists but cannot be read.
Hashes read(const QString& unitFolder);

QByteArray bytes(const Hashes& hashes);

} // namespace FleetRecord
