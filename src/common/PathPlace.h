#pragma once

#include <QString>

// Where a path leads on the disk, for a file that is about to be written: its folders' links
// and "..", and a link that the file itself is, resolved as the system will follow them.
namespace PathPlace {

// The absolute path with every link and ".." of the part that exists resolved, and the rest
// (folders and a file not made yet) appended as given, cleaned.
QString resolved(const QString& path);

// Whether the path leads to the folder itself or anywhere inside it, at any depth.
bool isInside(const QString& path, const QString& folder);

// Whether two paths lead to the same place.
bool isSame(const QString& first, const QString& second);

} // namespace PathPlace
