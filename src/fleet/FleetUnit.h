#pragma once

#include <QByteArray>
#include <QString>

#include <map>

struct FleetRow;
class TextTable;

// One unit of a fleet as it is to be on the disk: the template configuration with the row
// applied. The row's parameters are set in ParGen.xml, and its topic prefix replaces the first
// level of every topic (publish and subscribe topics, the Will topic, the connection topic); the
// two files are then written as their windows write them. Every other file of the template is
// taken byte for byte, the banks (bin), the records of what was flashed (flashed), the tool's
// temporary files and a fleet's record of a unit aside.
namespace FleetUnit {

// By the path inside the unit, with "/" between folders; sorted, so the record lists them in
// one order.
using Files = std::map<QString, QByteArray>;

// Throws KtError when the template holds a link (a unit is made of files only) or a file that
// cannot be read or, for the two files the row changes, is not well-formed XML.
Files files(const QString& templateFolder, const FleetRow& row, const TextTable& texts);

// The topic with its first level replaced by `prefix`; an empty or blank topic stays as it is,
// as it ends a list or sends nothing.
QString withTopicPrefix(const QString& topic, const QString& prefix);

} // namespace FleetUnit
