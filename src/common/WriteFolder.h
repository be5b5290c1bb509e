#pragma once

#include <QString>

// Where the tool writes inside a configuration: the configuration folder itself and the folders
// in it (IODD, bin, ...). A link among them would let a save replace files wherever it points,
// outside the configuration.
namespace WriteFolder {

// Throws KtError naming the first of `top` and the folders below it down to `inside` (a path
// inside `top`, or `top` itself) that is a link: a symbolic link, or on Windows also a junction.
// A folder not there yet is no link.
void refuseLinks(const QString& top, const QString& inside);

} // namespace WriteFolder
