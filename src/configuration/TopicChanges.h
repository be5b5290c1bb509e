#pragma once

#include "configuration/ConfigurationChange.h"
#include "mqtt/TopicFile.h"

#include <QList>

class TextTable;

// The topic rows that differ, the publish and the subscribe list each in its own section. Rows
// are matched by their topic, the first row with a topic on one side to the first on the
// other; rows left over are matched by their row number, so that a renamed topic reads as a
// changed field. A matched row reports each stored cell that differs, a row left without a match
// every cell it holds, as inserted or removed. Every row of the file counts, those after a row
// without a topic too: the compiler sends them all.
namespace TopicChanges {

QList<ConfigurationChange> between(const TopicFile::Content& before,
                                   const TopicFile::Content& after, const TextTable& texts);

} // namespace TopicChanges
