#pragma once

#include "parameters/ParameterSet.h"

#include <QString>

#include <pugixml.hpp>

// ParGen.xml: the root Par_Gen with one element per key, nothing before the root and the
// version comment after it.
namespace ParGenFile {

// The parameter set stored at path, each key's text as the file holds it (ParameterValue reads
// them); every key missing from the file, or read by no one, takes its default. A missing file
// gives the defaults.
// Throws KtError when the file cannot be read or is not well-formed.
ParameterSet read(const QString& path);
ParameterSet fromDocument(const pugi::xml_document& document);

// The file's bytes for the set, as write() stores them.
QByteArray bytes(const ParameterSet& parameters);

// Replaces the file with the set, atomically; throws KtError on failure (the old file stays).
void write(const ParameterSet& parameters, const QString& path);

} // namespace ParGenFile
