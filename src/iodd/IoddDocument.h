#pragma once

#include "iodd/IoddEnumerations.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

// An IODD's parse and the elements whose place depends on its version, shared by the reader
// and the catalog's listing.
namespace IoddDocument {

// Parses in place: the tree points into `bytes`, which must outlive the document. Throws
// KtError naming the file when it is not well-formed XML.
void parse(pugi::xml_document& document, QByteArray& bytes, const QString& origin);
// The first element of the parsed bytes, checked to be a device description; throws KtError
// naming the file when it is not.
pugi::xml_node parseDevice(pugi::xml_document& document, QByteArray& bytes, const QString& origin);

TProfileRevision revisionOf(pugi::xml_node root);

// IODD 1.0.1 names a variant by ProductName and ProductText where 1.1 writes Name and
// Description, and has no DeviceName: its device goes by the name of its first variant. A 1.1
// file is read by its own elements alone.
pugi::xml_node variantName(pugi::xml_node variant, TProfileRevision revision);
pugi::xml_node variantDescription(pugi::xml_node variant, TProfileRevision revision);
pugi::xml_node deviceName(pugi::xml_node identity, TProfileRevision revision);

// The standard-definitions file a device of this revision relies on.
const QString& standardDefinitionsName(TProfileRevision revision);

} // namespace IoddDocument
