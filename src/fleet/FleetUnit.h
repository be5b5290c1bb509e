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

// The template's files, read once for all units. Throws KtError when the template holds a link
// (a unit is made of files only) or a file that cannot be read.
Files templateFiles(const QString& templateFolder, const TextTable& texts);

// The unit's files: the template's with the row applied; `templateFolder` names the files in
// messages. Throws KtError when a file the row changes is not well-formed XML.
Files files(const Files& templateFiles, const QString& templateFolder, const FleetRow& row);

// The topic with its first level replaced by `prefix`; an empty or blank topic stays as it is,
// as it ends a list or sends nothing.
QString withTopicPrefix(const QString& topic, const QString& prefix);

} // namespace FleetUnit
