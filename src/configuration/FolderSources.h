#pragma once

#include "compiler/CompileSources.h"
#include "mqtt/TopicFile.h"
#include "parameters/ParameterSet.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What a compile reads from a configuration folder, read once: the checks parse these very
// bytes, and the compile works on them, so a file replaced in between changes neither.
namespace FolderSources {

enum class File { ParGen, SetAccess, Topics };

// The sources without the three files' bytes: their origins under the fixed names, and the IODD
// copies of the folder's IODD folder, read with the standard definitions of
// standardDefinitionsFolder.
CompileSources empty(const QString& confFolder, const QString& standardDefinitionsFolder);
// Reads one of the three files into `sources` (left absent when the file does not exist).
// Throws KtError when it exists but cannot be read.
void readFile(CompileSources& sources, File file);
// All three files. Throws KtError when one exists but cannot be read.
CompileSources read(const QString& confFolder, const QString& standardDefinitionsFolder);

// The files of `sources` parsed as the checks read them: defaults or empty lists where a file
// is absent. Throw KtError naming the file when it is not well-formed.
ParameterSet parameters(const CompileSources& sources);
TopicFile::Content topics(const CompileSources& sources);

} // namespace FolderSources
