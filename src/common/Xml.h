#pragma once

#include <QString>

#include <pugixml.hpp>

// The tool's way with XML: readers take the first element as the root whatever its name, find
// children by exact name and read each value on its own; writers save through SafeFile.
namespace Xml {

// Parses the file; throws KtError when it cannot be read or is not well-formed XML.
// Blank-only element texts are kept: a value of " " is a value.
void load(pugi::xml_document& document, const QString& path);
void loadBuffer(pugi::xml_document& document, const QByteArray& bytes, const QString& origin);

// The document's first element; a declaration, comment or processing instruction before it is
// skipped. Null when the document holds no element.
pugi::xml_node firstElement(const pugi::xml_document& document);

// The text of the child element `name`, or `fallback` when the child is missing.
QString childText(pugi::xml_node parent, const char* name, const QString& fallback = {});

// Adds <name>text</name> to parent.
pugi::xml_node appendTextElement(pugi::xml_node parent, const char* name, const QString& text);

// Adds, after the root, the comment "SW_VERSION = <version>" that each configuration file carries.
void appendVersionComment(pugi::xml_document& document, const QString& version);

enum class Declaration { Write, Omit };
// TwoBlanks: one element a line, indented by two blanks. None: the whole document as it stands,
// without line breaks or indentation, for files whose layout says so.
enum class Indentation { TwoBlanks, None };

// Writes the document in UTF-8 to path through SafeFile; throws KtError on failure, the old file
// staying whole.
void save(const pugi::xml_document& document, const QString& path, Declaration declaration,
          Indentation indentation = Indentation::TwoBlanks);

} // namespace Xml
