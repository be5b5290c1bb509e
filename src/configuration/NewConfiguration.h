#pragma once

#include <QString>

#include <optional>

class TextTable;

// The files a new configuration starts with, the same from the main window's New and from
// `kt40512-cli new`.
namespace NewConfiguration {

// Why no configuration may take the name, in the user's words; nothing when one may. Empty, not
// one folder name, or a name a Windows PC cannot hold as a folder (a configuration made here must
// open there).
std::optional<QString> nameRefusal(const QString& name, const TextTable& texts);

// Fills the new, empty folder of a configuration named after the folder: its bin folder and a
// ParGen.xml of NewParameters, so that the configuration passes its check and compiles to what
// the parameter window shows. variantPosition: a position in ParameterKeys::variantCodes().
// Throws KtError when ParGen.xml cannot be written; the folder is then left empty.
void fill(const QString& confFolder, int variantPosition);

} // namespace NewConfiguration
