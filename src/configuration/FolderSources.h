#pragma once

#include "compiler/CompileSources.h"

#include <QString>

// What a compile reads from a configuration folder.
namespace FolderSources {

// The three files of the folder under their fixed names (absent when a file does not exist) and
// the IODD copies of its IODD folder, read with the standard definitions of
// standardDefinitionsFolder. Throws KtError when a file exists but cannot be read.
CompileSources read(const QString& confFolder, const QString& standardDefinitionsFolder);

} // namespace FolderSources
