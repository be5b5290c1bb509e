#pragma once

#include <QByteArray>
#include <QString>

// A device picture file as the tool reads it to show or embed it: the names come from a maker's
// file and the folder may hold anything, so a picture is taken only when it is one. Anything
// else reads as a missing picture, never as an error: a device works without its pictures.
namespace PictureFile {

// The image type of the bytes by their own signature ("image/png", "image/jpeg", "image/gif",
// "image/bmp"), whatever the file's name says; empty for anything else.
QByteArray mimeTypeOf(const QByteArray& bytes);

// The file's bytes when it is a regular file itself (never read through a link), at most the
// size an IODD may have, and a picture by mimeTypeOf; empty otherwise.
QByteArray read(const QString& path);

} // namespace PictureFile
